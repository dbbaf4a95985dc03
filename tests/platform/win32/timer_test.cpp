// Window timers on a manual tick source.
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include <windows.h>

#include "test_window.h"

namespace {

using testwin::Window;

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override {
        platform::test::SetTickSource([this] { return now.load(); });
    }
    void TearDown() override { platform::test::SetTickSource(nullptr); }
    void Advance(ULONGLONG ms) { now += ms; }

    // Ids of the WM_TIMER messages retrievable now, each dispatched.
    static std::vector<UINT_PTR> Ticks(HWND hwnd) {
        std::vector<UINT_PTR> ids;
        MSG msg;
        while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER) ids.push_back(msg.wParam);
            DispatchMessageW(&msg);
        }
        return ids;
    }

    std::atomic<ULONGLONG> now{5000000};
};

TEST_F(ManualClock, SequencesOfSetKillAndTimePassing) {
    struct Step {
        enum Kind { Set, Kill, Advance, Expect } kind;
        UINT_PTR id = 0;
        UINT ms = 0;
        std::vector<UINT_PTR> ticks = {};
    };
    using S = Step;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one tick per period",
         {{S::Set, 1, 100},
          {S::Advance, 0, 99},
          {S::Expect},
          {S::Advance, 0, 1},
          {S::Expect, 0, 0, {1}},
          {S::Advance, 0, 100},
          {S::Expect, 0, 0, {1}}}},
        {"no backlog after a long pause",
         {{S::Set, 1, 100},
          {S::Advance, 0, 1000},
          {S::Expect, 0, 0, {1}},
          {S::Advance, 0, 99},
          {S::Expect},
          {S::Advance, 0, 1},
          {S::Expect, 0, 0, {1}}}},
        {"a second SetTimer restarts it",
         {{S::Set, 1, 100},
          {S::Advance, 0, 80},
          {S::Set, 1, 100},
          {S::Advance, 0, 30},
          {S::Expect},
          {S::Advance, 0, 70},
          {S::Expect, 0, 0, {1}}}},
        {"a second SetTimer takes the new period",
         {{S::Set, 1, 100},
          {S::Set, 1, 300},
          {S::Advance, 0, 299},
          {S::Expect},
          {S::Advance, 0, 1},
          {S::Expect, 0, 0, {1}}}},
        {"KillTimer stops it",
         {{S::Set, 1, 100},
          {S::Advance, 0, 100},
          {S::Expect, 0, 0, {1}},
          {S::Kill, 1},
          {S::Advance, 0, 500},
          {S::Expect}}},
        {"the earlier deadline first, one tick each",
         {{S::Set, 40000, 600},
          {S::Set, 40001, 100},
          {S::Advance, 0, 700},
          {S::Expect, 0, 0, {40001, 40000}},
          {S::Advance, 0, 100},
          {S::Expect, 0, 0, {40001}}}},
        {"periods below 10 ms count as 10",
         {{S::Set, 1, 1}, {S::Advance, 0, 9}, {S::Expect}, {S::Advance, 0, 1}, {S::Expect, 0, 0, {1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(i);
            switch (s.kind) {
            case Step::Set:
                EXPECT_EQ(SetTimer(w, s.id, s.ms, nullptr), s.id);
                break;
            case Step::Kill:
                EXPECT_TRUE(KillTimer(w, s.id));
                break;
            case Step::Advance:
                Advance(s.ms);
                break;
            case Step::Expect:
                EXPECT_EQ(Ticks(w), s.ticks);
                break;
            }
        }
    }
}

TEST_F(ManualClock, KillTimerDropsATickNotYetRetrieved) {
    Window w;
    SetTimer(w, 40002, 100, nullptr);
    Advance(100);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, w, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_TRUE(KillTimer(w, 40002));
    EXPECT_FALSE(PeekMessageW(&msg, w, 0, 0, PM_REMOVE));
    EXPECT_FALSE(KillTimer(w, 40002));
}

TEST_F(ManualClock, TimerComesAfterPostsAndPaint) {
    Window w(nullptr, nullptr, WS_POPUP | WS_VISIBLE);
    SetTimer(w, 7, 100, nullptr);
    Advance(200);
    PostMessageW(w, WM_APP, 0, 0);
    InvalidateRect(w, nullptr, TRUE);
    std::vector<UINT> order;
    MSG msg;
    while (PeekMessageW(&msg, w, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_PAINT, WM_TIMER}));
}

TEST_F(ManualClock, DestructionRemovesTimersAndOnlyTheOwnerMaySetThem) {
    auto w = std::make_unique<Window>();
    HWND hwnd = *w;
    SetTimer(hwnd, 1, 100, nullptr);
    std::thread([hwnd] {
        EXPECT_EQ(SetTimer(hwnd, 2, 100, nullptr), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }).join();
    w.reset();
    Advance(1000);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(SetTimer(hwnd, 1, 100, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

std::vector<std::pair<HWND, UINT_PTR>> g_procCalls;
void CALLBACK RecordTimer(HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
    if (msg == WM_TIMER) g_procCalls.emplace_back(hwnd, id);
}

TEST_F(ManualClock, ATimerProcedureIsCalledByDispatchInsteadOfTheWindow) {
    g_procCalls.clear();
    int windowTicks = 0;
    Window w([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_TIMER) ++windowTicks;
        return std::nullopt;
    });
    SetTimer(w, 5, 100, RecordTimer);
    Advance(100);
    Ticks(w);
    EXPECT_EQ(g_procCalls, (std::vector<std::pair<HWND, UINT_PTR>>{{w.hwnd(), 5}}));
    EXPECT_EQ(windowTicks, 0);
    // An lParam that is not the timer's own procedure is never called.
    MSG forged{w, WM_TIMER, 5, reinterpret_cast<LPARAM>(&RecordTimer) + 1, 0, {}};
    DispatchMessageW(&forged);
    EXPECT_EQ(g_procCalls.size(), 1u);
    EXPECT_EQ(windowTicks, 1);
}

// The owner blocks in GetMessageW; the clock moves on another thread. Each tick arrives on the owner.
TEST_F(ManualClock, TicksReachAWaitingOwnerThreadRepeatedly) {
    std::promise<HWND> created;
    std::atomic<int> ticks{0};
    std::atomic<bool> wrongThread{false};
    std::thread owner([&] {
        const DWORD self = GetCurrentThreadId();
        Window w([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg != WM_TIMER) return std::nullopt;
            if (GetCurrentThreadId() != self) wrongThread = true;
            if (++ticks == 3) PostQuitMessage(0);
            return 0;
        });
        SetTimer(w, 40001, 1000, nullptr);
        created.set_value(w);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
    });
    created.get_future().wait();
    for (int i = 1; i <= 3; ++i) {
        Advance(1000);
        platform::test::WakeMessageWaits();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (ticks.load() < i && std::chrono::steady_clock::now() < end)
            Sleep(1);
        ASSERT_EQ(ticks.load(), i);
    }
    owner.join();
    EXPECT_FALSE(wrongThread.load());
}

} // namespace
