#pragma once
// The one-button notice window, modal over its owner.
#include "controls/ModalDialog.h"

class CNotifyWnd : public CModalDialog {
public:
    // Texts are language ids or ready texts; an empty title or button text keeps the layout's. The
    // message's language text is also its tooltip, for a text too long to show whole. Returns 1 when
    // "btnConfirm" closed it, 0 for the close button, the window manager's close and Escape.
    static int ShowNotifyWnd(HWND owner, LPCTSTR title, LPCTSTR message, LPCTSTR button);

    LPCTSTR GetWindowClassName() const override { return L"NotifyWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"notify_wnd.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

private:
    CNotifyWnd(LPCTSTR title, LPCTSTR message, LPCTSTR button);
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) {}

    DuiLib::CDuiString m_sTitle, m_sMessage, m_sButton;

    SKIN_DECLARE_NOTIFY_MAP(CNotifyWnd);
};
