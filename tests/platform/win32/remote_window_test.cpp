// Another copy of the program finding this copy's message-only window and posting to it.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <windows.h>

#include "TempDir.h"
#include "test_window.h"

extern char** environ;

namespace {

constexpr wchar_t kClass[] = L"_Veltrano_Class__Skin0";
constexpr wchar_t kTitle[] = L"Veltrano_Skin0";
constexpr UINT kInitWnd = 0x9000;
constexpr UINT kRestoreWnd = 0x9001;
constexpr char kRoleVar[] = "WIN32_REMOTE_TEST_ROLE";
constexpr char kReadyVar[] = "WIN32_REMOTE_TEST_READY_FD";

void RegisterLauncherClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = testwin::HandlerProc;
        wc.lpszClassName = kClass;
        return RegisterClassExW(&wc);
    }();
    (void)atom;
}

HWND CreateLauncherWindow(testwin::Handler* handler) {
    RegisterLauncherClass();
    return CreateWindowExW(0, kClass, kTitle, WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, handler);
}

// What a started copy of this binary does when its environment names a role (before any test runs).
int RunRole(const std::string& role) {
    if (role == "second-copy") {
        HWND first = FindWindowExW(HWND_MESSAGE, nullptr, kClass, kTitle);
        if (!first) return 10;
        if (!PostMessageW(first, kInitWnd, 0, 0)) return 11; // taken by the socket, refused by the filter
        if (!PostMessageW(first, kRestoreWnd, 5, -1)) return 12;
        if (SendMessageW(first, kRestoreWnd, 0, 0) != 0 || GetLastError() != ERROR_ACCESS_DENIED) return 13;
        return 0;
    }
    if (role == "publisher") {
        HWND hwnd = CreateLauncherWindow(nullptr);
        if (!hwnd || !ChangeWindowMessageFilterEx(hwnd, kRestoreWnd, MSGFLT_ALLOW, nullptr)) return 20;
        int fd = std::atoi(std::getenv(kReadyVar));
        if (write(fd, "r", 1) != 1) return 21;
        close(fd);
        for (;;)
            pause(); // until killed: its name is left behind
    }
    return 99;
}

const int g_role = [] {
    if (const char* role = std::getenv(kRoleVar)) _exit(RunRole(role));
    return 0;
}();

// Starts this binary again in a role; the environment is built before the fork.
pid_t Spawn(const std::string& role, int readyFd = -1) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kRoleVar) + "=" + role);
    if (readyFd >= 0) env.push_back(std::string(kReadyVar) + "=" + std::to_string(readyFd));
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "remote_window_test";
    char* argv[] = {name, nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        execve("/proc/self/exe", argv, envp.data());
        _exit(127);
    }
    return pid;
}

// The exit code of `pid`, or -1 when it has not ended within the time.
int WaitExit(pid_t pid, int ms = 10000) {
    for (int i = 0; i < ms; ++i) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        Sleep(1);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// A private runtime folder for the test's published names, shared with its children.
class RuntimeFolder {
public:
    RuntimeFolder() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_saved = old;
        m_had = std::getenv("XDG_RUNTIME_DIR") != nullptr;
        setenv("XDG_RUNTIME_DIR", m_dir.str().c_str(), 1);
    }
    ~RuntimeFolder() {
        if (m_had)
            setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    size_t Names() const {
        std::error_code ec;
        size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(m_dir / "win32-msgwnd", ec);
             !ec && it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }

private:
    testing_support::TempDir m_dir;
    std::string m_saved;
    bool m_had = false;
};

TEST(RemoteWindow, ASecondCopyFindsTheFirstAndOnlyTheAllowedMessageArrives) {
    RuntimeFolder runtime;
    std::vector<MSG> arrived;
    testwin::Handler record = [&](HWND hwnd, UINT msg, WPARAM wParam,
                                  LPARAM lParam) -> std::optional<LRESULT> {
        if (msg < 0x9000) return std::nullopt;
        arrived.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
        return 0;
    };
    HWND hidden = CreateLauncherWindow(&record);
    ASSERT_NE(hidden, nullptr);
    CHANGEFILTERSTRUCT info{sizeof info, 99};
    ASSERT_TRUE(ChangeWindowMessageFilterEx(hidden, kRestoreWnd, MSGFLT_ALLOW, &info));
    EXPECT_EQ(info.ExtStatus, static_cast<DWORD>(MSGFLTINFO_NONE));
    EXPECT_EQ(runtime.Names(), 1u);

    pid_t child = Spawn("second-copy");
    ASSERT_GT(child, 0);
    EXPECT_TRUE(testwin::PumpUntil([&] { return !arrived.empty(); }, 10000));
    EXPECT_EQ(WaitExit(child), 0);
    testwin::Drain();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].hwnd, hidden);
    EXPECT_EQ(arrived[0].message, kRestoreWnd);
    EXPECT_EQ(arrived[0].wParam, 5u);
    EXPECT_EQ(arrived[0].lParam, -1); // survives the crossing

    DestroyWindow(hidden);
    EXPECT_EQ(runtime.Names(), 0u); // the name goes with the window
}

