#pragma once
// The trigger-key picker of a macro: one option per macro key (M1 to M4); the user confirms (1) or
// cancels (0).
#include "controls/ModalDialog.h"

// What a picker's click answers: 1 for "btnConfirm", 0 for "btnCancel" (in any case), -1 otherwise.
int PickerClickResult(const DuiLib::TNotifyUI& msg);
// Logs a picker's message under its scope, unless the message is one of the frequent ones.
void LogPickerMessage(const wchar_t* scope, UINT uMsg, WPARAM wParam, LPARAM lParam);

class CMacroKeyWnd : public CModalDialog {
public:
    CMacroKeyWnd();
    ~CMacroKeyWnd() override;

    // Opens over `owner` with the option of `*key` (0 to 3) chosen. On confirm `*key` becomes the chosen
    // option's position; with none chosen it keeps its value, so a macro never ends without a key.
    static int ShowMacroKeyWnd(HWND owner, int* key);

    LPCTSTR GetWindowClassName() const override { return L"MacroKeyWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"macro_key_wnd.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    // The position of the first chosen option in the key group; -1 when none is chosen.
    int SelectedKey();

protected:
    bool AnswersFaceButtons() const override { return false; }

private:
    int m_nInitKey = -1;
    int m_nChosen = -1; // read when the user confirms, while the options still exist
};
