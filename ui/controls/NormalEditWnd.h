#pragma once
// The one-line text window in three forms: edit a text, enter a name of 1 to 10 characters under a
// grey placeholder, or show a text for copying.
#include <string>

#include "controls/ModalDialog.h"

// The longest name the placeholder form accepts, in characters.
constexpr size_t kEditWndMaxCharacters = 10;

// Characters of a text as code points: a UTF-16 surrogate pair (text converted from elsewhere) is one.
size_t CountCodePoints(const std::wstring& text);

class CNormalEditWnd : public CModalDialog {
public:
    // Texts other than `text` are language ids or ready texts. Each returns 1 when confirmed and 0
    // for cancel, the close button, the window manager's close and Escape. `focus`: the edit takes the
    // keyboard focus with its text selected.

    // Edits `text`, which receives the input on confirm.
    static int ShowEditWnd(HWND owner, std::wstring& text, LPCTSTR title, LPCTSTR confirm, LPCTSTR cancel,
                           bool focus);
    // The same under a grey placeholder `tip`; confirming an empty text or one longer than ten
    // characters is refused with a message in the window, which stays open.
    static int ShowEditWndWithTip(HWND owner, std::wstring& text, LPCTSTR title, LPCTSTR tip, LPCTSTR confirm,
                                  LPCTSTR cancel, bool focus);
    // Shows `text` read-only for copying.
    static int ShowTextWnd(HWND owner, const std::wstring& text, LPCTSTR title, LPCTSTR confirm, LPCTSTR cancel,
                           bool focus);
    // Offers a share code for copying; its copy button puts it on the clipboard.
    static void ShowShareCode(HWND owner, const std::wstring& code);

    // The line shown above the edit for a window of this title (a language id), with the longest name
    // filled in; empty for a title that has none.
    static DuiLib::CDuiString PromptFor(LPCTSTR title);

    LPCTSTR GetWindowClassName() const override { return L"NormalEditWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"NormalEditWnd.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

private:
    enum class Form { Edit, EditWithTip, Text };
    CNormalEditWnd(Form form, const std::wstring& text, LPCTSTR title, LPCTSTR tip, LPCTSTR confirm, LPCTSTR cancel,
                   bool focus);
    static int Run(HWND owner, CNormalEditWnd& wnd, std::wstring* out);
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    // Enter in the edit confirms.
    bool ResponseDefaultKeyEvent(WPARAM wParam) override;
    void Confirm();
    // The refusal of the placeholder form, or empty text when the input is accepted.
    DuiLib::CDuiString Refusal(const std::wstring& input) const;

    Form m_form;
    std::wstring m_strText;
    DuiLib::CDuiString m_sTitle, m_sTip, m_sConfirm, m_sCancel;
    bool m_bFocus;

    SKIN_DECLARE_NOTIFY_MAP(CNormalEditWnd);
};
