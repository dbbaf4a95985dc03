#pragma once
// The macro key picker: one option per macro key code; the user chooses the keys of one step under the
// step's rule and confirms (1) or cancels (0).
#include <skinkit/option.h>

#include <vector>

#include "controls/ModalDialog.h"

class CMacromapSelKeyWnd : public CModalDialog {
public:
    CMacromapSelKeyWnd();
    ~CMacromapSelKeyWnd() override;

    // Opens over `owner` with `keys` chosen; the modal result.
    int ShowSelWnd(HWND owner, const std::vector<int>* keys);
    // The chosen keys in ascending order; an empty choice leaves `keys` as it is.
    void GetSelectedKeys(std::vector<int>& keys) const;

    LPCTSTR GetWindowClassName() const override { return L"MacromapSelKeyWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"macromap_wnd.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

protected:
    bool AnswersFaceButtons() const override { return false; }

private:
    void OnSelectChanged(DuiLib::TNotifyUI& msg);

    std::vector<int> m_initKeys;
    std::vector<int> m_selKeys;
    std::vector<DuiLib::COptionUI*> m_keyButtons;

    SKIN_DECLARE_NOTIFY_MAP(CMacromapSelKeyWnd);
};

// The picker's options by macro key code (index = code).
const std::vector<const wchar_t*>& MacroKeyOptionNames();
