#include "connection.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace webservice {

namespace {

using Clock = std::chrono::steady_clock;

thread_local bool t_closeAfterRequest = false;
thread_local Refusal t_refusal = Refusal::kNone;

// Every body may take this much before it draws on the listener's shared allowance; the clients' calls
// stay below it, so a flood of large bodies never holds them up.
constexpr size_t kFreeBody = 64 * 1024;
constexpr size_t kReserveStep = 256 * 1024;
constexpr size_t kReadChunk = 16 * 1024;
constexpr size_t kChunkLine = 4096;
// What a refused client may still send while its answer is read.
constexpr size_t kDrainBytes = 1 << 20;

enum class Wait { kReady, kTimeout, kStopped };

// Waits until the socket is readable or writable, the deadline passes or the stop is signalled.
Wait WaitFor(int sock, int stop_fd, short events, Deadline deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Wait::kTimeout;
        pollfd fds[2] = {{sock, events, 0}, {stop_fd, POLLIN, 0}};
        int rc = poll(fds, 2, static_cast<int>(std::min<long long>(left, 1000 * 1000)));
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return Wait::kTimeout;
        if (fds[1].revents) return Wait::kStopped;
        if (fds[0].revents) return Wait::kReady;
    }
}

std::string Address(const sockaddr_storage& address, socklen_t size, int& port) {
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), size, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return {};
    port = std::atoi(service);
    return host;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerTrimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    std::string out;
    if (begin == std::string_view::npos) return out;
    for (char c : text.substr(begin, end - begin + 1))
        out += Lower(c);
    return out;
}

// Finds where a chunked body ends, fed the bytes as they arrive.
class ChunkedScan {
public:
    enum Result { kMore, kDone, kMalformed };

    // Consumes `in` from `pos` on; on kDone `pos` is just past the body.
    Result Feed(const std::string& in, size_t& pos) {
        while (pos < in.size()) {
            if (m_state == kData) {
                size_t n = static_cast<size_t>(std::min<uint64_t>(m_left, in.size() - pos));
                pos += n;
                m_left -= n;
                if (m_left == 0) m_state = kDataEnd;
                continue;
            }
            size_t newline = in.find('\n', pos);
            size_t end = newline == std::string::npos ? in.size() : newline + 1;
            m_line.append(in, pos, end - pos);
            pos = end;
            if (m_line.size() > kChunkLine) return kMalformed;
            if (newline == std::string::npos) return kMore;
            std::string line;
            line.swap(m_line);
            if (line.size() < 2 || line[line.size() - 2] != '\r') return kMalformed;
            if (m_state == kDataEnd) {
                if (line != "\r\n") return kMalformed;
                m_state = kSize;
            } else if (m_state == kSize) {
                uint64_t size = 0;
                size_t digits = 0;
                for (; digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits]));
                     ++digits) {
                    if (size >> 56) return kMalformed;
                    char c = Lower(line[digits]);
                    size = size * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
                }
                if (digits == 0) return kMalformed;
                m_left = size;
                m_state = size == 0 ? kTrailer : kData;
            } else if (line == "\r\n") { // the blank line after the trailer fields
                return kDone;
            }
        }
        return kMore;
    }

private:
    enum State { kSize, kData, kDataEnd, kTrailer } m_state = kSize;
    uint64_t m_left = 0;
    std::string m_line;
};

} // namespace

// One client connection. The reader thread owns it while it waits for a request, a worker while that
// request is served.
struct Connection {
    // kDraining: answered and closed for writing; what the client still sends is read and dropped for a
    // while, so that closing does not reset the connection before the client has read the answer.
    enum class Phase { kHandshake, kWaiting, kHead, kBody, kDraining };

    int sock = -1;
    SSL* ssl = nullptr;
    std::string peer;
    Phase phase = Phase::kWaiting;
    short want = POLLIN; // what the socket must become before the next step
    Deadline deadline;
    Deadline since; // when its current wait began: the longest-waiting one is closed first
    bool paused = false; // waiting for the shared allowance of body bytes
    bool peer_closed = false;
    int served = 0;

