#pragma once
// Operating the modern main window with the game controller: the D-pad moves the focus (or changes
// the value of an edit, slider or curve point in edit mode), the shoulder buttons step through the
// option bars, the triggers pick the stick pages, A activates or toggles edit mode, B goes back or
// restores an edited value, holding B leaves the key tester, holding Y opens the advanced
// configuration, and Start with Back shows or minimises the window through its hot key.
#include <functional>

#include <windows.h>

#include "controls/FocusNavigator.h"
#include "skinkit/skinkit.h"

class CModernNavigation {
public:
    // Reading and writing a curve control's thumbs (0 is A, 1 is B), and the area its thumbs may take
    // (x from left to right, y from top to bottom, in percent). `get` answers false for a control that
    // is not a curve.
    struct CurveAccess {
        std::function<bool(DuiLib::CControlUI* curve, int thumb, int& x, int& y)> get;
        std::function<void(DuiLib::CControlUI* curve, int thumb, int x, int y, bool notify)> set;
        std::function<RECT(DuiLib::CControlUI* curve)> area; // unset: 0 to 100 both ways
    };
    // How a name is looked up in the advanced configuration pages first; unset: the whole window.
    using PageLookup = std::function<DuiLib::CControlUI*(LPCTSTR name)>;

    CModernNavigation(DuiLib::CPaintManagerUI& pm, PageLookup findPageControl = nullptr,
                      CurveAccess curves = {});

    // The program's curve controls: the custom curve (the whole grid) and the stronger curve (the grid
    // without its top and bottom bands).
    static CurveAccess ProgramCurves();

    // The window's three message handlers; none of them changes `bHandled`, all return 0.
    LRESULT OnGamepadButtonPressed(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGamepadButtonReleased(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGamepadButtonPressedHold(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    // Ctrl+Shift+Alt+D, the window's show/hide hot key.
    static void SendShowHideHotkey();
    // Forgets the last Start or Back release (the pair is process-wide).
    static void ResetStartBackPair();

    // The edit-mode state of a control ("bIsEditMode" set and non-zero).
    static bool IsInEditMode(DuiLib::CControlUI* control);

    const CFocusNavigator& Navigator() const { return m_nav; }

private:
    bool IsActive() const;
    HWND Own() const { return m_pm.GetPaintWindow(); }
    DuiLib::CControlUI* FindControl(LPCTSTR name) const { return m_pm.FindControl(name); }
    DuiLib::CControlUI* FindPageControl(LPCTSTR name) const;
    bool IsControlVisible(LPCTSTR name) const;
    bool MacroRecording() const { return IsControlVisible(L"btnStopMacroRecord"); }

    void OnDpad(int direction);
    void MoveFocus(int direction);
    void ScrollList(LPCTSTR listName, DuiLib::CControlUI* button, int direction);
    void OnShoulder(bool left);
    void OnTrigger(bool left);
    void OnA();
    void OnB();
    void OnHoldB();
    void OnHoldY();

    void EditToggle(DuiLib::CControlUI* f);
    void EditStep(DuiLib::CControlUI* f, int direction);
    void EditRestore(DuiLib::CControlUI* f);
    void SliderToggle(DuiLib::CControlUI* f);
    void SliderStep(DuiLib::CControlUI* f, int direction);
    void SliderRestore(DuiLib::CControlUI* f);
    void SliderLeaveEditMode(DuiLib::CControlUI* f);
    void CurveToggle(DuiLib::CControlUI* f);
    void CurveStep(DuiLib::CControlUI* f, int direction);
    void CurveRestore(DuiLib::CControlUI* f);
    DuiLib::CControlUI* CurveOf(DuiLib::CControlUI* pointButton) const;
    void ShowEditIcon(DuiLib::CControlUI* f, bool shown);

    DuiLib::CPaintManagerUI& m_pm;
    PageLookup m_findPageControl;
    CurveAccess m_curves;
    CFocusNavigator m_nav;
};

// The main window's dispatch of WM_GamepadButtonPressed, -Released and -PressedHold; true when `msg`
// was one of them. `bHandled` is left as it is, so the message goes on to the kit's default.
bool RouteGamepadMessage(CModernNavigation& navigation, UINT msg, WPARAM wParam, LPARAM lParam,
                         BOOL& bHandled);
