#pragma once
#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
class Request;
class Stream;
} // namespace httplib

namespace webservice {

// How long a connection may hold a worker, and how many one peer may hold at once.
struct ConnectionLimits {
    std::chrono::milliseconds request{10000}; // from a request's first byte to its last (and a TLS handshake)
    std::chrono::milliseconds response{120000}; // from a response's first byte to its last
    std::chrono::milliseconds stall{10000};     // without any progress while writing
    std::chrono::milliseconds idle{2000};       // waiting for the next request of a kept-alive connection
    int requests = 100;                         // requests on one connection
    int per_peer = 16;                          // connections of one peer address at once
};

// The connections of one listener: the count per peer and the stop signal every wait watches.
class ConnectionGate {
public:
    explicit ConnectionGate(ConnectionLimits limits);
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    const ConnectionLimits& limits() const { return m_limits; }
    // Ends every wait of every connection at once, and every later one.
    void Stop();
    int stop_fd() const { return m_stopFd; }

    bool Admit(const std::string& peer);
    void Leave(const std::string& peer);

private:
    ConnectionLimits m_limits;
    int m_stopFd = -1;
    std::mutex m_mutex;
    std::map<std::string, int> m_peers;
};

using Deadline = std::chrono::steady_clock::time_point;

// Runs one accepted connection (plain, or TLS when ctx is set): the handshake, then requests until the
// peer closes, a limit ends it or the gate stops. `serve` handles one request and returns false when the
// connection must close. Closes the socket.
void RunConnection(ConnectionGate& gate, int sock, SSL_CTX* ctx,
                   const std::function<bool(httplib::Stream&, bool last, bool& closed)>& serve);

// Asks the connection of the request being handled to close after its reply: its body may be unread.
void CloseAfterThisRequest();

} // namespace webservice
