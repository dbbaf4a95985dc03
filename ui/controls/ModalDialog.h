#pragma once
// What the library's small modal windows share: the result they hand back, how they are opened on
// their owner, and how callers' texts are shown.
#include <skinkit/window_impl.h>

#include <memory>
#include <string>

#include "controls/FocusNavigator.h"

class CGamepadRegistration;

// WS_POPUPWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME.
constexpr DWORD kPromptWindowStyle = 0x96C80000;
// WS_POPUP | WS_CLIPCHILDREN.
constexpr DWORD kPopupWindowStyle = 0x82000000;

class CModalDialog : public DuiLib::WindowImplBase {
public:
    CModalDialog();
    ~CModalDialog() override;

    DuiLib::CDuiString GetSkinFolder() override { return DuiLib::CDuiString(); }

    // A language id shows its text in the current language; any other text is shown as it is.
    static DuiLib::CDuiString DialogText(LPCTSTR text);

protected:
    // Creates the window owned by `owner` at the layout's size, centres it on the owner and runs it
    // modally. False when the window cannot be made (the result then stays as it was).
    bool RunModal(HWND owner, DWORD style = kPromptWindowStyle, DWORD exStyle = 0, LPCTSTR name = L"");
    // Closes with `result` as the dialog's answer.
    void Finish(int result);
    // The answer; starts as the dialog's "cancelled" value and is replaced by Finish.
    int m_nResult = 0;

    // A control's text, as DialogText gives it; nothing when the text is null or the control missing.
    void SetControlText(LPCTSTR name, LPCTSTR text);

    // Escape answers with the cancelled value; dialogs that must stay open override it.
    bool ResponseDefaultKeyEvent(WPARAM wParam) override;
    virtual int CancelResult() const { return 0; }
    // The window manager's close and a close button that reaches the kit give the cancelled answer.
    LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    // The controller while the dialog is in front: the D-pad moves the focus, A presses the focused
    // control, B closes as the window manager's close does. Dialogs that override this call it.
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // Dialogs the controller only moves through answer false: A and B then do nothing.
    virtual bool AnswersFaceButtons() const { return true; }

    // The dialog hears the controller from its creation to its destruction, however its caller runs
    // its modal loop. Dialogs that override these call them.
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    // The size rule of the prompt dialogs for `tip`, applied to the client area (a resize that this
    // causes changes nothing more).
    void FitClientToTip(const std::wstring& tip, int margin);

private:
    void OnGamepadButtonReleased(WPARAM button);

    CFocusNavigator m_gamepadNav{m_PaintManager, CFocusNavigator::DialogClasses()};
    std::unique_ptr<CGamepadRegistration> m_gamepadLink;
    bool m_bFinished = false;
    bool m_bResizing = false;
};
