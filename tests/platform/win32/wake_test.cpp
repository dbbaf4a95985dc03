// Each kind of wait is woken by the change it waits for, from another thread, while other threads of
// the process sleep in waits of their own that the change does not concern.
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "test_window.h"

namespace {

using namespace std::chrono_literals;

// Long enough that only a lost wake-up makes a wait use it up.
constexpr DWORD kPatienceMs = 30000;
constexpr UINT kPing = WM_APP + 7;

// Whether the thread is asleep in the kernel now (state "S" in its stat line).
bool Sleeping(DWORD tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// Gives the waiter the chance to be asleep before the change comes, which is when a wake-up that goes
// to the wrong threads is lost. Polls the thread's state; never a fixed pause.
void UntilAsleep(DWORD tid) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!Sleeping(tid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

// Threads asleep on events and queues of their own for the whole test.
class Bystanders {
public:
    Bystanders() {
        for (int i = 0; i < 8; ++i) {
            HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            m_events.push_back(event);
            if (i % 2) {
                m_threads.emplace_back([event] { WaitForSingleObject(event, INFINITE); });
            } else {
                m_threads.emplace_back([event] {
                    // Woken by its event or a message; only the event ends it.
                    while (MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT) !=
                           WAIT_OBJECT_0) {
                        MSG msg;
                        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                        }
                    }
                });
            }
        }
    }
    ~Bystanders() {
        for (HANDLE e : m_events)
            SetEvent(e);
        for (auto& t : m_threads)
            t.join();
        for (HANDLE e : m_events)
            CloseHandle(e);
    }

private:
    std::vector<HANDLE> m_events;
    std::vector<std::thread> m_threads;
};

struct WakeCase {
    const char* what;
    // Runs on the waiter thread: sets up, reports itself ready through `ready`, then waits; true when
    // the wait ended with what it waited for.
    std::function<bool(HANDLE ready)> wait;
    // Runs on the test thread once the waiter sleeps.
    std::function<void()> change;
};

class Wakes : public ::testing::Test {
protected:
    void SetUp() override {
        m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        m_mutex = CreateMutexW(nullptr, TRUE, nullptr); // owned by the test thread
    }
    void TearDown() override {
        CloseHandle(m_event);
        CloseHandle(m_mutex);
    }

    void Run(const WakeCase& c) {
        SCOPED_TRACE(c.what);
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        DWORD waiterTid = 0;
        bool woken = false;
        std::thread waiter([&] {
            waiterTid = GetCurrentThreadId();
            woken = c.wait(ready);
        });
        ASSERT_EQ(WaitForSingleObject(ready, kPatienceMs), WAIT_OBJECT_0);
        UntilAsleep(waiterTid);
        c.change();
        waiter.join();
        CloseHandle(ready);
        EXPECT_TRUE(woken);
    }

    Bystanders m_bystanders;
    HANDLE m_event = nullptr;
    HANDLE m_mutex = nullptr;
};

TEST_F(Wakes, EachWaitIsWokenByItsOwnChangeWhileOthersSleep) {
    DWORD queueTid = 0;
    const std::vector<WakeCase> cases = {
        {"an event wait by the event's signal",
         [&](HANDLE ready) {
             SetEvent(ready);
             return WaitForSingleObject(m_event, kPatienceMs) == WAIT_OBJECT_0;
         },
         [&] { SetEvent(m_event); }},
        {"a mutex wait by the owner's release",
         [&](HANDLE ready) {
             SetEvent(ready);
             const bool got = WaitForSingleObject(m_mutex, kPatienceMs) == WAIT_OBJECT_0;
             if (got) ReleaseMutex(m_mutex);
             return got;
         },
         [&] { ReleaseMutex(m_mutex); }},
        {"the second of two objects by its signal",
         [&](HANDLE ready) {
             HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
             HANDLE both[2] = {other, m_event};
             SetEvent(ready);
             const DWORD got = WaitForMultipleObjects(2, both, FALSE, kPatienceMs);
             CloseHandle(other);
             return got == WAIT_OBJECT_0 + 1;
         },
         [&] { SetEvent(m_event); }},
        {"a message-aware wait by an object's signal",
         [&](HANDLE ready) {
             SetEvent(ready);
             return MsgWaitForMultipleObjects(1, &m_event, FALSE, kPatienceMs, QS_ALLINPUT) == WAIT_OBJECT_0;
         },
         [&] { SetEvent(m_event); }},
        {"a message-aware wait by a post to its queue",
         [&](HANDLE ready) {
             MSG msg;
             PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
             queueTid = GetCurrentThreadId();
             SetEvent(ready);
             return MsgWaitForMultipleObjects(1, &m_event, FALSE, kPatienceMs, QS_POSTMESSAGE) ==
                    WAIT_OBJECT_0 + 1;
         },
         [&] { PostThreadMessageW(queueTid, kPing, 0, 0); }},
        {"GetMessage by a post to its queue",
         [&](HANDLE ready) {
             MSG msg;
             PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
             queueTid = GetCurrentThreadId();
             SetEvent(ready);
             return GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message == kPing;
         },
         [&] { PostThreadMessageW(queueTid, kPing, 0, 0); }},
    };
    for (const WakeCase& c : cases)
        Run(c);
}

TEST_F(Wakes, AThreadWaitIsWokenByTheThreadsEnd) {
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(p), kPatienceMs); }, release,
        0, nullptr);
    ASSERT_NE(thread, nullptr);
    Run({"the thread's handle by its end",
         [&](HANDLE ready) {
             SetEvent(ready);
             return WaitForSingleObject(thread, kPatienceMs) == WAIT_OBJECT_0;
         },
         [&] { SetEvent(release); }});
    CloseHandle(thread);
    CloseHandle(release);
}

TEST_F(Wakes, ASenderIsWokenByTheReplyAndByTheWindowsEnd) {
    // The window lives on this thread; the sender sleeps until the reply, then until the window goes.
    testwin::Window window([](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == kPing) return 77;
        return std::nullopt;
    });
    std::atomic<bool> answered{false};
    Run({"a sender by the reply",
         [&](HANDLE ready) {
             SetEvent(ready);
             const bool ok = SendMessageW(window, kPing, 0, 0) == 77;
             answered = true;
             return ok;
         },
         [&] { ASSERT_TRUE(testwin::PumpUntil([&] { return answered.load(); }, kPatienceMs)); }});

    HWND hwnd = window;
    Run({"a sender by the destruction of a window that never answered",
         [&](HANDLE ready) {
             SetEvent(ready);
             DWORD_PTR answer = 1;
             // Fails as soon as the window goes, not at the end of the time-out.
             return !SendMessageTimeoutW(hwnd, kPing, 0, 0, SMTO_NORMAL, kPatienceMs, &answer) &&
                    GetLastError() == ERROR_INVALID_WINDOW_HANDLE;
         },
         [&] { DestroyWindow(hwnd); }});
}

} // namespace
