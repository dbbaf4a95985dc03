// A message round trip between two threads of the platform layer, with and without idle threads
// waiting elsewhere in the process, beside a plain condition-variable pair doing the same ping-pong.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <windows.h>

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kPong = WM_APP + 2;
constexpr UINT kStop = WM_APP + 3;

// Threads that wait and are never woken for the round trip: half in GetMessage on their own queue,
// half on an event of their own.
class IdleWaiters {
public:
    explicit IdleWaiters(int count) {
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0) {
                HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
                m_threads.emplace_back([this, ready] {
                    MSG msg;
                    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the queue exists before the post
                    {
                        std::lock_guard g(m_lock);
                        m_queues.push_back(GetCurrentThreadId());
                    }
                    SetEvent(ready);
                    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                    }
                });
                WaitForSingleObject(ready, INFINITE);
                CloseHandle(ready);
            } else {
                HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
                m_events.push_back(event);
                m_threads.emplace_back([event] { WaitForSingleObject(event, INFINITE); });
            }
        }
    }
    ~IdleWaiters() {
        for (DWORD tid : m_queues)
            PostThreadMessageW(tid, WM_QUIT, 0, 0);
        for (HANDLE event : m_events)
            SetEvent(event);
        for (auto& t : m_threads)
            t.join();
        for (HANDLE event : m_events)
            CloseHandle(event);
    }

private:
    std::mutex m_lock;
    std::vector<DWORD> m_queues;
    std::vector<HANDLE> m_events;
    std::vector<std::thread> m_threads;
};

// The other end of the ping-pong: answers every ping posted to it with a pong to the sender.
class Echo {
public:
    explicit Echo(DWORD replyTo) {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this, replyTo, ready] {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
            m_tid = GetCurrentThreadId();
            SetEvent(ready);
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                if (msg.message == kStop) break;
                if (msg.message == kPing) PostThreadMessageW(replyTo, kPong, msg.wParam, 0);
            }
        });
        WaitForSingleObject(ready, INFINITE);
        CloseHandle(ready);
    }
    ~Echo() {
        PostThreadMessageW(m_tid, kStop, 0, 0);
        m_thread.join();
    }
    DWORD Tid() const { return m_tid; }

private:
    DWORD m_tid = 0;
    std::thread m_thread;
};

void PostRoundTrip(benchmark::State& state, int idleCount) {
    IdleWaiters idle(idleCount);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    Echo echo(GetCurrentThreadId());
    WPARAM n = 0;
    for (auto _ : state) {
        PostThreadMessageW(echo.Tid(), kPing, ++n, 0);
        while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != kPong) {
        }
    }
}

// The plain pair: one mutex, one condition variable per direction.
void ConditionVariablePair(benchmark::State& state, int idleCount) {
    IdleWaiters idle(idleCount);
    std::mutex lock;
    std::condition_variable toEcho, toCaller;
    long ping = 0, pong = 0;
    bool stop = false;
    std::thread echo([&] {
        std::unique_lock l(lock);
        for (;;) {
            toEcho.wait(l, [&] { return stop || ping != pong; });
            if (stop) return;
            pong = ping;
            toCaller.notify_one();
        }
    });
    for (auto _ : state) {
        std::unique_lock l(lock);
        ++ping;
        toEcho.notify_one();
        toCaller.wait(l, [&] { return pong == ping; });
    }
    {
        std::lock_guard l(lock);
        stop = true;
    }
    toEcho.notify_one();
    echo.join();
}

const bool g_registered = [] {
    for (int idle : {0, 64}) {
        const std::string name = "win32/post_round_trip/idle_waiters:" + std::to_string(idle);
        benchmark::RegisterBenchmark(name.c_str(), PostRoundTrip, idle)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/baseline").c_str(), ConditionVariablePair, idle)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
