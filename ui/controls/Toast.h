#pragma once
// The self-closing notice, modal over its owner until its time is up.
#include "controls/ModalDialog.h"

class CToast : public CModalDialog {
public:
    // `text` and `caption` are language ids or ready texts (an empty caption is not shown); the high
    // nibble of `type` picks the icon (0x10 error, 0x20 question, 0x30 warning, others information).
    // Returns 1 once the toast has closed: after `milliseconds`, or earlier by Escape or the window
    // manager's close.
    static int ShowToast(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, int milliseconds);

    LPCTSTR GetWindowClassName() const override { return L"Toast_Wnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"toast.xml"; }
    void InitWindow() override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

protected:
    int CancelResult() const override { return 1; }

private:
    CToast(LPCTSTR text, LPCTSTR caption, UINT type, int milliseconds);
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) {}
    void OnIgnore(DuiLib::TNotifyUI& msg) {}

    DuiLib::CDuiString m_sText, m_sCaption;
    UINT m_uType;
    int m_nMilliseconds;

    SKIN_DECLARE_NOTIFY_MAP(CToast);
};
