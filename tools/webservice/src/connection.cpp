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

namespace webservice {

namespace {

using Clock = std::chrono::steady_clock;

thread_local bool t_closeAfterRequest = false;

enum class Wait { kReady, kTimeout, kStopped };

// Waits until the socket is readable or writable, the deadline passes or the gate stops.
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

// One connection's transport with deadlines: reading a request must end by its deadline, writing a
// response by its own, and no write may stall beyond the limit; a stop of the gate ends every wait.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(ConnectionGate& gate, int sock, SSL* ssl) : m_gate(gate), m_sock(sock), m_ssl(ssl) {}

    void StartRequest() {
        m_readDeadline = Clock::now() + m_gate.limits().request;
        m_writeDeadline.reset();
    }

    bool Buffered() const { return m_offset < m_size || (m_ssl && SSL_pending(m_ssl) > 0); }

    bool is_readable() const override {
        return Buffered() || WaitFor(m_sock, m_gate.stop_fd(), POLLIN, m_readDeadline) == Wait::kReady;
    }

    bool is_writable() const override {
        return WaitFor(m_sock, m_gate.stop_fd(), POLLOUT, WriteDeadline()) == Wait::kReady;
    }

    ssize_t read(char* ptr, size_t size) override {
        if (m_offset == m_size) {
            m_offset = m_size = 0;
            ssize_t got = Receive(m_buffer, sizeof m_buffer);
            if (got <= 0) return got;
            m_size = static_cast<size_t>(got);
        }
        size_t n = std::min(size, m_size - m_offset);
        std::copy_n(m_buffer + m_offset, n, ptr);
        m_offset += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (size == 0) return 0; // SSL_write takes no empty write
        if (!m_writeDeadline) m_writeDeadline = Clock::now() + m_gate.limits().response;
        for (;;) {
            short wanted = POLLOUT;
            if (m_ssl) {
                int rc = SSL_write(m_ssl, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
                if (rc > 0) return rc;
                int error = SSL_get_error(m_ssl, rc);
                if (error == SSL_ERROR_WANT_READ)
                    wanted = POLLIN;
                else if (error != SSL_ERROR_WANT_WRITE)
                    return -1;
            } else {
                ssize_t rc = send(m_sock, ptr, size, MSG_NOSIGNAL);
                if (rc >= 0) return rc;
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            }
            if (WaitFor(m_sock, m_gate.stop_fd(), wanted, WriteDeadline()) != Wait::kReady) return -1;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (getpeername(m_sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            ip = Address(address, size, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (getsockname(m_sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            ip = Address(address, size, port);
    }

    int socket() const override { return m_sock; }

private:
    Deadline WriteDeadline() const {
        Deadline stall = Clock::now() + m_gate.limits().stall;
        return m_writeDeadline ? std::min(stall, *m_writeDeadline) : stall;
    }

    ssize_t Receive(char* ptr, size_t size) {
        for (;;) {
            short wanted = POLLIN;
            if (m_ssl) {
                int rc = SSL_read(m_ssl, ptr, static_cast<int>(size));
                if (rc > 0) return rc;
                int error = SSL_get_error(m_ssl, rc);
                if (error == SSL_ERROR_ZERO_RETURN) return 0;
                if (error == SSL_ERROR_WANT_WRITE)
                    wanted = POLLOUT;
                else if (error != SSL_ERROR_WANT_READ)
                    return -1;
            } else {
                ssize_t rc = recv(m_sock, ptr, size, 0);
                if (rc >= 0) return rc;
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            }
            if (WaitFor(m_sock, m_gate.stop_fd(), wanted, m_readDeadline) != Wait::kReady) return -1;
        }
    }

    ConnectionGate& m_gate;
    int m_sock;
    SSL* m_ssl;
    Deadline m_readDeadline = Clock::now();
    std::optional<Deadline> m_writeDeadline;
    char m_buffer[4096];
    size_t m_offset = 0;
    size_t m_size = 0;
};

bool Handshake(ConnectionGate& gate, int sock, SSL* ssl) {
    Deadline deadline = Clock::now() + gate.limits().request;
    for (;;) {
        int rc = SSL_accept(ssl);
        if (rc == 1) return true;
        int error = SSL_get_error(ssl, rc);
        short wanted = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
        if (wanted == 0 || WaitFor(sock, gate.stop_fd(), wanted, deadline) != Wait::kReady) return false;
    }
}

void Serve(ConnectionGate& gate, int sock, SSL* ssl,
           const std::function<bool(httplib::Stream&, bool, bool&)>& serve) {
    DeadlineStream stream(gate, sock, ssl);
    const ConnectionLimits& limits = gate.limits();
    for (int count = 0; count < limits.requests; ++count) {
        // The first request gets the time of a whole request to begin; later ones the idle time.
        Deadline begin = Clock::now() + (count == 0 ? limits.request : limits.idle);
        if (!stream.Buffered() && WaitFor(sock, gate.stop_fd(), POLLIN, begin) != Wait::kReady) return;
        stream.StartRequest();
        t_closeAfterRequest = false;
        bool closed = false;
        bool kept = serve(stream, count + 1 == limits.requests, closed);
        if (!kept || closed || t_closeAfterRequest) return;
    }
}

} // namespace

ConnectionGate::ConnectionGate(ConnectionLimits limits) : m_limits(limits) {
    m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0) throw std::runtime_error("no eventfd for the connections");
}

ConnectionGate::~ConnectionGate() {
    close(m_stopFd);
}

void ConnectionGate::Stop() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(m_stopFd, &one, sizeof one);
}

bool ConnectionGate::Admit(const std::string& peer) {
    std::lock_guard lock(m_mutex);
    int& count = m_peers[peer];
    if (count >= m_limits.per_peer) return false;
    ++count;
    return true;
}

void ConnectionGate::Leave(const std::string& peer) {
    std::lock_guard lock(m_mutex);
    auto it = m_peers.find(peer);
    if (it != m_peers.end() && --it->second <= 0) m_peers.erase(it);
}

void RunConnection(ConnectionGate& gate, int sock, SSL_CTX* ctx,
                   const std::function<bool(httplib::Stream&, bool, bool&)>& serve) {
    int flags = fcntl(sock, F_GETFL, 0);
    fcntl(sock, F_SETFL, flags | O_NONBLOCK);
    int yes = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

    sockaddr_storage address{};
    socklen_t size = sizeof address;
    int port = 0;
    std::string peer = getpeername(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0
                           ? Address(address, size, port)
                           : std::string();
    if (!peer.empty() && gate.Admit(peer)) {
        if (ctx) {
            SSL* ssl = SSL_new(ctx);
            if (ssl && SSL_set_fd(ssl, sock) == 1 && Handshake(gate, sock, ssl)) {
                Serve(gate, sock, ssl, serve);
                SSL_shutdown(ssl); // a courtesy: never waited for
            }
            SSL_free(ssl);
        } else {
            Serve(gate, sock, nullptr, serve);
        }
        gate.Leave(peer);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
}

void CloseAfterThisRequest() {
    t_closeAfterRequest = true;
}

} // namespace webservice
