// The modern main window joins the input monitor once initialised, moves its focus on the monitor's
// messages, and leaves the monitor (whose thread it started) when it is destroyed.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>

#include <skinkit/option.h>

#include <string>

#include "DeviceTypes.h"
#include "ProgramFolder.h"
#include "WindowMessages.h"
#include "core/Global.h"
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

// The window shown and in front, as the navigation wants it.
HWND OpenInFront(CMainWndModern& window, DuiLib::COffscreenHost& host) {
    const HWND hwnd = window.Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720);
    if (!hwnd) return nullptr;
    window.ShowWindow(true, true);
    SetForegroundWindow(hwnd);
    host.PumpUntilIdle();
    return hwnd;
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
    const HWND hwnd = OpenInFront(*window, host);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(monitor->IsRunning());

    DuiLib::CPaintManagerUI& pm = window->m_PaintManager;
    DuiLib::CControlUI* connect = pm.FindControl(L"btn_connect_device");
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(pm.GetFocus(), nullptr) << "the connect button waits disabled for a controller";
    // A controller is ready: the button answers and takes the focus.
    connect->SetEnabled(true);
    connect->SetFocus();
    DuiLib::CControlUI* start = pm.GetFocus();
    ASSERT_EQ(start, connect);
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

TEST(ModernWindowGamepad, TheShouldersStepThroughTheShownFunctionOptionsWithoutWrappingAround) {
    UseArchive(L"skin_Modern.dll");
    DuiLib::COffscreenHost host;
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    record.nDeviceType = DT_VORBO_SERIES;
    record.nDeviceSubType = VEXO_FENK;
    record.nBaseProfileSize = 280;
    record.nProtocolCode = 0x36;
    auto* window = new CMainWndModern();
    const HWND hwnd = OpenInFront(*window, host);
    ASSERT_NE(hwnd, nullptr);
    DuiLib::CPaintManagerUI& pm = window->m_PaintManager;
    // The connect click shows the controller's functions: configuration, macros, firmware, settings.
    pm.SendNotify(pm.FindControl(L"btn_connect_device"), L"click", 0, 0, false);
    host.PumpUntilIdle();
    auto selected = [&] {
        for (const wchar_t* name :
             {L"optionMainFunctionTest", L"optionMainFunctionConfig", L"optionMainFunctionLight",
              L"optionMainFunctionMacro", L"optionMainFunctionFirmware", L"optionMainFunctionSetting"})
            if (auto* option = dynamic_cast<DuiLib::COptionUI*>(pm.FindControl(name));
                option && option->IsSelected())
                return std::wstring(name);
        return std::wstring();
    };
    ASSERT_EQ(selected(), L"optionMainFunctionConfig");
    const struct {
        WPARAM shoulder;
        const wchar_t* selected;
    } presses[] = {
        {eiGamepadButton_LEFT_SHOULDER, L"optionMainFunctionConfig"}, // the first shown: no wrap-around
        {eiGamepadButton_RIGHT_SHOULDER, L"optionMainFunctionMacro"}, // the hidden lighting is skipped
        {eiGamepadButton_RIGHT_SHOULDER, L"optionMainFunctionFirmware"},
        {eiGamepadButton_RIGHT_SHOULDER, L"optionMainFunctionSetting"},
        {eiGamepadButton_RIGHT_SHOULDER, L"optionMainFunctionSetting"},
        {eiGamepadButton_LEFT_SHOULDER, L"optionMainFunctionFirmware"},
    };
    for (const auto& press : presses) {
        SendMessageW(hwnd, WM_GamepadButtonReleased, press.shoulder, 0);
        host.PumpUntilIdle();
        EXPECT_EQ(selected(), press.selected)
            << (press.shoulder == eiGamepadButton_LEFT_SHOULDER ? "LB" : "RB");
    }
    DestroyWindow(hwnd);
    host.PumpUntilIdle();
    record.nDeviceType = record.nDeviceSubType = record.nBaseProfileSize = record.nProtocolCode = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    StopAllWorkers();
}

} // namespace
