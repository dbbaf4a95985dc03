// The input monitor's polls: press, release, repeat and hold timings, sticks, triggers, two controllers
// at once, window registration and the thread's stop before unload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "WindowMessages.h"
#include "controls/XinputMonitorCenter.h"
#include "core/WorkerThreads.h"
#include "virtual_pad.h"
#include "win32/misc.h"

using xinputtest::VirtualPad;

namespace {

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Posted& p) {
    return os << std::hex << "0x" << p.message << std::dec << "(" << intptr_t(p.wParam) << ", " << p.lParam
              << ")";
}

Posted Pressed(int i) {
    return {WM_GamepadButtonPressed, WPARAM(i), 0};
}
Posted Released(int i) {
    return {WM_GamepadButtonReleased, WPARAM(i), 0};
}
Posted Held(int i) {
    return {WM_GamepadButtonPressedHold, WPARAM(i), 0};
}

HWND CreateReceiver() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"XinputMonitorReceiver";
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, L"XinputMonitorReceiver", L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           nullptr, nullptr);
}

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::test::SetTickSource([this] { return now; });
        window = CreateReceiver();
        ASSERT_NE(window, nullptr);
        monitor.AddWindow(window);
    }
    void TearDown() override {
        DestroyWindow(window);
        platform::test::SetTickSource(nullptr);
    }

    // Everything posted so far to `hwnd`; with `buttonsOnly` the stick messages are left out.
    std::vector<Posted> Drain(bool buttonsOnly = true, HWND hwnd = nullptr) {
        std::vector<Posted> out;
        MSG msg;
        while (PeekMessageW(&msg, hwnd ? hwnd : window, WM_GamepadButtonPressed, WM_GamepadThumbRightMoved,
                            PM_REMOVE)) {
            const bool stick =
                msg.message == WM_GamepadThumbLeftMoved || msg.message == WM_GamepadThumbRightMoved;
            if (!buttonsOnly || !stick) out.push_back({msg.message, msg.wParam, msg.lParam});
        }
        return out;
    }
    // One poll at `at` ms.
    void PollAt(ULONGLONG at) {
        now = at;
        monitor.MonitorXinput();
    }

    ULONGLONG now = 1000000;
    CXinputMonitorCenter monitor;
    HWND window = nullptr;
};

TEST_F(MonitorTest, NothingIsPostedWithoutAController) {
    for (int i = 0; i < 10; ++i)
        PollAt(now + 100);
    EXPECT_TRUE(Drain(false).empty());
}

TEST_F(MonitorTest, APressOverTwoPollsPostsOnePressAndOneReleaseAndAPressBetweenPollsNothing) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    PollAt(now);
    pad.Buttons(XINPUT_GAMEPAD_A);
    pad.Buttons(0); // down and up between two polls
    PollAt(now + 100);
    EXPECT_TRUE(Drain().empty());

    pad.Buttons(XINPUT_GAMEPAD_A);
    PollAt(now + 100);
    PollAt(now + 100);
    PollAt(now + 3000); // plain buttons neither repeat nor hold
    pad.Buttons(0);
    PollAt(now + 100);
    PollAt(now + 100);
    EXPECT_EQ(Drain(), (std::vector<Posted>{Pressed(10), Released(10)}));
}

TEST_F(MonitorTest, EveryInputPostsItsOwnIndex) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    const struct {
        WORD mask;
        int index;
    } cases[] = {{XINPUT_GAMEPAD_DPAD_UP, 0},
                 {XINPUT_GAMEPAD_DPAD_DOWN, 1},
                 {XINPUT_GAMEPAD_DPAD_LEFT, 2},
                 {XINPUT_GAMEPAD_DPAD_RIGHT, 3},
                 {XINPUT_GAMEPAD_START, 4},
                 {XINPUT_GAMEPAD_BACK, 5},
                 {XINPUT_GAMEPAD_LEFT_THUMB, 6},
                 {XINPUT_GAMEPAD_RIGHT_THUMB, 7},
                 {XINPUT_GAMEPAD_LEFT_SHOULDER, 8},
                 {XINPUT_GAMEPAD_RIGHT_SHOULDER, 9},
                 {XINPUT_GAMEPAD_A, 10},
                 {XINPUT_GAMEPAD_B, 11},
                 {XINPUT_GAMEPAD_X, 12},
                 {XINPUT_GAMEPAD_Y, 13}};
    for (const auto& c : cases) {
        pad.Buttons(c.mask);
        PollAt(now + 100);
        pad.Buttons(0);
        PollAt(now + 100);
        EXPECT_EQ(Drain(), (std::vector<Posted>{Pressed(c.index), Released(c.index)})) << c.index;
    }
}

