#pragma once
// An HTTP or HTTPS server of the test on a free loopback port, serving from its own threads, and a
// self-signed certificate for the HTTPS one.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

namespace common_test {

class LoopbackServer {
public:
    // A plain HTTP server; handlers are added through server() before Start.
    LoopbackServer();
    // HTTPS with this certificate and key (PEM texts).
    LoopbackServer(const std::string& certificatePem, const std::string& keyPem);
    // Stops serving; handlers still running must have been released by then.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *m_server; }
    // Binds a free port and serves until destroyed.
    void Start();
    // "<scheme>://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;
    int port() const { return m_port; }
    // Requests that reached a handler or were refused by the server.
    int Requests() const { return m_requests; }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<int> m_requests{0};
};

struct Certificate {
    std::string certificatePem;
    std::string keyPem;
};

// A self-signed certificate whose subject alternative names are these host names and IP addresses.
Certificate MakeSelfSignedCertificate(const std::vector<std::string>& dnsNames,
                                      const std::vector<std::string>& ipAddresses);

} // namespace common_test
