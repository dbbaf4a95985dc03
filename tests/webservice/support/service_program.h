#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace webservice_test {

// korvane-webservice as a process of its own on free loopback ports, its database in `dir`; ended with
// SIGTERM on destruction.
class ServiceProgram {
public:
    explicit ServiceProgram(const std::filesystem::path& dir, std::vector<std::string> extra_args = {});
    ~ServiceProgram();
    ServiceProgram(const ServiceProgram&) = delete;
    ServiceProgram& operator=(const ServiceProgram&) = delete;

    bool ready() const { return m_service > 0; }
    std::string ServiceUrl(const std::string& call) const;
    int service_port() const { return m_service; }
    int file_port() const { return m_files; }
    int web_port() const { return m_web; }
    // The most memory the process has held resident so far, in KiB.
    long PeakRssKib() const;

private:
    pid_t m_pid = -1;
    int m_service = 0;
    int m_files = 0;
    int m_web = 0;
};

} // namespace webservice_test
