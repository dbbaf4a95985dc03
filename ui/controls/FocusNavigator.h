#pragma once
// Moving the keyboard focus with the controller's D-pad: to the control the focused one names for that
// direction, else to the nearest focus candidate whose centre lies in that direction. The dialogs and
// the modern main window share it; they differ only in the classes they accept and in how a named
// target is looked up.
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "skinkit/skinkit.h"

class CFocusNavigator {
public:
    enum Direction { Up = 0, Down = 1, Left = 2, Right = 3 };
    using Lookup = std::function<DuiLib::CControlUI*(LPCTSTR name)>;

    // The classes a dialog accepts, and the main window's (those plus the numeric edit and the key button).
    static const std::vector<std::wstring>& DialogClasses();
    static const std::vector<std::wstring>& WindowClasses();

    // Named targets are looked up with `namedLookup`, or with the manager's FindControl when none is given.
    CFocusNavigator(DuiLib::CPaintManagerUI& pm, std::vector<std::wstring> classes,
                    Lookup namedLookup = nullptr);

    // Visible, keyboard-enabled and enabled, named, of an accepted class, with a visible and enabled
    // parent; a list item of a combo box only while the combo box's drop-down is open.
    bool IsFocusCandidate(DuiLib::CControlUI* control) const;
    // The candidates of a subtree, depth first; hidden containers are still walked.
    void CollectFocusableControls(DuiLib::CControlUI* control, std::vector<DuiLib::CControlUI*>& list) const;
    // The control the focus moves to for a direction (0 up, 1 down, 2 left, 3 right); null when there is
    // none, no control has the focus or the direction is unknown.
    DuiLib::CControlUI* GetNextFocusControl(int direction) const;
    DuiLib::CControlUI* GetNextFocusControl_Up() const { return Next(Up); }
    DuiLib::CControlUI* GetNextFocusControl_Down() const { return Next(Down); }
    DuiLib::CControlUI* GetNextFocusControl_Left() const { return Next(Left); }
    DuiLib::CControlUI* GetNextFocusControl_Right() const { return Next(Right); }

    // A dialog's handling of a released controller button: while the dialog or one of its windows is in
    // front, a D-pad direction moves the focus, falling back to the kit's Tab order (Shift+Tab for up and
    // left) when no control qualifies. Every other button does nothing. Returns 0.
    LRESULT OnGamepadButtonReleased(WPARAM button) const;

    // The foreground tests on the manager's window.
    static bool IsWindowActive(HWND hwnd);
    static bool ActiveWindowsIsMyChildWindow(HWND hwnd);
    static bool IsWindowActive_CheckAllChildWindow(HWND hwnd);
    // The three in this order, stopping at the first true one.
    static bool IsWindowOrChildActive(HWND hwnd);

    // Synthesised Tab (`backward`: Shift+Tab), reaching the window with the keyboard focus.
    static void SendTab(bool backward);
    // Shift+Tab for up and left, Tab for down and right.
    static void SendTabFor(int direction) { SendTab(direction == Up || direction == Left); }

    DuiLib::CPaintManagerUI& Manager() const { return m_pm; }

private:
    DuiLib::CControlUI* Next(Direction direction) const;

    DuiLib::CPaintManagerUI& m_pm;
    std::vector<std::wstring> m_classes;
    Lookup m_lookup;
};
