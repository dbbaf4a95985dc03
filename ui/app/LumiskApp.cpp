#include "app/LumiskApp.h"

#include "HttpSettings.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "app/DeviceBlocks.h"
#include "app/IMainWnd.h"
#include "core/Global.h"
#include "core/WorkerThreads.h"
#include "web/FileDownload.h"
#include "web/WebServiceAccessCenter.h"

PFN_CreateDeviceMgr CreateDeviceMgr = nullptr;
PFN_DestroyDeviceMgr DestroyDeviceMgr = nullptr;
PFN_DeletePointer_NewFromDeviceDll DeletePointer_NewFromDeviceDll = nullptr;
PFN_CreateWevrin CreateWevrin = nullptr;
PFN_DestroyWevrin DestroyWevrin = nullptr;

namespace {

HHOOK g_hKeyboardHook = nullptr;

template <class F> F BindOrdinal(HMODULE module, WORD ordinal) {
    FARPROC proc = module ? GetProcAddress(module, MAKEINTRESOURCEA(ordinal)) : nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

HMODULE LoadBesideProgram(const wchar_t* file) {
    const std::wstring path = CStaticPubFunc::GetExeDirectory() + file;
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) LogPrintfW(L"LoadLibraryW(%s) failed, error(%u)", path.c_str(), GetLastError());
    return module;
}

} // namespace

BEGIN_MESSAGE_MAP(CLumiskApp, CWinApp)
END_MESSAGE_MAP()

CLumiskApp::CLumiskApp() : CWinApp(nullptr) {
    CScopeLog trace("CLumiskApp::CLumiskApp");
}

BOOL CLumiskApp::InitInstance() {
    CScopeLog trace("CLumiskApp::InitInstance");
    CWinApp::InitInstance();
    // The threads of the web-service client start on demand; whenever they ran, they end on the
    // library's stop list: the firmware downloads first, then the request workers. A library loaded
    // again into the same process takes requests and transfers again.
    common_http::AbortTransfers(false);
    CWebServiceAccessCenter::Restart();
    RegisterWorkerStop("web-service request workers", [] { CWebServiceAccessCenter::Shutdown(); });
    RegisterWorkerStop("firmware downloads", [] { CFileDownload::JoinAll(); });

    g_hKeyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, AfxGetInstanceHandle(), 0);
    if (!g_hKeyboardHook) LogPrintfA("SetWindowsHookExW failed, error(%u)", GetLastError());

    m_hDeviceDll = LoadBesideProgram(L"libTarnox.so");
    CreateDeviceMgr = BindOrdinal<PFN_CreateDeviceMgr>(m_hDeviceDll, 1);
    DestroyDeviceMgr = BindOrdinal<PFN_DestroyDeviceMgr>(m_hDeviceDll, 2);
    DeletePointer_NewFromDeviceDll = BindOrdinal<PFN_DeletePointer_NewFromDeviceDll>(m_hDeviceDll, 3);
    SetDeviceBlockReleaser(DeletePointer_NewFromDeviceDll);
    if (!CreateDeviceMgr || !DestroyDeviceMgr || !DeletePointer_NewFromDeviceDll) {
        LogPrintfA("the device library or one of its entry points is missing");
        return FALSE;
    }

    m_hNetDll = LoadBesideProgram(L"libWevrin.so");
    CreateWevrin = BindOrdinal<PFN_CreateWevrin>(m_hNetDll, 1);
    DestroyWevrin = BindOrdinal<PFN_DestroyWevrin>(m_hNetDll, 2);
    if (!CreateWevrin || !DestroyWevrin) {
        LogPrintfA("the network library or one of its entry points is missing");
        return FALSE;
    }
    return TRUE;
}

int CLumiskApp::ExitInstance() {
    CScopeLog trace("CLumiskApp::ExitInstance");
    // No thread of this library may run once the libraries it calls, or this library, are gone; a
    // transfer under way is aborted rather than waited for, so that closing never waits on the network.
    common_http::AbortTransfers(true);
    StopAllWorkers();

    stGlobalParam* param = CGlobal::GetInstance()->GetGlobalParam();
    // A window left open would reach this library's code after the unload.
    if (param->hMainWnd && IsWindow(param->hMainWnd)) DestroyWindow(param->hMainWnd);
    param->hMainWnd = nullptr;
    param->pMainWnd = nullptr;
    ReleaseDisplayHost();

    if (param->pNet && DestroyWevrin) DestroyWevrin(param->pNet);
    if (param->pDevice && DestroyDeviceMgr) DestroyDeviceMgr(param->pDevice);

    CreateDeviceMgr = nullptr;
    DestroyDeviceMgr = nullptr;
    SetDeviceBlockReleaser(nullptr);
    DeletePointer_NewFromDeviceDll = nullptr;
    CreateWevrin = nullptr;
    DestroyWevrin = nullptr;
    if (m_hDeviceDll) {
        FreeLibrary(m_hDeviceDll);
        m_hDeviceDll = nullptr;
    }
    if (m_hNetDll) {
        FreeLibrary(m_hNetDll);
        m_hNetDll = nullptr;
    }
    if (g_hKeyboardHook) {
        UnhookWindowsHookEx(g_hKeyboardHook);
        g_hKeyboardHook = nullptr;
    }
    return CWinApp::ExitInstance();
}

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN) && lParam) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        IMainWnd* mainWnd = CGlobal::GetInstance()->GetGlobalParam()->pMainWnd;
        if (key->vkCode == VK_SNAPSHOT && mainWnd)
            SendMessageW(mainWnd->GetHWND(), WM_KEYDOWN, VK_SNAPSHOT, 0);
    }
    return CallNextHookEx(g_hKeyboardHook, nCode, wParam, lParam);
}
