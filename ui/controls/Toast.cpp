#include "controls/Toast.h"

#include <algorithm>

#include "controls/DialogIcon.h"
#include "core/ControlLookup.h"

namespace {
constexpr UINT_PTR kCloseTimer = 1;
}

SKIN_BEGIN_NOTIFY_MAP(CToast, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnIgnore)
SKIN_ON_NOTIFY(L"mouseleave", OnIgnore)
SKIN_END_NOTIFY_MAP()

CToast::CToast(LPCTSTR text, LPCTSTR caption, UINT type, int milliseconds)
    : m_sText(text ? text : L""), m_sCaption(caption ? caption : L""), m_uType(type),
      m_nMilliseconds(std::max(milliseconds, 1)) {
    m_nResult = 1;
}

int CToast::ShowToast(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, int milliseconds) {
    CToast toast(text, caption, type, milliseconds);
    toast.RunModal(owner, kPopupWindowStyle, WS_EX_TOOLWINDOW);
    return toast.m_nResult;
}

void CToast::InitWindow() {
    SetControlText(L"labelText", m_sText);
    if (DuiLib::CControlUI* caption = FindSkinControl(m_PaintManager, L"labelCaption")) {
        caption->SetText(DialogText(m_sCaption));
        caption->SetVisible(!m_sCaption.IsEmpty());
    }
    if (DuiLib::CControlUI* icon = FindSkinControl(m_PaintManager, L"labelIcon"))
        icon->SetBkImage(DialogIconImage(IconKindOfType(m_uType)));
    SetTimer(m_hWnd, kCloseTimer, static_cast<UINT>(m_nMilliseconds), nullptr);
}

LRESULT CToast::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (uMsg == WM_TIMER && wParam == kCloseTimer) {
        KillTimer(m_hWnd, kCloseTimer);
        Finish(1);
        bHandled = TRUE;
        return 0;
    }
    return CModalDialog::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

LRESULT CToast::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    KillTimer(m_hWnd, kCloseTimer);
    return CModalDialog::OnDestroy(uMsg, wParam, lParam, bHandled);
}
