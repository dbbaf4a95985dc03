#include "app/MainWndShared.h"

#include <cwchar>
#include <vector>

#include "IDevice.h"
#include "Ini.h"
#include "Log.h"
#include "MsgName.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "app/LanguageSetup.h"
#include "app/UpdateDlg.h"
#include "pages/CalibrationPages.h"
#include "app/WebServiceSteps.h"
#include "core/ControlLookup.h"
#include "core/Global.h"

namespace main_wnd {
namespace {
unsigned g_destroyed = 0;
thread_local int t_handlingDepth = 0;
thread_local std::vector<std::function<void()>> t_deletions;
} // namespace

CHandlingScope::CHandlingScope() {
    ++t_handlingDepth;
}

CHandlingScope::~CHandlingScope() {
    if (--t_handlingDepth > 0) return;
    // A deletion may handle messages of its own (and so add to the list).
    while (!t_deletions.empty()) {
        std::function<void()> deletion = std::move(t_deletions.back());
        t_deletions.pop_back();
        deletion();
    }
}

void DeleteAfterHandling(std::function<void()> deleteWindow) {
    if (t_handlingDepth > 0)
        t_deletions.push_back(std::move(deleteWindow));
    else
        deleteWindow();
}

void NoteDestroyed() {
    ++g_destroyed;
}

unsigned DestroyedCount() {
    return g_destroyed;
}

void SetUpLanguage(DuiLib::WindowImplBase& window) {
    const int nLanguage = ChooseLanguage();
    DuiLib::CResourceManager::GetInstance()->SetTextQueryInterface(&window);
    if (!ApplyLanguage(nLanguage)) LogPrintfA("language(%d) has no texts", nLanguage);
}

void SetTitle(HWND hWnd) {
    const DuiLib::CDuiString title = DuiLib::CResourceManager::GetInstance()->GetText(L"DariVozodazad_text");
    SetWindowTextW(hWnd, title.GetData());
}

void Quit(DuiLib::WindowImplBase& window) {
    CScopeLog trace("main_wnd::Quit");
    window.Close(1);
    PostMessageW(CGlobal::GetInstance()->GetGlobalParam()->hLauncherWnd, WM_QUIT, 0, 0);
}

DuiLib::CDuiString ToolTipText(DuiLib::CControlUI* control, LPCTSTR elementName) {
    if (!control || !elementName || wcscmp(elementName, L"tooltip_msg") != 0) return DuiLib::CDuiString();
    return control->GetToolTip();
}

LRESULT OnSysCommand(DuiLib::WindowImplBase& window, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = TRUE;
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        Quit(window);
        return 0;
    }
    return DefWindowProcW(window.GetHWND(), WM_SYSCOMMAND, wParam, lParam);
}

void OnDestroy(BOOL& bHandled) {
    if (IDevice* device = CGlobal::GetInstance()->GetGlobalParam()->pDevice) device->SetTestMode(0);
    bHandled = FALSE;
    PostQuitMessage(0);
}

bool ActOnPrivateMessage(DuiLib::WindowImplBase& window, CKeyHandlers& keys, UINT uMsg, WPARAM wParam,
                         LPARAM lParam) {
    if (ActOnWebServiceMessage(window, uMsg)) return true;
    switch (uMsg) {
    case WM_RESTORE_WND:
        ::ShowWindow(window.GetHWND(), SW_SHOWNORMAL);
        SetForegroundWindow(window.GetHWND());
        return true;
    case WM_QuitApp:
        Quit(window);
        return true;
    case WM_PAD_KEY_DOWN:
        keys.NotifyKeymapHandlers(uMsg, wParam, lParam);
        return true;
    case WM_TRANS_GAMEPAD_KEY:
        keys.NotifyKeyTestHandler(uMsg, wParam, lParam);
        return true;
    default:
        return false;
    }
}

void HideRepairToolForPartnerEdition(DuiLib::CPaintManagerUI& pm) {
    const std::wstring skinIni = CStaticPubFunc::GetExeDirectory() + L"Skin.ini";
    LogPrintfW(L"ini file: %s", skinIni.c_str());
    if (CIni(skinIni.c_str()).GetInt(L"General", L"Skin", 0, 10) != 1) return;
    if (DuiLib::CControlUI* repair = FindSkinControl(pm, L"btnMendrelDownload")) repair->SetVisible(false);
}

void LogMessage(const wchar_t* handler, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LogPrintfW(L"%s, uMsg(0x%08X - %s), wParam(0x%08X), lParam(0x%08X)", handler, uMsg, GetMsgName(uMsg),
               wParam, lParam);
}

void LogNotify(const wchar_t* handler, const DuiLib::TNotifyUI& msg) {
    LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetName(%s)", handler, msg.sType.GetData(),
               msg.pSender ? msg.pSender->GetName().GetData() : L"");
}

void MakeLogFolder() {
    CreateDirTree(CStaticPubFunc::GetExeDirectory() + L"Log\\");
}

void CloseControllerDialogs(HWND owner) {
    std::vector<HWND> open;
    for (const wchar_t* kind : {L"NormalEditWnd", L"InputBox_Wnd"})
        for (HWND dialog = FindWindowExW(nullptr, nullptr, kind, nullptr); dialog;
             dialog = FindWindowExW(nullptr, dialog, kind, nullptr))
            if (GetParent(dialog) == owner) open.push_back(dialog);
    for (HWND dialog : open)
        if (IsWindow(dialog)) SendMessageW(dialog, WM_CLOSE, 0, 0);
}

void ShowWaitingPicture(DuiLib::CControlUI* picture) {
    if (!picture) return;
    LPCTSTR waiting = picture->GetCustomAttribute(L"waitingimage");
    picture->SetBkImage(waiting ? waiting : L"");
}

void ResetCalibrations(const CPageHost& pages) {
    for (const wchar_t* name : {L"CalibrationRockerVirtualWnd", L"CalibrationGyroscopeVirtualWnd"})
        if (auto* page = pages.FindAs<CCalibrationKindPage>(name)) page->Reset();
}

bool ShowUpdateDlg(HWND owner) {
    CScopeLog trace("main_wnd::ShowUpdateDlg");
    CUpdateDlg::ShowUpdateDlg(owner);
    return true;
}

} // namespace main_wnd