    std::string in; // what arrived and is not served yet
    // The request being taken in.
    size_t scanned = 0;    // the head is searched up to here
    size_t line_start = 0; // of the head line being searched
    int lines = 0;
    size_t head_end = 0; // past the blank line
    enum class Framing { kNone, kLength, kChunked } framing = Framing::kNone;
    uint64_t length = 0;
    ChunkedScan chunks;
    size_t body_scanned = 0;
    size_t request_end = 0; // once the request is whole
    Refusal refusal = Refusal::kNone;
    bool close_after = false; // the request's body is left unread or its framing unclear
    size_t reserved = 0;      // of the shared allowance
    size_t drained = 0;

    ~Connection() {
        if (ssl) {
            SSL_shutdown(ssl); // a courtesy: never waited for
            SSL_free(ssl);
        }
        if (sock >= 0) {
            shutdown(sock, SHUT_RDWR);
            close(sock);
        }
    }

    bool Draining() const { return phase == Phase::kDraining; }

    void NextRequest() {
        in.erase(0, std::min(request_end, in.size()));
        scanned = line_start = head_end = body_scanned = request_end = 0;
        lines = 0;
        framing = Framing::kNone;
        length = 0;
        chunks = ChunkedScan();
        refusal = Refusal::kNone;
        close_after = false;
    }

    // Sends what fits now, without waiting: the interim and refusal answers of the reader.
    void SendNow(std::string_view bytes) {
        if (ssl)
            SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
        else
            send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
};

namespace {

// The request a worker serves: read from what the reader took in, the reply written with deadlines. A
// stop ends every wait.
class RequestStream : public httplib::Stream {
public:
    RequestStream(const Connections& owner, Connection& connection)
        : m_owner(owner), m_connection(connection) {}

    bool is_readable() const override { return m_offset < m_connection.request_end; }

    bool is_writable() const override {
        return WaitFor(m_connection.sock, m_owner.stop_fd(), POLLOUT, WriteDeadline()) == Wait::kReady;
    }

