#pragma once
#include <memory>
#include <string>

#include "webservice/options.h"
#include "webservice/switches.h"

namespace webservice {

// The stand-in service: the "/dev/" JSON service, the https file host and the http web host, all on one
// loopback address, sharing one SQLite store and one set of switches.
class Server {
public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the store, loads the data folder, binds the three listeners and serves until Stop().
    // False, with the reason in *error, when any of it fails; nothing is left listening then.
    bool Start(std::string* error = nullptr);
    // Ends delayed replies, closes the listeners and waits for their threads. Safe to call twice.
    void Stop();

    int service_port() const;
    int file_port() const;
    int web_port() const;
    std::string service_url() const;   // "http://<host>:<port>/dev/"
    std::string file_host_url() const; // "https://<host>:<port>" unless the options name another
    std::string web_host_url() const;  // "http://<host>:<port>" unless the options name another

    // The token the admin endpoints require: the options' own, or a random one made by Start().
    const std::string& admin_token() const;

    Switches& switches();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace webservice
