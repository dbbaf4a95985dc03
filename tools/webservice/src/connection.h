#pragma once
#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Stream;
} // namespace httplib

namespace webservice {

// What one listener's connections may take: time, count and bytes.
struct ConnectionLimits {
    std::chrono::milliseconds request{10000}; // from a request's first byte to its last (and a TLS handshake)
    std::chrono::milliseconds response{120000}; // from a response's first byte to its last
    std::chrono::milliseconds stall{10000};     // without any progress while writing
    std::chrono::milliseconds idle{2000};       // waiting for the next request of a kept-alive connection
    int requests = 100;                         // requests on one connection
    int total = 256;                            // connections open at once
    int per_peer = 64;                          // connections of one peer address open at once
    int workers = 48;                           // requests handled at once
    size_t head_bytes = 32 * 1024;              // request line and header lines
    int head_lines = 100;                       // the same, in lines
    size_t body_bytes = 1 << 20;                // a body as it arrives, chunk framing included
    size_t buffered_bytes = 32 << 20;           // all bodies held at once beyond their first 64 KiB
};

using Deadline = std::chrono::steady_clock::time_point;

// Handles one request on the stream and returns false when the connection must close; `last` asks it to
// close the connection after its reply, `closed` tells that it did.
using ServeRequest = std::function<bool(httplib::Stream&, bool last, bool& closed)>;

struct Connection;

// The connections of one listener. One reader thread takes each connection's requests in (the TLS
// handshake, the head, the body) without blocking on any client; a request goes to a worker only once it
// has arrived whole, so a slow or idle client holds no worker. Ready requests are taken in turns per peer
// address. When the bound in total or per peer is reached, a newcomer closes the longest-waiting
// connection of the peer holding the most (one only being drained first), so that a client on the same
// address as a flood still gets in.
class Connections {
public:
    Connections(ConnectionLimits limits, SSL_CTX* ctx, ServeRequest serve);
    ~Connections();
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    const ConnectionLimits& limits() const { return m_limits; }
    int stop_fd() const { return m_stopFd; }

    // Takes an accepted socket over (and closes it in the end).
    void Adopt(int sock);
    // Ends every wait of every connection at once, closes them and joins the threads.
    void Stop();

private:
    using Owned = std::unique_ptr<Connection>;

    void Read();
    void Work();
    void Admit(int sock, std::vector<Owned>& reading);
    void Close(Owned connection);
    bool Reserve(Connection& connection, size_t bytes);
    void Release(Connection& connection);
    void Ready(Owned connection);

    const ConnectionLimits m_limits;
    SSL_CTX* const m_ctx;
    const ServeRequest m_serve;
    int m_stopFd = -1;
    int m_wakeFd = -1;

    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    bool m_stopping = false;
    std::vector<int> m_accepted;
    std::vector<Owned> m_returned;
    // Ready requests, in turns per peer.
    std::map<std::string, std::deque<Owned>> m_ready;
    std::deque<std::string> m_turns;
    std::map<std::string, int> m_perPeer;
    int m_open = 0;
    size_t m_reserved = 0;

    std::vector<std::thread> m_threads;
};

// Asks the connection of the request being handled to close after its reply: its body may be unread.
void CloseAfterThisRequest();

// Why the request being handled is refused before its body is read.
enum class Refusal {
    kNone,
    kBodyTooLarge, // over the listener's limit, as announced or as it arrived
    kEncodedBody,  // a Content-Encoding or a Transfer-Encoding other than chunked
};
Refusal RefusalOfThisRequest();

} // namespace webservice
