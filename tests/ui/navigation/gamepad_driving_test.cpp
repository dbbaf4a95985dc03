// A controller drives windows end to end: the monitor's thread polls a virtual controller and posts to
// the windows registered with it; a dialog registered while open and the modern window's navigation
// move their focus; a window that withdrew gets nothing more.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "WindowMessages.h"
#include "app/ModernNavigation.h"
#include "controls/FocusNavigator.h"
#include "controls/GamepadRegistration.h"
#include "controls/XinputMonitorCenter.h"
#include "core/WorkerThreads.h"
#include "kit_window.h"
#include "virtual_pad.h"

using namespace DuiLib;
using xinputtest::VirtualPad;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="300,100">
  <VerticalLayout name="root">
    <Button name="first" float="true" pos="10,10,60,30"/>
    <Button name="second" float="true" pos="100,10,150,30"/>
  </VerticalLayout>
</Window>)";

class PadWindow : public skintest::TestWindow {
public:
    using TestWindow::TestWindow;
    CPaintManagerUI& Pm() { return m_PaintManager; }
};

// Pumps this thread's messages until `done`; generous, since the machine is shared.
bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    MSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        while (!done() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

std::wstring FocusedName(CPaintManagerUI& pm) {
    CControlUI* c = pm.GetFocus();
    return c ? c->GetName().str() : L"(none)";
}

class GamepadDrivingTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        ASSERT_TRUE(pad.ok()) << SDL_GetError();
        ASSERT_NE(window.Make(), nullptr);
        ASSERT_NE(probe.Make(), nullptr);
        ASSERT_TRUE(host.PumpUntilIdle());
        SetForegroundWindow(window.GetHWND());
        window.Find(L"first")->SetFocus();
        probe.onCustom = [this](UINT msg, WPARAM wParam, LPARAM, BOOL&) -> LRESULT {
            if (msg == WM_GamepadButtonReleased) probeReleases.push_back(static_cast<int>(wParam));
            return 0;
        };
    }
    void TearDown() override { StopAllWorkers(); }

    // Presses and lets go of a button, and waits until the probe window has seen the release.
    void Click(WORD mask, int index) {
        probeReleases.clear();
        pad.Buttons(mask);
        ASSERT_TRUE(PumpUntil([&] { return pressedSeen; }));
        pad.Buttons(0);
        ASSERT_TRUE(PumpUntil([&] { return !probeReleases.empty(); }));
        EXPECT_EQ(probeReleases.front(), index);
        pressedSeen = false;
    }

    VirtualPad pad;
    skintest::Log log = skintest::NewLog();
    PadWindow window{kLayout, log, L"GamepadDrivenWnd"};
    skintest::TestWindow probe{kLayout, log, L"GamepadProbeWnd"};
    std::vector<int> probeReleases;
    bool pressedSeen = false;
};

TEST_F(GamepadDrivingTest, ADialogRegisteredWhileOpenFollowsTheDpadAndStopsAfterWithdrawing) {
    CFocusNavigator navigator(window.Pm(), CFocusNavigator::DialogClasses());
    int dialogMessages = 0;
    window.onCustom = [&](UINT msg, WPARAM wParam, LPARAM, BOOL&) -> LRESULT {
        if (msg == WM_GamepadButtonPressed) pressedSeen = true;
        if (RouteDialogGamepadMessage(navigator, msg, wParam)) ++dialogMessages;
        return 0;
    };
    {
        CGamepadRegistration whileOpen(window.GetHWND(), true);
        CGamepadRegistration probeLink(probe.GetHWND());
        Click(XINPUT_GAMEPAD_DPAD_RIGHT, eiGamepadButton_DPAD_RIGHT);
        EXPECT_EQ(FocusedName(window.Pm()), L"second");
        EXPECT_GE(dialogMessages, 2);
    }
    EXPECT_FALSE(
        CXinputMonitorCenter::GetInstance()->IsRunning()); // stopped by the registration that started it
    // Withdrawn: the probe (registered again on its own) still hears the controller, the dialog does not.
    const int before = dialogMessages;
    CGamepadRegistration probeLink(probe.GetHWND(), true);
    probe.onCustom = [this](UINT msg, WPARAM wParam, LPARAM, BOOL&) -> LRESULT {
        if (msg == WM_GamepadButtonPressed) pressedSeen = true;
        if (msg == WM_GamepadButtonReleased) probeReleases.push_back(static_cast<int>(wParam));
        return 0;
    };
    Click(XINPUT_GAMEPAD_DPAD_LEFT, eiGamepadButton_DPAD_LEFT);
    EXPECT_EQ(dialogMessages, before);
    EXPECT_EQ(FocusedName(window.Pm()), L"second");
}

TEST_F(GamepadDrivingTest, TheModernWindowsNavigationMovesTheFocusFromTheController) {
    CModernNavigation navigation(window.Pm());
    window.onCustom = [&](UINT msg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) -> LRESULT {
        if (msg == WM_GamepadButtonPressed) pressedSeen = true;
        RouteGamepadMessage(navigation, msg, wParam, lParam, bHandled);
        return 0;
    };
    CGamepadRegistration link(window.GetHWND(), true);
    CGamepadRegistration probeLink(probe.GetHWND());
    Click(XINPUT_GAMEPAD_DPAD_RIGHT, eiGamepadButton_DPAD_RIGHT);
    EXPECT_EQ(FocusedName(window.Pm()), L"second");
    Click(XINPUT_GAMEPAD_DPAD_LEFT, eiGamepadButton_DPAD_LEFT);
    EXPECT_EQ(FocusedName(window.Pm()), L"first");
}

} // namespace
