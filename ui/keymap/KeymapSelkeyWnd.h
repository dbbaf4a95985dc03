#pragma once
// The key picker: a modal window in which a binding is chosen from lists instead of pressed, either up
// to three controller keys (or "no key") or a keyboard binding of at most one modifier and two other
// keys, with an optional turbo check box. Its caller passes the current binding in and reads the
// chosen one back once the window has closed with 1. The controller's D-pad moves the focus while it
// is open.
#include <skinkit/option.h>

#include <vector>

#include "controls/ModalDialog.h"

class CKeymapSelkeyWnd : public CModalDialog {
public:
    // Turbo check box states, in and out.
    enum { kTurboHidden = 0, kTurboOn = 1, kTurboOff = 2 };

    CKeymapSelkeyWnd();
    ~CKeymapSelkeyWnd() override;

    // Opens `picker` over `owner` for the button of `presetKey` with the binding (type, keys) and the
    // turbo state; returns 1 when the user confirmed, 0 when the window was cancelled or closed.
    static int ShowSelWnd(HWND owner, CKeymapSelkeyWnd* picker, int presetKey, int type, const std::vector<int>& keys,
                          int turboState);
    // The chosen binding: the controller keys when any, else the keyboard keys with the first modifier
    // in front.
    void GetSelectedKeys(int& type, std::vector<int>& keys) const;
    int GetTurboState() const { return m_nTurboState; }

    void SetPresetKey(int key) { m_nPresetKey = key; }
    void SetKeys(int type, const std::vector<int>& keys);
    void SetTurboState(int state) { m_nTurboState = state; }

    // ---- the controller's D-pad (the dialogs' focus helper does the moving)
    LRESULT OnGamepadButtonPressed(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGamepadButtonReleased(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    bool IsWindowActive_CheckAllChildWindow(HWND hwnd);
    DuiLib::CControlUI* GetNextFocusControl(int direction) const { return m_nav.GetNextFocusControl(direction); }
    void GetFocusableControls(DuiLib::CControlUI* control, std::vector<DuiLib::CControlUI*>& list) const {
        m_nav.CollectFocusableControls(control, list);
    }

    // ---- what the window shows now
    const std::vector<int>& ChosenPadKeys() const { return m_vecPadKeys; }
    const std::vector<int>& ChosenKeyboardKeys() const { return m_vecKeyboardKeys; }
    DuiLib::COptionUI* OwnKeyOption() const { return m_pOwnKeyOption; }

    LPCTSTR GetWindowClassName() const override { return L"KeymapSelKeyWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"keymap_wnd.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

protected:
    bool AnswersFaceButtons() const override { return false; }
    // Escape cancels, as the window manager's close does.
    int CancelResult() const override { return 0; }

private:
    void OnWindowInit(DuiLib::TNotifyUI& msg) {}
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);
    bool CanSelectPadKey() const { return m_vecPadKeys.size() < 3; }
    bool CanSelectKeyboardKey(DuiLib::COptionUI* sender) const;
    void UnselectAllPadKeys();
    void UnselectAllKeyboardKeys();
    bool IsPadOption(DuiLib::CControlUI* control) const;
    bool IsKeyboardOption(DuiLib::CControlUI* control) const;
    static int TagOf(DuiLib::CControlUI* control) { return int(intptr_t(control->GetTag())); }

    bool m_bChildWindowActive = false;
    DuiLib::COptionUI* m_pOwnKeyOption = nullptr;
    DuiLib::COptionUI* m_pCheckBoxTurbo = nullptr;
    int m_nPresetKey = -2;
    int m_nKeymapType = 0;
    std::vector<int> m_vecInitKeys;
    std::vector<int> m_vecPadKeys;
    std::vector<int> m_vecKeyboardKeys;
    std::vector<DuiLib::COptionUI*> m_vecPadOptions;
    std::vector<DuiLib::COptionUI*> m_vecKeyboardOptions;
    int m_nTurboState = kTurboHidden;
    CFocusNavigator m_nav{m_PaintManager, CFocusNavigator::DialogClasses()};

    SKIN_DECLARE_NOTIFY_MAP(CKeymapSelkeyWnd);
};

// The picker's options: name and tag (application key index or virtual-key code), in table order.
struct stKeyOption {
    const wchar_t* name;
    int tag;
};
const std::vector<stKeyOption>& KeymapPadOptions();      // 22, "btn_key_null" (-1) last
const std::vector<stKeyOption>& KeymapKeyboardOptions(); // 94
