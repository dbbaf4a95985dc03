#include "controls/MsgWnd.h"

SKIN_BEGIN_NOTIFY_MAP(CMsgWnd, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

CMsgWnd::CMsgWnd(LPCTSTR title, LPCTSTR message, LPCTSTR confirm, LPCTSTR cancel)
    : m_sTitle(title ? title : L""), m_sMessage(message ? message : L""), m_sConfirm(confirm ? confirm : L""),
      m_sCancel(cancel ? cancel : L"") {}

int CMsgWnd::ShowMsgWnd(HWND owner, LPCTSTR title, LPCTSTR message, LPCTSTR confirm, LPCTSTR cancel) {
    CMsgWnd wnd(title, message, confirm, cancel);
    wnd.RunModal(owner, kPopupWindowStyle, WS_EX_TOOLWINDOW, L"MsgWnd");
    return wnd.m_nResult;
}

void CMsgWnd::InitWindow() {
    SetControlText(L"title", m_sTitle);
    SetControlText(L"msg_text", m_sMessage);
    if (!m_sConfirm.IsEmpty()) SetControlText(L"btnConfirm", m_sConfirm);
    if (!m_sCancel.IsEmpty()) SetControlText(L"btnCancel", m_sCancel);
    SetWindowTextW(m_hWnd, DialogText(m_sTitle));
}

void CMsgWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender->GetName() == L"btnConfirm") return Finish(1);
    if (msg.pSender->GetName() == L"btnCancel") return Finish(0);
    CModalDialog::OnClick(msg);
}
