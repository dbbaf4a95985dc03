#include "app/MainWndShared.h"

#include <cwchar>

#include "Log.h"
#include "app/Global.h"
#include "app/LanguageSetup.h"

namespace main_wnd {
namespace {
unsigned g_destroyed = 0;
} // namespace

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

LRESULT OnSysCommand(HWND hWnd, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        PostQuitMessage(0);
        bHandled = TRUE;
        return 0;
    }
    bHandled = TRUE;
    return DefWindowProcW(hWnd, WM_SYSCOMMAND, wParam, lParam);
}

void LogNotify(const wchar_t* handler, const DuiLib::TNotifyUI& msg) {
    LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetName(%s)", handler, msg.sType.GetData(),
               msg.pSender ? msg.pSender->GetName().GetData() : L"");
}

} // namespace main_wnd