    ssize_t read(char* ptr, size_t size) override {
        size_t n = std::min(size, m_connection.request_end - m_offset);
        std::copy_n(m_connection.in.data() + m_offset, n, ptr);
        m_offset += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (size == 0) return 0; // SSL_write takes no empty write
        if (!m_writeDeadline) m_writeDeadline = Clock::now() + m_owner.limits().response;
        for (;;) {
            short wanted = POLLOUT;
            if (SSL* ssl = m_connection.ssl) {
                int rc = SSL_write(ssl, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
                if (rc > 0) return rc;
                int error = SSL_get_error(ssl, rc);
                if (error == SSL_ERROR_WANT_READ)
                    wanted = POLLIN;
                else if (error != SSL_ERROR_WANT_WRITE)
                    return -1;
            } else {
                ssize_t rc = send(m_connection.sock, ptr, size, MSG_NOSIGNAL);
                if (rc >= 0) return rc;
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            }
            if (WaitFor(m_connection.sock, m_owner.stop_fd(), wanted, WriteDeadline()) != Wait::kReady)
                return -1;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (getpeername(m_connection.sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            ip = Address(address, size, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (getsockname(m_connection.sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            ip = Address(address, size, port);
    }

    int socket() const override { return m_connection.sock; }

private:
    Deadline WriteDeadline() const {
        Deadline stall = Clock::now() + m_owner.limits().stall;
        return m_writeDeadline ? std::min(stall, *m_writeDeadline) : stall;
    }

    const Connections& m_owner;
    Connection& m_connection;
    size_t m_offset = 0;
    std::optional<Deadline> m_writeDeadline;
};

enum class Step { kWait, kReady, kClose };

// Moves the head's end forward over complete lines; false when the head breaks a limit.
bool ScanHead(Connection& c, const ConnectionLimits& limits) {
    while (c.head_end == 0) {
        size_t newline = c.in.find('\n', c.scanned);
        if (newline == std::string::npos) {
            c.scanned = c.in.size();
            break;
        }
        ++c.lines;
        bool blank = newline == c.line_start + 1 && c.in[c.line_start] == '\r';
        c.line_start = c.scanned = newline + 1;
        if (blank && c.lines > 1)
            c.head_end = newline + 1;
        else if (c.lines > limits.head_lines)
            return false;
    }
    return c.head_end != 0 ? c.head_end <= limits.head_bytes : c.in.size() <= limits.head_bytes;
}

// The framing of the body from the head's fields, and the head as handlers see it: without Range
// (every file is served whole, whatever the header says) and Expect (answered here).
void TakeHead(Connection& c, const ConnectionLimits& limits) {
    std::string head;
    bool expect_continue = false;
    bool chunked = false;
    bool encoded = false;
    std::optional<std::string> length;
    bool lengths_differ = false;
    size_t start = 0;
    for (int line = 0; start < c.head_end; ++line) {
        size_t end = c.in.find('\n', start) + 1;
        std::string_view text(c.in.data() + start, end - start);
        start = end;
        // Lines ending without CR are skipped by the request parser: they are no fields here either.
        bool field = line > 0 && text.size() > 2 && text[text.size() - 2] == '\r';
        size_t colon = field ? text.find(':') : std::string_view::npos;
        if (colon != std::string_view::npos) {
            std::string name = LowerTrimmed(text.substr(0, colon));
            std::string value = LowerTrimmed(text.substr(colon + 1, text.size() - colon - 3));
            if (name == "range") continue;
            if (name == "expect") {
                expect_continue = value == "100-continue";
                continue;
            }
            if (name == "transfer-encoding") {
                if (value == "chunked")
                    chunked = true;
                else
                    encoded = true;
            } else if (name == "content-encoding") {
                encoded = encoded || (!value.empty() && value != "identity");
            } else if (name == "content-length") {
                lengths_differ = lengths_differ || (length && *length != value);
                length = value;
            }
        }
        head.append(text);
    }

    if (encoded) {
        c.refusal = Refusal::kEncodedBody;
    } else if (chunked) {
        c.framing = Connection::Framing::kChunked;
    } else if (length) {
        bool digits = !length->empty() && length->size() <= 19 &&
                      std::all_of(length->begin(), length->end(), [](char d) { return d >= '0' && d <= '9'; });
        if (!digits || lengths_differ) {
            c.close_after = true; // the request parser answers it; what follows cannot be framed
        } else {
            c.framing = Connection::Framing::kLength;
            c.length = std::stoull(*length);
            if (c.length > limits.body_bytes) c.refusal = Refusal::kBodyTooLarge;
        }
    }
    if (c.refusal != Refusal::kNone) c.close_after = true;

    size_t body_start = head.size();
    c.in.replace(0, c.head_end, head);
    c.head_end = c.body_scanned = body_start;
    bool body_expected = c.refusal == Refusal::kNone &&
                         (c.framing == Connection::Framing::kChunked ||
                          (c.framing == Connection::Framing::kLength && c.length > 0));
    if (expect_continue && body_expected && c.in.size() == c.head_end)
        c.SendNow("HTTP/1.1 100 Continue\r\n\r\n");
}

// Whether the body has arrived whole, and where it ends.
Step ScanBody(Connection& c, const ConnectionLimits& limits) {
    if (c.refusal != Refusal::kNone || c.close_after) {
        c.request_end = c.head_end;
        return Step::kReady;
    }
    switch (c.framing) {
    case Connection::Framing::kNone:
        c.request_end = c.head_end;
        return Step::kReady;
    case Connection::Framing::kLength:
        if (c.in.size() - c.head_end < c.length) break;
        c.request_end = c.head_end + c.length;
        return Step::kReady;
    case Connection::Framing::kChunked: {
        ChunkedScan::Result result = c.chunks.Feed(c.in, c.body_scanned);
        if (result == ChunkedScan::kDone) {
            c.request_end = c.body_scanned;
            return Step::kReady;
        }
        if (result == ChunkedScan::kMalformed) {
            c.request_end = c.in.size();
            c.close_after = true; // the request parser answers it
            return Step::kReady;
        }
        break;
    }
    }
    if (c.in.size() - c.head_end > limits.body_bytes) {
        c.refusal = Refusal::kBodyTooLarge;
        c.close_after = true;
        c.request_end = c.head_end;
        return Step::kReady;
    }
    return Step::kWait;
}

constexpr std::string_view kHeadTooLarge = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                           "Content-Type: text/plain\r\nContent-Length: 30\r\n"
                                           "Connection: close\r\n\r\nthe request head is too large\n";

} // namespace

Connections::Connections(ConnectionLimits limits, SSL_CTX* ctx, ServeRequest serve)
    : m_limits(limits), m_ctx(ctx), m_serve(std::move(serve)) {
    m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0 || m_wakeFd < 0) throw std::runtime_error("no eventfd for the connections");
    m_threads.emplace_back([this] { Read(); });
    for (int i = 0; i < m_limits.workers; ++i)
        m_threads.emplace_back([this] { Work(); });
}

Connections::~Connections() {
    Stop();
    close(m_stopFd);
    close(m_wakeFd);
}

void Connections::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(m_stopFd, &one, sizeof one);
    m_workAvailable.notify_all();
    for (std::thread& thread : m_threads)
        if (thread.joinable()) thread.join();
    std::lock_guard lock(m_mutex);
    for (int sock : m_accepted)
        close(sock);
    m_accepted.clear();
    m_returned.clear();
    m_ready.clear();
    m_turns.clear();
}

void Connections::Adopt(int sock) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_accepted.push_back(sock);
            sock = -1;
        }
    }
    if (sock >= 0) {
        close(sock);
        return;
    }
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

void Connections::Close(Owned connection) {
    Release(*connection);
    std::lock_guard lock(m_mutex);
    auto it = m_perPeer.find(connection->peer);
    if (it != m_perPeer.end() && --it->second <= 0) m_perPeer.erase(it);
    --m_open;
    connection.reset();
}

bool Connections::Reserve(Connection& connection, size_t bytes) {
    std::lock_guard lock(m_mutex);
    if (m_reserved + bytes > m_limits.buffered_bytes) return false;
    m_reserved += bytes;
    connection.reserved += bytes;
    return true;
}

void Connections::Release(Connection& connection) {
    std::lock_guard lock(m_mutex);
    m_reserved -= connection.reserved;
    connection.reserved = 0;
}

void Connections::Ready(Owned connection) {
    {
        std::lock_guard lock(m_mutex);
        std::deque<Owned>& queue = m_ready[connection->peer];
        if (queue.empty()) m_turns.push_back(connection->peer);
        queue.push_back(std::move(connection));
    }
    m_workAvailable.notify_one();
}

void Connections::Admit(int sock, std::vector<Owned>& reading) {
    auto connection = std::make_unique<Connection>();
    connection->sock = sock;
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    int port = 0;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        connection->peer = Address(address, size, port);
    if (connection->peer.empty()) return;

    bool peer_full = false;
    bool total_full = false;
    std::map<std::string, int> open;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_perPeer.find(connection->peer);
        peer_full = it != m_perPeer.end() && it->second >= m_limits.per_peer;
        total_full = m_open >= m_limits.total;
        if (peer_full || total_full) open = m_perPeer;
    }
    if (peer_full || total_full) {
        // Room is made by the peer at its bound, or else the one holding the most.
        std::string crowded = connection->peer;
        if (!peer_full)
            for (const auto& [peer, count] : open)
                if (count > open[crowded]) crowded = peer;
        // Not "sent nothing yet": a newcomer whose request is still unread would look so.
        auto better = [](const Owned& a, const Owned& b) {
            return a->Draining() != b->Draining() ? a->Draining() : a->since < b->since;
        };
        auto victim = reading.end();
        for (auto it = reading.begin(); it != reading.end(); ++it)
            if ((*it)->peer == crowded && (victim == reading.end() || better(*it, *victim))) victim = it;
        if (victim == reading.end() && !peer_full)
            for (auto it = reading.begin(); it != reading.end(); ++it)
                if (victim == reading.end() || better(*it, *victim)) victim = it;
        if (victim == reading.end()) return; // every one is being served: the newcomer is closed
        Owned evicted = std::move(*victim);
        reading.erase(victim);
        Close(std::move(evicted));
    }

    int flags = fcntl(sock, F_GETFL, 0);
    fcntl(sock, F_SETFL, flags | O_NONBLOCK);
    int yes = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    Deadline now = Clock::now();
    connection->since = now;
    connection->deadline = now + m_limits.request;
    if (m_ctx) {
        connection->ssl = SSL_new(m_ctx);
        if (!connection->ssl || SSL_set_fd(connection->ssl, sock) != 1) return;
        connection->phase = Connection::Phase::kHandshake;
    }
    {
        std::lock_guard lock(m_mutex);
        ++m_perPeer[connection->peer];
        ++m_open;
    }
    reading.push_back(std::move(connection));
}

void Connections::Read() {
    std::vector<Owned> reading;
    std::vector<pollfd> fds;
    char chunk[kReadChunk];

    // Answers a head over its limits and drains the connection, as a worker does after a refusal.
    auto refuse_head = [&](Connection& c) {
        c.SendNow(kHeadTooLarge);
        if (c.ssl) SSL_shutdown(c.ssl);
        shutdown(c.sock, SHUT_WR);
        c.in.clear();
        c.phase = Connection::Phase::kDraining;
        c.want = POLLIN;
        c.deadline = Clock::now() + m_limits.idle;
        return Step::kWait;
    };

    // Takes in what can be read now and moves the connection on; kReady once a request is whole.
    auto advance = [&](Connection& c) -> Step {
        if (c.phase == Connection::Phase::kDraining) {
            for (;;) {
                ssize_t got = c.ssl ? SSL_read(c.ssl, chunk, sizeof chunk) : recv(c.sock, chunk, sizeof chunk, 0);
                if (got > 0) {
                    // A client that keeps sending is cut off: the reader has other connections to serve.
                    c.drained += static_cast<size_t>(got);
                    if (c.drained > kDrainBytes) return Step::kClose;
                    continue;
                }
                bool later = c.ssl ? SSL_get_error(c.ssl, static_cast<int>(got)) == SSL_ERROR_WANT_READ
                                   : got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
                return later ? Step::kWait : Step::kClose;
            }
        }
        if (c.phase == Connection::Phase::kHandshake) {
            int rc = SSL_accept(c.ssl);
            if (rc != 1) {
                int error = SSL_get_error(c.ssl, rc);
                if (error == SSL_ERROR_WANT_READ) c.want = POLLIN;
                else if (error == SSL_ERROR_WANT_WRITE) c.want = POLLOUT;
                else return Step::kClose;
                return Step::kWait;
            }
            c.phase = Connection::Phase::kWaiting;
            c.deadline = Clock::now() + m_limits.request;
        }
        for (;;) {
            // What this connection may hold: a head within its limit, then the body within its own and
            // the shared allowance.
            size_t room = 0;
            if (c.head_end == 0) {
                room = m_limits.head_bytes + 1 > c.in.size() ? m_limits.head_bytes + 1 - c.in.size() : 0;
            } else {
                size_t body = c.in.size() - c.head_end;
                size_t limit = m_limits.body_bytes + 1;
                if (body >= kFreeBody + c.reserved && body < limit) {
                    if (!Reserve(c, kReserveStep)) {
                        c.paused = true;
                        return Step::kWait;
                    }
                }
                c.paused = false;
                size_t allowed = std::min(limit, kFreeBody + c.reserved);
                room = allowed > body ? allowed - body : 0;
            }
            if (room == 0 || c.peer_closed) break;
            ssize_t got = 0;
            if (c.ssl) {
                int rc = SSL_read(c.ssl, chunk, static_cast<int>(std::min(room, sizeof chunk)));
                if (rc <= 0) {
                    int error = SSL_get_error(c.ssl, rc);
                    if (error == SSL_ERROR_WANT_READ) {
                        c.want = POLLIN;
                        break;
                    }
                    if (error == SSL_ERROR_WANT_WRITE) {
                        c.want = POLLOUT;
                        break;
                    }
                    c.peer_closed = true;
                    break;
                }
                got = rc;
            } else {
                got = recv(c.sock, chunk, std::min(room, sizeof chunk), 0);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    c.want = POLLIN;
                    break;
                }
                if (got <= 0) {
                    c.peer_closed = true;
                    break;
                }
            }
            if (c.phase == Connection::Phase::kWaiting) {
                // A request's time runs from its first byte.
                c.phase = Connection::Phase::kHead;
                c.deadline = Clock::now() + m_limits.request;
            }
            c.in.append(chunk, static_cast<size_t>(got));
            if (c.head_end == 0) {
                if (!ScanHead(c, m_limits)) return refuse_head(c);
                if (c.head_end == 0) continue;
                TakeHead(c, m_limits);
                c.phase = Connection::Phase::kBody;
            }
            if (ScanBody(c, m_limits) == Step::kReady) return Step::kReady;
        }
        // What was taken in before the loop (pipelined, or held while paused) may complete a request.
        if (c.phase == Connection::Phase::kWaiting && !c.in.empty()) {
            c.phase = Connection::Phase::kHead;
            c.deadline = Clock::now() + m_limits.request;
        }
        if (c.phase == Connection::Phase::kHead) {
            if (!ScanHead(c, m_limits)) return refuse_head(c);
            if (c.head_end != 0) {
                TakeHead(c, m_limits);
                c.phase = Connection::Phase::kBody;
            }
        }
        if (c.phase == Connection::Phase::kBody && ScanBody(c, m_limits) == Step::kReady) return Step::kReady;
        return c.peer_closed ? Step::kClose : Step::kWait;
    };

