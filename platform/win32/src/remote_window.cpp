// Message-only windows that another copy of the program can find and post to. A window with a class
// and a title binds a datagram socket named after both in the private runtime folder; one receiver
// thread per process takes the datagrams, checks the sender's user, the class and title and the
// window's message filter, and re-posts what passes. Nothing but integers crosses.
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "remote_window.h"
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

sockaddr_un Address(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

bool IsOwnSocket(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

// A name whose socket nobody reads any more: its process ended without removing it.
bool IsStale(const std::string& path) {
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_un addr = Address(path);
    int r = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    int err = errno;
    close(s);
    return r != 0 && err == ECONNREFUSED;
}

struct Published {
    HWND hwnd;
    int fd;
    std::string path;
};

struct Registry {
    std::mutex lock;
    std::vector<Published> sockets;
    std::vector<int> retired; // closed by the receiver thread, which may be polling them
    int wake = -1;
    bool started = false;
    pid_t pid = 0;
};

Registry& TheRegistry() {
    static auto* registry = new Registry;
    return *registry;
}

void WakeReceiver(Registry& registry) {
    uint64_t one = 1;
    if (registry.wake >= 0 && write(registry.wake, &one, sizeof one) < 0) {
        // The counter is only a nudge; a full one wakes the receiver just as well.
    }
}

void RemoveNamesAtExit() {
    auto& registry = TheRegistry();
    std::lock_guard g(registry.lock);
    if (registry.pid != getpid()) return; // a forked child leaves its parent's names alone
    for (auto& p : registry.sockets)
        unlink(p.path.c_str());
}

void Receive(int fd) {
    auto& registry = TheRegistry();
    for (;;) {
        unsigned char buf[kMaxRemoteDatagram];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec iov{buf, sizeof buf};
        msghdr mh{};
        mh.msg_iov = &iov;
        mh.msg_iovlen = 1;
        mh.msg_control = control;
        mh.msg_controllen = sizeof control;
        ssize_t n = recvmsg(fd, &mh, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (mh.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) continue;
        bool haveUid = false;
        uid_t uid = 0;
        for (cmsghdr* cm = CMSG_FIRSTHDR(&mh); cm; cm = CMSG_NXTHDR(&mh, cm)) {
            if (cm->cmsg_level == SOL_SOCKET && cm->cmsg_type == SCM_CREDENTIALS) {
                ucred cred;
                std::memcpy(&cred, CMSG_DATA(cm), sizeof cred);
                uid = cred.uid;
                haveUid = true;
            }
        }
        HWND hwnd = nullptr;
        {
            std::lock_guard g(registry.lock);
            for (auto& p : registry.sockets)
                if (p.fd == fd) hwnd = p.hwnd;
        }
        RemotePost post;
        if (hwnd && AcceptRemotePost(hwnd, buf, static_cast<size_t>(n), haveUid ? &uid : nullptr, &post))
            PostMessageW(hwnd, post.message, post.wParam, post.lParam);
    }
}

void ReceiverThread() {
    auto& registry = TheRegistry();
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::lock_guard g(registry.lock);
            for (int fd : registry.retired)
                close(fd);
            registry.retired.clear();
            fds.assign(1, pollfd{registry.wake, POLLIN, 0});
            for (auto& p : registry.sockets)
                fds.push_back(pollfd{p.fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue; // EINTR
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            if (read(registry.wake, &count, sizeof count) < 0) {
                // Nothing to read: another wake-up took it.
            }
        }
        for (size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents & POLLIN) Receive(fds[i].fd);
    }
}

struct RemoteName {
    std::string path;
    std::wstring cls;
    std::wstring title;
};

std::map<HWND, RemoteName>& RemoteNamesLocked() {
    static auto* names = new std::map<HWND, RemoteName>;
    return *names;
}

} // namespace

void PublishWindow(HWND hwnd, const std::wstring& className, const std::wstring& title) {
    std::string path = RemoteSocketPath(className, title);
    if (path.empty()) return;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &one, sizeof one);
    sockaddr_un addr = Address(path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // A name left by a process that has ended is taken over; a live one stays its owner's.
        bool retaken = errno == EADDRINUSE && IsStale(path) && unlink(path.c_str()) == 0 &&
                       bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (!retaken) {
            close(fd);
            return;
        }
    }
    {
        std::lock_guard g(WaitMutex());
        if (auto w = WindowLocked(hwnd)) w->published = true;
    }
    auto& registry = TheRegistry();
    std::lock_guard g(registry.lock);
    if (!registry.started) {
        registry.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        registry.pid = getpid();
        registry.started = true;
        std::atexit(RemoveNamesAtExit);
        std::thread(ReceiverThread).detach();
    }
    registry.sockets.push_back(Published{hwnd, fd, path});
    WakeReceiver(registry);
}

void UnpublishWindow(HWND hwnd) {
    auto& registry = TheRegistry();
    std::lock_guard g(registry.lock);
    for (auto it = registry.sockets.begin(); it != registry.sockets.end(); ++it) {
        if (it->hwnd != hwnd) continue;
        unlink(it->path.c_str());
        registry.retired.push_back(it->fd);
        registry.sockets.erase(it);
        WakeReceiver(registry);
        return;
    }
}

HWND FindRemoteWindow(const std::wstring& className, const std::wstring& title) {
    std::string path = RemoteSocketPath(className, title);
    if (path.empty() || !IsOwnSocket(path)) return nullptr;
    if (IsStale(path)) {
        unlink(path.c_str());
        return nullptr;
    }
    std::lock_guard g(WaitMutex());
    auto& names = RemoteNamesLocked();
    for (auto& [hwnd, name] : names)
        if (name.path == path) return hwnd;
    HWND hwnd = NewRemoteHandleLocked();
    names.emplace(hwnd, RemoteName{path, className, title});
    return hwnd;
}

BOOL PostRemoteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    RemoteName name;
    {
        std::lock_guard g(WaitMutex());
        auto it = RemoteNamesLocked().find(hwnd);
        if (it == RemoteNamesLocked().end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        name = it->second;
    }
    auto datagram = BuildRemoteDatagram(name.cls, name.title, msg, wParam, lParam);
    if (datagram.size() > kMaxRemoteDatagram) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    sockaddr_un addr = Address(name.path);
    ssize_t sent = sendto(s, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                          reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    int err = errno;
    close(s);
    if (sent == static_cast<ssize_t>(datagram.size())) return TRUE;
    if (err == ECONNREFUSED) unlink(name.path.c_str()); // its process has ended
    if (err == ECONNREFUSED || err == ENOENT)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    else if (err == EAGAIN)
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    else
        SetLastErrorFromErrno(err);
    return FALSE;
}

bool RemoteWindowExists(HWND hwnd) {
    std::string path;
    {
        std::lock_guard g(WaitMutex());
        auto it = RemoteNamesLocked().find(hwnd);
        if (it == RemoteNamesLocked().end()) return false;
        path = it->second.path;
    }
    return IsOwnSocket(path);
}

} // namespace platform::win32::detail