TEST_F(MonitorTest, TriggersPressAtAnyNonZeroValue) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    PollAt(now);
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    PollAt(now + 100);
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    PollAt(now + 3000);
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    PollAt(now + 100);
    EXPECT_EQ(Drain(), (std::vector<Posted>{Pressed(14), Pressed(15), Released(14), Released(15)}));
}

// A held button polled every 100 ms from t = 0 and let go at `releaseAt`: what it posts, and when.
struct HoldCase {
    const char* name;
    WORD mask;
    int index;
    ULONGLONG releaseAt;
    std::vector<std::pair<ULONGLONG, Posted>> expected;
};

TEST_F(MonitorTest, HeldButtonsRepeatAndHoldOnTheirOwnTimings) {
    const ULONGLONG t0 = now;
    // D-pad: the first repeat once more than 500 ms have passed, then whenever more than 200 ms have.
    // B and Y: repeats from the press on at more than 200 ms. All three: a hold every more than 500 ms.
    const HoldCase cases[] = {
        {"dpad down",
         XINPUT_GAMEPAD_DPAD_DOWN,
         1,
         2100,
         {{0, Pressed(1)},
          {600, Released(1)},
          {600, Held(1)},
          {900, Released(1)},
          {1200, Released(1)},
          {1200, Held(1)},
          {1500, Released(1)},
          {1800, Released(1)},
          {1800, Held(1)},
          {2100, Released(1)}}},
        {"B",
         XINPUT_GAMEPAD_B,
         11,
         1000,
         {{0, Pressed(11)},
          {300, Released(11)},
          {600, Released(11)},
          {600, Held(11)},
          {900, Released(11)},
          {1000, Released(11)}}},
        {"Y", XINPUT_GAMEPAD_Y, 13, 400, {{0, Pressed(13)}, {300, Released(13)}, {400, Released(13)}}},
        {"start", XINPUT_GAMEPAD_START, 4, 2000, {{0, Pressed(4)}, {2000, Released(4)}}},
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    ULONGLONG base = t0;
    for (const auto& c : cases) {
        std::vector<std::pair<ULONGLONG, Posted>> seen;
        for (ULONGLONG t = 0; t <= c.releaseAt; t += 100) {
            pad.Buttons(t < c.releaseAt ? c.mask : 0);
            PollAt(base + t);
            for (const Posted& p : Drain())
                seen.emplace_back(t, p);
        }
        EXPECT_EQ(seen, c.expected) << c.name;
        base += c.releaseAt + 10000;
    }
}

TEST_F(MonitorTest, RepeatTimingsSurviveTheTickCounterWrap) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    const ULONGLONG start = 0x1FFFFFF00ULL; // 256 ms before the 32-bit counter wraps
    pad.Buttons(XINPUT_GAMEPAD_DPAD_LEFT);
    PollAt(start);
    PollAt(start + 500); // not more than 500 ms yet
    EXPECT_EQ(Drain(), (std::vector<Posted>{Pressed(2)}));
    PollAt(start + 501);
    EXPECT_EQ(Drain(), (std::vector<Posted>{Released(2), Held(2)}));
}

TEST_F(MonitorTest, SticksPostTheStoredPairOnAMoveAndRepeatEveryFifthUnchangedPoll) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 1000);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 2000); // XInput's y grows upwards: -2000
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, -300);
    std::vector<std::vector<Posted>> perPoll;
    for (int i = 0; i < 6; ++i) {
        PollAt(now + 100);
        perPoll.push_back(Drain(false));
    }
    const Posted leftAtRest{WM_GamepadThumbLeftMoved, 0, 0}, rightAtRest{WM_GamepadThumbRightMoved, 0, 0};
    const Posted leftMoved{WM_GamepadThumbLeftMoved, 1000, -2000};
    const Posted rightMoved{WM_GamepadThumbRightMoved, static_cast<WPARAM>(intptr_t(-300)), 0};
    const std::vector<std::vector<Posted>> expected = {
        {leftAtRest, rightAtRest}, {}, {}, {}, {}, {leftMoved, rightMoved},
    };
    EXPECT_EQ(perPoll, expected);
}

