#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace webservice_test {

// A plain TCP connection to a loopback port, for clients that misbehave below HTTP. Closed on destruction.
class RawConnection {
public:
    // From `local_address` (another loopback address) when one is given.
    explicit RawConnection(int port, const std::string& local_address = {});
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_fd >= 0; }
    bool Send(std::string_view bytes);
    // True once the peer has closed the connection (whatever it answered first), waiting at most `wait`.
    bool ClosedWithin(std::chrono::milliseconds wait);
    // What the peer sent until it closed, waiting at most `wait`.
    std::string ReadUntilClosed(std::chrono::milliseconds wait);

private:
    int m_fd = -1;
    bool m_closed = false;
};

} // namespace webservice_test
