#pragma once
// The input box: a prompt beside an icon, one edit field that may hide what is typed, OK and Cancel.
#include <string>

#include "controls/ModalDialog.h"

class CInputBox : public CModalDialog {
public:
    // `tip` and `initial` are ready texts, `title` a language id or a ready text. Icon type 0
    // information, 1 question, 2 warning, 3 error, 4 none, others information. With `password` the
    // entry starts hidden and a check box reveals it. Returns the edit's text as typed when OK was
    // pressed, and empty text otherwise (Cancel, the close button, the window manager's close,
    // Escape). The last two integers are unused.
    static std::wstring ShowInputBox(HWND owner, const std::wstring& tip, LPCTSTR title, LPCTSTR initial,
                                     int iconType, bool password, int = 0, int = 0);

    LPCTSTR GetWindowClassName() const override { return L"InputBox_Wnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"InputBox.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    // Fits the window to the tip text; the message stays handled.
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    CInputBox(const std::wstring& tip, LPCTSTR title, LPCTSTR initial, int iconType, bool password);
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnIgnore(DuiLib::TNotifyUI& msg) {}

    std::wstring m_strTip;
    DuiLib::CDuiString m_sTitle;
    std::wstring m_strInitial;
    int m_nIconType;
    bool m_bPassword;
    std::wstring m_strResult;

    SKIN_DECLARE_NOTIFY_MAP(CInputBox);
};
