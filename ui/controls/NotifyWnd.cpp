#include "controls/NotifyWnd.h"

#include "core/ControlLookup.h"

SKIN_BEGIN_NOTIFY_MAP(CNotifyWnd, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

CNotifyWnd::CNotifyWnd(LPCTSTR title, LPCTSTR message, LPCTSTR button)
    : m_sTitle(title ? title : L""), m_sMessage(message ? message : L""), m_sButton(button ? button : L"") {}

int CNotifyWnd::ShowNotifyWnd(HWND owner, LPCTSTR title, LPCTSTR message, LPCTSTR button) {
    CNotifyWnd wnd(title, message, button);
    wnd.RunModal(owner, kPopupWindowStyle, WS_EX_TOOLWINDOW, L"NotifyWnd");
    return wnd.m_nResult;
}

void CNotifyWnd::InitWindow() {
    if (!m_sTitle.IsEmpty()) SetControlText(L"title", m_sTitle);
    if (!m_sButton.IsEmpty()) SetControlText(L"btnConfirm", m_sButton);
    SetControlText(L"msg_text", m_sMessage);
    if (DuiLib::CControlUI* text = FindSkinControl(m_PaintManager, L"msg_text")) text->SetToolTip(DialogText(m_sMessage));
}

void CNotifyWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender->GetName() == L"btnConfirm") return Finish(1);
    CModalDialog::OnClick(msg);
}
