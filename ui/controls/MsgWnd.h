#pragma once
// The confirmation window: a question with a confirm and a cancel button, modal over its owner.
#include "controls/ModalDialog.h"

class CMsgWnd : public CModalDialog {
public:
    // Texts are language ids or ready texts; an empty button text keeps the layout's. Returns 1 when
    // the user confirms, 0 for cancel, the close button, the window manager's close and Escape.
    static int ShowMsgWnd(HWND owner, LPCTSTR title, LPCTSTR message, LPCTSTR confirm, LPCTSTR cancel);

    LPCTSTR GetWindowClassName() const override { return L"MsgWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"msg_wnd.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

private:
    CMsgWnd(LPCTSTR title, LPCTSTR message, LPCTSTR confirm, LPCTSTR cancel);
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) {}

    DuiLib::CDuiString m_sTitle, m_sMessage, m_sConfirm, m_sCancel;

    SKIN_DECLARE_NOTIFY_MAP(CMsgWnd);
};