TEST(RemoteWindow, TheReceiverAcceptsOnlyTheUserTheWindowAndTheAllowedMessages) {
    RuntimeFolder runtime;
    testwin::Handler ignore;
    HWND hidden = CreateLauncherWindow(&ignore);
    ASSERT_NE(hidden, nullptr);
    ChangeWindowMessageFilterEx(hidden, kRestoreWnd, MSGFLT_ALLOW, nullptr);
    const uid_t me = getuid();
    const uid_t stranger = me + 1;
    struct Case {
        const char* name;
        const uid_t* uid;
        LPCWSTR cls;
        LPCWSTR title;
        UINT msg;
        bool accepted;
    };
    const Case cases[] = {
        {"allowed message from this user", &me, kClass, kTitle, kRestoreWnd, true},
        {"class in another case", &me, L"_veltrano_class__skin0", kTitle, kRestoreWnd, true},
        {"another user", &stranger, kClass, kTitle, kRestoreWnd, false},
        {"no credentials", nullptr, kClass, kTitle, kRestoreWnd, false},
        {"message not allowed", &me, kClass, kTitle, kInitWnd, false},
        {"other class", &me, L"_Veltrano_Class__Skin1", kTitle, kRestoreWnd, false},
        {"other title", &me, kClass, L"Veltrano_Skin1", kRestoreWnd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto datagram = platform::test::RemotePostDatagram(c.cls, c.title, c.msg, 0, 0);
        EXPECT_EQ(platform::test::RemotePostAccepted(hidden, datagram.data(), datagram.size(), c.uid),
                  c.accepted);
    }
    auto datagram = platform::test::RemotePostDatagram(kClass, kTitle, kRestoreWnd, 0, 0);
    EXPECT_FALSE(platform::test::RemotePostAccepted(hidden, datagram.data(), datagram.size() - 1, &me));
    EXPECT_FALSE(platform::test::RemotePostAccepted(hidden, "garbage", 7, &me));
    CHANGEFILTERSTRUCT info{sizeof info, 0};
    ChangeWindowMessageFilterEx(hidden, kRestoreWnd, MSGFLT_DISALLOW, &info);
    EXPECT_EQ(info.ExtStatus, static_cast<DWORD>(MSGFLTINFO_NONE));
    EXPECT_FALSE(platform::test::RemotePostAccepted(hidden, datagram.data(), datagram.size(), &me));
    DestroyWindow(hidden);
}

// Another process's window takes posts only; when that process dies without tidying up, the name it
// left is removed by whoever next meets it, and a new copy can take the name over.
TEST(RemoteWindow, AnotherProcessesWindowTakesPostsAndItsStaleNameIsRemoved) {
    RuntimeFolder runtime;
    for (bool byLookup : {false, true}) {
        SCOPED_TRACE(byLookup ? "removed by the next lookup" : "removed by the next post");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        pid_t child = Spawn("publisher", ready[1]);
        close(ready[1]);
        pollfd p{ready[0], POLLIN, 0};
        char c;
        ASSERT_EQ(poll(&p, 1, 10000), 1);
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);

        HWND remote = FindWindowExW(HWND_MESSAGE, nullptr, kClass, kTitle);
        ASSERT_NE(remote, nullptr);
        EXPECT_TRUE(IsWindow(remote));
        EXPECT_EQ(FindWindowW(kClass, kTitle), nullptr);
        EXPECT_EQ(SendMessageW(remote, kRestoreWnd, 0, 0), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_TRUE(PostMessageW(remote, kRestoreWnd, 0, 0));

        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_EQ(runtime.Names(), 1u); // left behind
        if (byLookup) {
            EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, kClass, kTitle), nullptr);
        } else {
            EXPECT_FALSE(PostMessageW(remote, kRestoreWnd, 0, 0));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        }
        EXPECT_EQ(runtime.Names(), 0u);
        EXPECT_FALSE(IsWindow(remote));
    }
    // A name left by a dead copy is taken over by the next first copy.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    pid_t child = Spawn("publisher", ready[1]);
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    bool restored = false;
    testwin::Handler record = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == kRestoreWnd) restored = true;
        return std::nullopt;
    };
    HWND hidden = CreateLauncherWindow(&record);
    ChangeWindowMessageFilterEx(hidden, kRestoreWnd, MSGFLT_ALLOW, nullptr);
    pid_t second = Spawn("second-copy");
    EXPECT_TRUE(testwin::PumpUntil([&] { return restored; }, 10000));
    EXPECT_EQ(WaitExit(second), 0);
    DestroyWindow(hidden);
}

} // namespace
