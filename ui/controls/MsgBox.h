#pragma once
// The skinned message box: a text with an icon and one of the usual button sets, modal over its owner.
#include "controls/ModalDialog.h"

// The answer returned when a box was not shown for a remembered answer and no preset is given.
constexpr int kMsgBoxNoPreset = -100;

class CMsgBox : public CModalDialog {
public:
    // `type`: the button set in the low four bits (0 OK, 1 OK and Cancel, 3 Yes, No and Cancel, 4 Yes and
    // No, 5 Retry and Cancel; others OK) and the icon in the next four (0x10 error, 0x20 question, 0x30
    // warning, others information). Returns the button pressed: 1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No;
    // the close button, the window manager's close and Escape give 2. With a `noPromptId` the box offers
    // "don't ask again"; once the user ticked it, later calls with that id return `presetResult` (or the
    // remembered answer when the preset is kMsgBoxNoPreset) without showing the box. `option` is unused.
    static int ShowMsgBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, int option, LPCTSTR noPromptId,
                          int presetResult);

    LPCTSTR GetWindowClassName() const override { return L"MsgBox_Wnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"MsgBox.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

    // The file that keeps the remembered answers.
    static std::wstring RememberedAnswersPath();

protected:
    int CancelResult() const override { return IDCANCEL; }

private:
    CMsgBox(LPCTSTR text, LPCTSTR caption, UINT type, LPCTSTR noPromptId);
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) {}
    void OnIgnore(DuiLib::TNotifyUI& msg) {}

    DuiLib::CDuiString m_sText;
    DuiLib::CDuiString m_sCaption;
    UINT m_uType;
    DuiLib::CDuiString m_sNoPromptId;

    SKIN_DECLARE_NOTIFY_MAP(CMsgBox);
};
