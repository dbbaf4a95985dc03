#pragma once
// What the configuration page tests share: the classic window over a simulated controller behind
// libTarnox and the stand-in web service, with the controller's profile reports counted.
#include <skinkit/message_filter.h>
#include <skinkit/offscreen_host.h>

#include <memory>

#include "TarnoxLibrary.h"
#include "TempDir.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/MainWnd.h"
#include "simcontroller/SimController.h"
#include "core/Global.h"
#include "main_window.h"
#include "report_watch.h"
#include "stand_in.h"
#include "test_window.h"

namespace config_test {

// The library that frees the device blocks the window receives, while a test runs.
inline device_test::TarnoxLibrary*& BlockLibrary() {
    static device_test::TarnoxLibrary* library = nullptr;
    return library;
}
inline void FreeThroughLibrary(void* block) {
    BlockLibrary()->Free(block);
}

struct ConnectedWindow {
    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    simcontroller::Testbed m_testbed;
    std::unique_ptr<simcontroller::SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    CMainWnd* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_device = nullptr;
    DeviceBlockReleaser m_previousReleaser = nullptr;
    ReportWatch m_reports;

    // Ends what the test set up, the window and the controller first.
    void CloseWindowAndController();
    // Closes the window and its device as the program's end does; the controller stays plugged in.
    void CloseWindow();
};

inline void ConnectedWindow::CloseWindow() {
    m_host.SetModalLoopHook(nullptr);
    if (m_hWnd && IsWindow(m_hWnd)) m_window->m_PaintManager.RemoveMessageFilter(&m_reports);
    if (m_device) m_library.Destroy(m_device);
    m_device = nullptr;
    CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
    testwin::Drain();
    mainwnd_test::DestroyAndDrain(m_hWnd);
    m_hWnd = nullptr;
    m_window = nullptr;
}

inline void ConnectedWindow::CloseWindowAndController() {
    CloseWindow();
    m_sim.reset();
    SetDeviceBlockReleaser(m_previousReleaser);
    BlockLibrary() = nullptr;
}

} // namespace config_test