    auto settle = [&](size_t index, Step step) {
        if (step == Step::kWait) return false;
        Owned connection = std::move(reading[index]);
        reading.erase(reading.begin() + static_cast<std::ptrdiff_t>(index));
        if (step == Step::kClose)
            Close(std::move(connection));
        else
            Ready(std::move(connection));
        return true;
    };

    for (;;) {
        std::vector<int> accepted;
        std::vector<Owned> returned;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) break;
            accepted.swap(m_accepted);
            returned.swap(m_returned);
        }
        for (int sock : accepted)
            Admit(sock, reading);
        for (Owned& connection : returned) {
            connection->since = Clock::now();
            connection->deadline = connection->since + m_limits.idle;
            reading.push_back(std::move(connection));
            settle(reading.size() - 1, advance(*reading.back()));
        }
        // A paused connection goes on once the shared allowance has room again.
        for (size_t i = 0; i < reading.size();)
            if (reading[i]->paused && settle(i, advance(*reading[i])))
                continue;
            else
                ++i;

        Deadline now = Clock::now();
        Deadline next = now + std::chrono::seconds(10);
        fds.assign({{m_stopFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}});
        for (const Owned& connection : reading) {
            next = std::min(next, connection->deadline);
            fds.push_back({connection->paused ? -1 : connection->sock, connection->want, 0});
        }
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        // Paused connections are looked at again soon: the allowance is freed by the workers.
        bool any_paused = std::any_of(reading.begin(), reading.end(), [](const Owned& c) { return c->paused; });
        if (any_paused) wait = std::min<long long>(wait, 20);
        int rc = poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0)));
        if (rc < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        if (fds[1].revents) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t got = ::read(m_wakeFd, &count, sizeof count);
        }
        // Walk from the back so that settled connections do not shift the ones still to be looked at.
        now = Clock::now();
        for (size_t i = reading.size(); i-- > 0;) {
            Connection& c = *reading[i];
            short revents = fds[i + 2].revents;
            if (revents && settle(i, advance(c))) continue;
            if (reading.size() > i && reading[i].get() == &c && c.deadline <= now) settle(i, Step::kClose);
        }
    }
    for (Owned& connection : reading)
        Close(std::move(connection));
}

