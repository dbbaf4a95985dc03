// The modern main window joins the input monitor once initialised, moves its focus on the monitor's
// messages, and leaves the monitor (whose thread it started) when it is destroyed.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>

#include "ProgramFolder.h"
#include "WindowMessages.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "controls/XinputMonitorCenter.h"
#include "core/WorkerThreads.h"
#include "keymap/ControlRegistry.h"
#include "win32/text.h"

namespace {

void UseArchive(const wchar_t* archive) {
    const std::wstring folder = platform::win32::Utf8ToWide(PROGRAM_DIR) + L"/";
    DuiLib::CPaintManagerUI::SetResourceType(2);
    DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
    ASSERT_TRUE(DuiLib::CPaintManagerUI::SetResourceZip(archive));
    RegisterCustomControls();
}

TEST(ClassicWindowGamepad, StartsTheMonitorWhenInitialisedAndStopsItWhenClosed) {
    UseArchive(L"skin.dll");
    DuiLib::COffscreenHost host;
    CXinputMonitorCenter* monitor = CXinputMonitorCenter::GetInstance();
    auto* window = new CMainWnd();
    HWND hwnd = window->Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720);
    ASSERT_NE(hwnd, nullptr);
    window->ShowWindow(true, true);
    host.PumpUntilIdle();
    EXPECT_TRUE(monitor->IsRunning());
    EXPECT_EQ(common_test::CountInLogs("call pCXinputMonitorCenter->Start(), launch thread..."), 1u);

    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    host.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(monitor->IsRunning());
    EXPECT_EQ(common_test::CountInLogs("call pCXinputMonitorCenter->Stop(), terminate thread..."), 1u);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

TEST(ModernWindowGamepad, RegistersAfterItsInitialisationFollowsTheDpadAndWithdrawsWhenDestroyed) {
    UseArchive(L"skin_Modern.dll");
    DuiLib::COffscreenHost host;
    CXinputMonitorCenter* monitor = CXinputMonitorCenter::GetInstance();
    EXPECT_FALSE(monitor->IsRunning());

    auto* window = new CMainWndModern();
    HWND hwnd = window->Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720);
    ASSERT_NE(hwnd, nullptr);
    window->ShowWindow(true, true);
    SetForegroundWindow(hwnd);
    host.PumpUntilIdle();
    EXPECT_TRUE(monitor->IsRunning());

    DuiLib::CPaintManagerUI& pm = window->m_PaintManager;
    DuiLib::CControlUI* start = pm.GetFocus();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetName().str(), L"btn_connect_device");
    // What the monitor posts for a D-pad release reaches the window's navigation.
    for (WPARAM button : {WPARAM(eiGamepadButton_DPAD_DOWN), WPARAM(eiGamepadButton_DPAD_RIGHT)})
        monitor->PostMessageToAll(WM_GamepadButtonReleased, button, 0);
    host.PumpUntilIdle();
    ASSERT_NE(pm.GetFocus(), nullptr);
    EXPECT_NE(pm.GetFocus(), start);

    DestroyWindow(hwnd);
    host.PumpUntilIdle();
    EXPECT_FALSE(monitor->IsRunning());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    StopAllWorkers();
}

} // namespace
