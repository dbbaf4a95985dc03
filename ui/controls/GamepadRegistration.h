#pragma once
// Joining a window to the game-controller input monitor: the modern main window from its
// initialisation to its close, a modal dialog while it is open. And the routing of the monitor's
// button messages to a dialog's navigation.
#include <windows.h>

class CFocusNavigator;

class CGamepadRegistration {
public:
    // Registers `hwnd` with the process's monitor; with `startMonitor` also starts its thread when it
    // is not running yet (the thread is stopped before the library unloads in any case).
    explicit CGamepadRegistration(HWND hwnd, bool startMonitor = false);
    // Withdraws the window, and stops the thread when this registration started it.
    ~CGamepadRegistration();
    CGamepadRegistration(const CGamepadRegistration&) = delete;
    CGamepadRegistration& operator=(const CGamepadRegistration&) = delete;

private:
    HWND m_hwnd;
    bool m_startedMonitor = false;
};

// A dialog's: only the released message moves the focus; true when `msg` was a button message.
bool RouteDialogGamepadMessage(const CFocusNavigator& navigator, UINT msg, WPARAM wParam);