void Connections::Work() {
    for (;;) {
        Owned connection;
        {
            std::unique_lock lock(m_mutex);
            m_workAvailable.wait(lock, [this] { return m_stopping || !m_turns.empty(); });
            if (m_stopping) return;
            std::string peer = m_turns.front();
            m_turns.pop_front();
            std::deque<Owned>& queue = m_ready[peer];
            connection = std::move(queue.front());
            queue.pop_front();
            if (queue.empty())
                m_ready.erase(peer);
            else
                m_turns.push_back(peer);
        }
        Connection& c = *connection;
        t_closeAfterRequest = false;
        t_refusal = c.refusal;
        RequestStream stream(*this, c);
        bool last = ++c.served >= m_limits.requests || c.close_after || c.peer_closed;
        bool closed = false;
        bool kept = m_serve(stream, last, closed);
        t_refusal = Refusal::kNone;
        Release(c);
        bool linger = kept && !c.peer_closed && (c.close_after || t_closeAfterRequest);
        if (!linger && (!kept || closed || last || t_closeAfterRequest)) {
            Close(std::move(connection));
            continue;
        }
        if (linger) {
            if (c.ssl) SSL_shutdown(c.ssl);
            shutdown(c.sock, SHUT_WR);
            c.in.clear();
            c.phase = Connection::Phase::kDraining;
        } else {
            c.NextRequest();
            c.phase = Connection::Phase::kWaiting;
        }
        c.want = POLLIN;
        bool stopping = false;
        {
            std::lock_guard lock(m_mutex);
            stopping = m_stopping;
            if (!stopping) m_returned.push_back(std::move(connection));
        }
        if (stopping) {
            Close(std::move(connection));
            continue;
        }
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

void CloseAfterThisRequest() {
    t_closeAfterRequest = true;
}

Refusal RefusalOfThisRequest() {
    return t_refusal;
}

} // namespace webservice