TEST_F(MonitorTest, TwoControllersKeepTheirPressesApart) {
    VirtualPad first, second;
    ASSERT_TRUE(first.ok() && second.ok()) << SDL_GetError();
    first.Buttons(XINPUT_GAMEPAD_A);
    second.Buttons(XINPUT_GAMEPAD_DPAD_UP);
    for (int i = 0; i < 3; ++i)
        PollAt(now + 100);
    EXPECT_EQ(Drain(), (std::vector<Posted>{Pressed(10), Pressed(0)}));

    second.Buttons(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_UP); // A now held on both
    PollAt(now + 100);
    first.Buttons(0);
    PollAt(now + 100);
    PollAt(now + 100);
    EXPECT_EQ(Drain(), (std::vector<Posted>{Pressed(10), Released(10)}));
}

TEST_F(MonitorTest, AControllerThatWentAwayLeavesNoReleaseForTheNextOneInItsSlot) {
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->ok()) << SDL_GetError();
    pad->Buttons(XINPUT_GAMEPAD_A);
    PollAt(now + 100);
    pad.reset();
    PollAt(now + 100);
    VirtualPad next;
    ASSERT_TRUE(next.ok());
    PollAt(now + 100);
    next.Buttons(XINPUT_GAMEPAD_A);
    PollAt(now + 100);
    EXPECT_EQ(Drain(), (std::vector<Posted>{Pressed(10), Pressed(10)}));
}

TEST_F(MonitorTest, WindowsAreRegisteredOnceInOrderAndRemovedByHandle) {
    HWND other = CreateReceiver();
    monitor.AddWindow(window); // already there
    monitor.AddWindow(nullptr);
    monitor.AddWindow(other);
    monitor.RemoveWindow(reinterpret_cast<HWND>(intptr_t(0x1234))); // never registered
    monitor.PostMessageToAll(WM_GamepadButtonPressed, 3, 0);
    EXPECT_EQ(Drain(true, window), (std::vector<Posted>{Pressed(3)}));
    EXPECT_EQ(Drain(true, other), (std::vector<Posted>{Pressed(3)}));

    monitor.RemoveWindow(window);
    monitor.PostMessageToAll(WM_GamepadButtonReleased, 3, 0);
    EXPECT_TRUE(Drain(true, window).empty());
    EXPECT_EQ(Drain(true, other), (std::vector<Posted>{Released(3)}));

    DestroyWindow(other); // a window that is gone is still posted to, without harm
    monitor.PostMessageToAll(WM_GamepadButtonReleased, 3, 0);
    DestroyWindow(window);
}

TEST(MonitorInstance, IsOneObjectForTheProcess) {
    EXPECT_EQ(CXinputMonitorCenter::GetInstance(), CXinputMonitorCenter::GetInstance());
    EXPECT_NE(CXinputMonitorCenter::GetInstance(), nullptr);
}

TEST(MonitorThread, PostsFromItsThreadAndIsStoppedWithTheLibrarysWorkers) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    HWND window = CreateReceiver();
    CXinputMonitorCenter monitor;
    monitor.AddWindow(window);
    ASSERT_TRUE(monitor.StartMonitoring());
    pad.Buttons(XINPUT_GAMEPAD_X);

    // The thread's own polls deliver the press; the wait is generous because the machine is shared.
    bool seen = false;
    const DWORD deadline = GetTickCount() + 30000;
    while (!seen && GetTickCount() < deadline) {
        MSG msg;
        if (PeekMessageW(&msg, window, WM_GamepadButtonPressed, WM_GamepadButtonPressed, PM_REMOVE))
            seen = msg.wParam == eiGamepadButton_X;
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(monitor.IsRunning());
    StopAllWorkers();
    EXPECT_FALSE(monitor.IsRunning());
    EXPECT_EQ(common_test::CountInLogs("Xinput monitor thread"), 1u);
    DestroyWindow(window);
}

} // namespace
