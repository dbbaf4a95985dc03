#pragma once
// The curve key picker: one option per controller key. Its caller creates it on the main window,
// centres it, fills in the current choice with SetSelectedKeys, runs it modally and then reads
// m_bConfirmed, m_strSelectedKeys and m_vecSelectedKeys. Choosing a key closes it at once with that
// key alone as the choice. While it
// is open the controller's D-pad moves the focus between the keys; no other button acts on it.
#include <string>
#include <vector>

#include "controls/ModalDialog.h"

// The controller's key number that stands for "no key".
constexpr int kNoCurveKey = 32;
// The picker's name of a controller key number ("Empty" for kNoCurveKey); null for a number without one.
const wchar_t* CurveKeyName(int number);

class CCurveKeySelectDlg : public CModalDialog {
public:
    CCurveKeySelectDlg() = default;

    // Selects, without notification, the option of each "/"-separated key name (trimmed, compared
    // case-sensitively); unknown names are ignored, an empty text changes nothing.
    void SetSelectedKeys(const std::wstring& keys);
    bool IsOptionSelected(LPCTSTR name);
    // False when there is no such option.
    bool SetOptionSelected(LPCTSTR name, bool selected);
    // Takes over the option selected now and closes with 1. With none selected the choice is "no key":
    // "Empty" and {32}, as if its option were chosen. Several selected are refused with a tip, and
    // the dialog stays open.
    void ConfirmSelection();

    void SetControlFocus(LPCTSTR name);
    DuiLib::CControlUI* FindControl(LPCTSTR name);
    // Whether the foreground window is owned by `hwnd`, and whether it is `hwnd`.
    static bool ActiveWindowsIsMyChildWindow(HWND hwnd);
    static bool IsWindowActive(HWND hwnd);
    LRESULT OnGamepadButtonReleased_Other(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) { return 0; }

    LPCTSTR GetWindowClassName() const override { return L"CurveKeySelectDlg_Wnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"CurveKeySelectDlg.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
    // Escape is consumed, so it does not close the dialog.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    bool ResponseDefaultKeyEvent(WPARAM wParam) override { return false; }

    bool m_bConfirmed = false;
    std::wstring m_strSelectedKeys;
    std::vector<int> m_vecSelectedKeys;
    bool m_bChildWindowActive = false;

protected:
    bool AnswersFaceButtons() const override { return false; }

private:
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnIgnore(DuiLib::TNotifyUI& msg) {}

    DuiLib::CControlUI* m_pBtnOK = nullptr;

    SKIN_DECLARE_NOTIFY_MAP(CCurveKeySelectDlg);
};
