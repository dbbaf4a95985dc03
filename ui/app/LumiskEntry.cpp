// The library's two exports, bound by ordinal only: TesterWndCreate opens the main window of the
// installation's layout, TesterWndRun runs the message loop until the application quits.
#include <skinkit/font_warmup.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>
#include <skinkit/sdl_host.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "app/LumiskApp.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "app/MainWndShared.h"
#include "app/SkinSelection.h"
#include "app/UIResource.h"
#include "core/Global.h"
#include "web/WebServiceAccessCenter.h"

namespace {

CLumiskApp theApp;

std::unique_ptr<DuiLib::CHostUI> g_host;

// Real windows on the desktop; KORVANE_HOST=offscreen keeps them in memory (tests, headless runs).
bool EnsureDisplayHost() {
    if (DuiLib::CHostUI::Current()) return true;
    const char* choice = std::getenv("KORVANE_HOST");
    if (choice && std::strcmp(choice, "offscreen") == 0) {
        g_host = std::make_unique<DuiLib::COffscreenHost>();
        return true;
    }
    std::string error;
    g_host = DuiLib::CSdlHost::Create(&error);
    if (!g_host) LogPrintfA("no display: %s", error.c_str());
    return g_host != nullptr;
}

template <class Window> Window* CreateMainWindow(IMainWnd*& mainWnd) {
    auto* window = new Window();
    const unsigned destroyedBefore = main_wnd::DestroyedCount();
    if (!window->Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720)) {
        // A window that got as far as its creation message deleted the object from its final message.
        if (main_wnd::DestroyedCount() == destroyedBefore) delete window;
        return nullptr;
    }
    mainWnd = window;
    return window;
}

} // namespace

void ReleaseDisplayHost() {
    g_host.reset();
}

extern "C" stGlobalParam* TesterWndCreate(HINSTANCE hInstance, HWND hWnd) {
    CScopeLog trace("TesterWndCreate");
    // The requests the window queues while it starts wait for its first paint (or its failure).
    struct HeldRequests {
        HeldRequests() { CWebServiceAccessCenter::Hold(); }
        ~HeldRequests() { CWebServiceAccessCenter::Release(); }
    } held;
    LogPrintfA("hWnd(0x%08X)", hWnd);
    if (FAILED(CoInitialize(nullptr))) return nullptr;

    InitUIResource();
    DuiLib::CPaintManagerUI::SetInstance(hInstance);
    DuiLib::CPaintManagerUI::SetResourceDll(AfxGetInstanceHandle());

    const int nUIType = ReadUIType(CStaticPubFunc::GetExeDirectory());
    if (nUIType != 0 && nUIType != 1) return nullptr;
    if (!EnsureDisplayHost()) return nullptr;
    // The fonts load while the skin is built: the first paint needs them.
    skinkit::StartFontWarmUp();

    IMainWnd* mainWnd = nullptr;
    DuiLib::WindowImplBase* window = nullptr;
    if (nUIType == 0)
        window = CreateMainWindow<CMainWnd>(mainWnd);
    else
        window = CreateMainWindow<CMainWndModern>(mainWnd);
    if (!window) {
        // The launcher reports a null result; a record with no window would leave it waiting.
        LogPrintfA("the main window cannot be created");
        return nullptr;
    }

    stGlobalParam* param = CGlobal::GetInstance()->GetGlobalParam();
    param->hLauncherInstance = hInstance;
    param->hLauncherWnd = hWnd;
    param->hMainWnd = window->GetHWND();
    param->pMainWnd = mainWnd;

    window->CenterWindow();
    window->ShowWindow(true, true);
    SetForegroundWindow(param->hMainWnd);
    // The window is on the screen before the managers start: they open the USB bus and start threads,
    // and nothing of the first paint needs them (a controller already plugged in is reported to the
    // window once the device manager has found it, as one plugged in later is).
    UpdateWindow(param->hMainWnd);
    param->pDevice = CreateDeviceMgr(param->hMainWnd);
    param->pNet = CreateWevrin(param->hMainWnd);
    PostMessageW(param->hMainWnd, WM_RESTORE_WND, 0, 0);
    return param;
}

extern "C" void TesterWndRun() {
    CScopeLog trace("TesterWndRun");
    DuiLib::CPaintManagerUI::MessageLoop();
    // A close taken by a dialog's loop leaves one quit for this loop and the launcher's together: with
    // the window gone, the launcher's loop ends too.
    if (!IsWindow(CGlobal::GetInstance()->GetGlobalParam()->hMainWnd)) PostQuitMessage(0);
}

PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, TesterWndCreate), PLATFORM_ORDINAL(2, TesterWndRun));
