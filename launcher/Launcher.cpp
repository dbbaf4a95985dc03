#include "Launcher.h"

#include <clocale>
#include <string>

#include "CrashReport.h"
#include "DeleteLogFileCenter.h"
#include "LauncherBox.h"
#include "LauncherNames.h"
#include "Log.h"
#include "Lumisk.h"
#include "SelfUpdate.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"

namespace {

int g_nSkinIndex = 0;
std::wstring g_strCrashRptUrl;
HINSTANCE g_hInstance = nullptr;
HANDLE g_hMutex = nullptr;
HWND g_hWnd = nullptr;
HMODULE g_hUIModule = nullptr;
PFN_TesterWndCreate g_pfnTesterWndCreate = nullptr;
PFN_TesterWndRun g_pfnTesterWndRun = nullptr;
stGlobalParam* g_pGlobalParam = nullptr;
int g_nExitStatus = launcher::kExitOk;

const wchar_t kBrokenInstallText[] = L"文件损坏,或程序不完整。请重新安装!";
const wchar_t kNoMainWindowText[] =
    L"The user interface could not start: no main window was created. See the Log folder beside the program.";

void ForgetUiLibrary() {
    g_pfnTesterWndCreate = nullptr;
    g_pfnTesterWndRun = nullptr;
    if (g_hUIModule) {
        FreeLibrary(g_hUIModule);
        g_hUIModule = nullptr;
    }
}

// Ends the start-up from inside WM_INIT_WND: the box, then the launcher's own loop ends at once.
void FailStart(const wchar_t* text, int status) {
    ForgetUiLibrary();
    g_nExitStatus = status;
    launcher::LauncherMessageBox(text, L"Veltrano", MB_OK | MB_ICONERROR);
    PostQuitMessage(0);
}

void OnInitWnd(HWND hWnd) {
    LogPrintfW(L"%s %d, WM_INIT_WND", L"WndProc", __LINE__);
    const std::wstring path = CStaticPubFunc::GetExeDirectory() + L"libLumisk.so";
    g_hUIModule = LoadLibraryW(path.c_str());
    if (!g_hUIModule)
        LogPrintfW(L"LoadLibrary %s fail, error %d", path.c_str(), static_cast<int>(GetLastError()));
    if (g_hUIModule) {
        g_pfnTesterWndCreate =
            reinterpret_cast<PFN_TesterWndCreate>(GetProcAddress(g_hUIModule, MAKEINTRESOURCEA(1)));
        g_pfnTesterWndRun =
            reinterpret_cast<PFN_TesterWndRun>(GetProcAddress(g_hUIModule, MAKEINTRESOURCEA(2)));
    }
    LogPrintfW(L"%s %d", L"WndProc", __LINE__);
    if (!g_pfnTesterWndCreate || !g_pfnTesterWndRun) {
        LogPrintfW(L"%s %d", L"WndProc", __LINE__);
        FailStart(kBrokenInstallText, launcher::kExitUiLibraryBroken);
        return;
    }
    LogPrintfW(L"%s %d", L"WndProc", __LINE__);
    g_pGlobalParam = g_pfnTesterWndCreate(g_hInstance, hWnd);
    if (!g_pGlobalParam) {
        // Nothing would ever post a quit: no main window exists.
        LogPrintfW(L"TesterWndCreate returned no record");
        FailStart(kNoMainWindowText, launcher::kExitNoMainWindow);
    }
}

void Shutdown() {
    ForgetUiLibrary();
    // The single-instance lock is not let go here: it is held until the process has ended (the
    // system releases it then), so that no second copy can start while this one is still ending.
    launcher::ShutDownCrashReporting();
    CDeleteLogFileCenter::GetInstance()->Shutdown();
}

} // namespace

ATOM MyRegisterClass(HINSTANCE hInstance) {
    CScopeLog trace("MyRegisterClass");
    const std::wstring className = launcher::WindowClassName(launcher::ReadEditionIndex());
    WNDCLASSEXW wcex{};
    wcex.cbSize = sizeof wcex;
    wcex.style = CS_HREDRAW | CS_VREDRAW;
    wcex.lpfnWndProc = WndProc;
    wcex.hInstance = hInstance;
    wcex.lpszClassName = className.c_str();
    return RegisterClassExW(&wcex);
}

