#include "controls/UpgradingWnd.h"

#include <memory>

#include <skinkit/progress.h>

#include "Log.h"
#include "MsgName.h"
#include "WindowMessages.h"
#include "core/ControlLookup.h"

namespace {

constexpr DWORD kStyle = 0x82000000;  // pop-up, clip children
constexpr DWORD kExStyle = 0x80;      // tool window
constexpr int kLeastProgress = 5;     // the bar always shows that something runs

// Frequent messages pass without a log line.
bool IsQuiet(UINT uMsg) {
    switch (uMsg) {
    case WM_MOVE: case WM_PAINT: case WM_SETCURSOR: case WM_NCHITTEST: case WM_NCMOUSEMOVE: case WM_TIMER:
    case WM_MOUSEMOVE: case 534 /* WM_MOVING */: return true;
    default: return false;
    }
}

void LogMessage(const wchar_t* where, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LogPrintfW(L"%s, uMsg(0x%08X - %s), wParam(0x%08X), lParam(0x%08X)", where, uMsg, GetMsgName(uMsg),
               static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
}

} // namespace

// ---- the upgrading window

SKIN_BEGIN_NOTIFY_MAP(CUpgradingWnd, DuiLib::WindowImplBase)
SKIN_END_NOTIFY_MAP()

CUpgradingWnd* CUpgradingWnd::Open(HWND hOwner) {
    auto* window = new CUpgradingWnd();
    if (!window->Create(hOwner, L"UpgradingWnd", kStyle, kExStyle)) {
        delete window;
        return nullptr;
    }
    window->CenterWindow();
    window->ShowWindow(true, true);
    return window;
}

int CUpgradingWnd::ShowUpgradingWnd(HWND hOwner, HWND* phWnd) {
    CScopeLog trace("CUpgradingWnd::ShowUpgradingWnd");
    std::shared_ptr<CUpgradingWnd> window = std::make_shared<CUpgradingWnd>();
    HWND hwnd = window->Create(hOwner, L"UpgradingWnd", kStyle, kExStyle);
    if (phWnd) *phWnd = hwnd;
    if (!hwnd) return 0;
    window->CenterWindow();
    window->ShowModal();
    return 0;
}

LRESULT CUpgradingWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // The window manager's close: refused while the upgrade runs; the page closes the window.
    if ((wParam & 0xFFF0) == SC_CLOSE || (wParam & 0xFFF0) == SC_MOVE) {
        bHandled = TRUE;
        return 0;
    }
    return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

LRESULT CUpgradingWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    if (IsQuiet(uMsg)) return 0;
    CScopeLog trace("CUpgradingWnd::HandleCustomMessage");
    LogMessage(L"CUpgradingWnd::HandleCustomMessage", uMsg, wParam, lParam);
    // Looked up only for the messages that use them: the tree does not exist before WM_CREATE.
    auto bar = [this] { return FindSkinControlAs<DuiLib::CProgressUI>(m_PaintManager, L"progress"); };
    switch (uMsg) {
    case WM_UPGRADE_PROGRESS:
        if (auto* progress = bar()) progress->SetValue(wParam < kLeastProgress ? kLeastProgress : static_cast<int>(wParam));
        bHandled = TRUE;
        break;
    case WM_UPDATE_TITLE:
        if (DuiLib::CControlUI* title = FindSkinControl(m_PaintManager, L"title"); title && lParam)
            title->SetText(reinterpret_cast<LPCWSTR>(lParam));
        if (auto* progress = bar(); progress && progress->GetValue() == 100) progress->SetValue(kLeastProgress);
        bHandled = TRUE;
        break;
    case WM_NCLBUTTONDOWN:
        bHandled = TRUE; // no dragging
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) bHandled = TRUE; // no Alt+F4
        break;
    default:
        break;
    }
    return 0;
}

// ---- the result window

SKIN_BEGIN_NOTIFY_MAP(CUpgradeResultWnd, DuiLib::WindowImplBase)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

CUpgradeResultWnd* CUpgradeResultWnd::Open(HWND hOwner, LPCWSTR pszTitle, LPCWSTR pszContent) {
    auto* window = new CUpgradeResultWnd();
    if (!window->Create(hOwner, L"UpgradeResultWnd", kStyle, kExStyle)) {
        delete window;
        return nullptr;
    }
    if (!pszContent || !*pszContent) {
        RECT rc{};
        GetClientRect(window->GetHWND(), &rc);
        window->ResizeClient(rc.right - rc.left, rc.bottom - rc.top - 18);
    }
    window->SetTitle(pszTitle);
    window->SetContent(pszContent);
    window->CenterWindow();
    window->ShowWindow(true, true);
    return window;
}

int CUpgradeResultWnd::ShowUpgradeResultWnd(HWND hOwner, LPCWSTR pszTitle, LPCWSTR pszContent) {
    CScopeLog trace("CUpgradeResultWnd::ShowUpgradeResultWnd");
    CUpgradeResultWnd* window = Open(hOwner, pszTitle, pszContent);
    return window ? static_cast<int>(window->ShowModal()) : 0;
}

void CUpgradeResultWnd::SetTitle(LPCWSTR pszTitle) {
    if (!pszTitle || !*pszTitle) return;
    // An id shows its language text, any other text itself.
    if (DuiLib::CControlUI* title = FindSkinControl(m_PaintManager, L"title"))
        title->SetText(DuiLib::CResourceManager::GetInstance()->GetText(pszTitle).GetData());
}

void CUpgradeResultWnd::SetContent(LPCWSTR pszContent) {
    if (!pszContent || !*pszContent) return;
    if (DuiLib::CControlUI* content = FindSkinControl(m_PaintManager, L"content")) content->SetText(pszContent);
}

void CUpgradeResultWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender && _wcsicmp(msg.pSender->GetName().GetData(), L"btnConfirm") == 0) Close(1);
    WindowImplBase::OnClick(msg);
}

LRESULT CUpgradeResultWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    if (IsQuiet(uMsg)) return 0;
    CScopeLog trace("CUpgradeResultWnd::HandleCustomMessage");
    LogMessage(L"CUpgradeResultWnd::HandleCustomMessage", uMsg, wParam, lParam);
    return 0;
}

void CUpgradeResultWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}
