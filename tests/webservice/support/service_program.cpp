#include "service_program.h"

#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace webservice_test {

ServiceProgram::ServiceProgram(const std::filesystem::path& dir, std::vector<std::string> extra_args) {
    std::filesystem::path ready = dir / "ready.json";
    std::vector<std::string> args = {WEBSERVICE_PROGRAM, "--db",         (dir / "db.sqlite3").string(),
                                     "--service-port",   "0",            "--file-port",
                                     "0",                "--web-port",   "0",
                                     "--ready-file",     ready.string(), "--quiet"};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, WEBSERVICE_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) {
        m_pid = -1;
        return;
    }
    for (int i = 0; i < 600 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(ready);
    nlohmann::json ports = nlohmann::json::parse(in, nullptr, false);
    if (!ports.is_object()) return;
    m_service = ports.value("service", 0);
    m_files = ports.value("files", 0);
    m_web = ports.value("web", 0);
}

ServiceProgram::~ServiceProgram() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

std::string ServiceProgram::ServiceUrl(const std::string& call) const {
    return "http://127.0.0.1:" + std::to_string(m_service) + "/dev/" + call;
}

long ServiceProgram::PeakRssKib() const {
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

} // namespace webservice_test