BOOL InitInstance(HINSTANCE hInstance) {
    CScopeLog trace("InitInstance");
    const int index = launcher::ReadEditionIndex();
    const std::wstring className = launcher::WindowClassName(index);
    const std::wstring title = launcher::WindowTitle(index);
    g_hWnd = CreateWindowExW(0, className.c_str(), title.c_str(), WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             hInstance, nullptr);
    if (!g_hWnd) return FALSE;
    // Another copy of the same user may only ask this one to come to the front.
    ChangeWindowMessageFilterEx(g_hWnd, WM_RESTORE_WND, MSGFLT_ALLOW, nullptr);
    SendMessageW(g_hWnd, WM_INIT_WND, 0, 0);
    return TRUE;
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INIT_WND:
        OnInitWnd(hWnd);
        return 0;
    case WM_RESTORE_WND:
        LogPrintfW(L"%s %d, WM_RESTORE_WND", L"WndProc", __LINE__);
        if (g_pGlobalParam) PostMessageW(g_pGlobalParam->hMainWnd, WM_RESTORE_WND, 0, 0);
        return 0;
    case WM_DESTROY:
    case WM_QUIT:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hWnd, message, wParam, lParam);
    }
}

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
    CScopeLog trace("wWinMain");
    setlocale(LC_ALL, "");
    LogPrintfA("hInstance(%d)", static_cast<int>(reinterpret_cast<intptr_t>(hInstance)));
    LogPrintfW(L"hInstance(%d), lpCmdLine(%s)", static_cast<int>(reinterpret_cast<intptr_t>(hInstance)),
               lpCmdLine ? lpCmdLine : L"");
    LogPrintfA("主线程 - 界面线程");
    LogPrintfW(L"主线程 - 界面线程");
    LogPrintfW(L"Main Thread - UI Thread");

    g_nSkinIndex = launcher::ReadEditionIndex();
    g_strCrashRptUrl = launcher::CrashReportEndpoint(g_nSkinIndex);
    launcher::SetUpCrashReporting(g_strCrashRptUrl);
    g_hInstance = hInstance;

    switch (launcher::SelfUpdate()) {
    case launcher::SelfUpdateResult::Installed:
        LogPrintfA("SelfUpdate return true");
        launcher::ShutDownCrashReporting();
        return launcher::kExitOk;
    case launcher::SelfUpdateResult::Failed:
        LogPrintfA("SelfUpdate failed");
        launcher::ShutDownCrashReporting();
        return launcher::kExitUpdateFailed;
    case launcher::SelfUpdateResult::NormalStart:
        break;
    }

    g_hMutex = CreateMutexW(nullptr, FALSE, launcher::MutexName(g_nSkinIndex).c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        const std::wstring className = launcher::WindowClassName(g_nSkinIndex);
        const std::wstring title = launcher::WindowTitle(g_nSkinIndex);
        if (HWND first = FindWindowExW(HWND_MESSAGE, nullptr, className.c_str(), title.c_str()))
            PostMessageW(first, WM_RESTORE_WND, 0, 0);
        if (g_hMutex) CloseHandle(g_hMutex);
        g_hMutex = nullptr;
        LogPrintfA("ERROR_ALREADY_EXISTS");
        launcher::ShutDownCrashReporting();
        return launcher::kExitOk;
    }

    LogPrintfA("call pCDeleteLogFileCenter->Start(), launch thread...");
    CDeleteLogFileCenter::GetInstance()->Start();

    MyRegisterClass(hInstance);
    if (!InitInstance(hInstance)) {
        LogPrintfA("InitInstance return false");
        launcher::LauncherMessageBox(L"The program's hidden window could not be created.", L"Veltrano",
                                     MB_OK | MB_ICONERROR);
        Shutdown();
        return launcher::kExitNoHiddenWindow;
    }

    if (g_pfnTesterWndCreate && g_pfnTesterWndRun) {
        LogPrintfA("TesterWndRun Before");
        g_pfnTesterWndRun();
        LogPrintfA("TesterWndRun After");
    }

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    Shutdown();
    return g_nExitStatus;
}
