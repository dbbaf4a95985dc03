#include "GamepadRegistration.h"

#include "ModernNavigation.h"
#include "WindowMessages.h"
#include "XinputMonitorCenter.h"

CGamepadRegistration::CGamepadRegistration(HWND hwnd, bool startMonitor) : m_hwnd(hwnd) {
    CXinputMonitorCenter* monitor = CXinputMonitorCenter::GetInstance();
    if (!monitor) return;
    monitor->AddWindow(hwnd);
    if (startMonitor && !monitor->IsRunning()) m_startedMonitor = monitor->StartMonitoring();
}

CGamepadRegistration::~CGamepadRegistration() {
    CXinputMonitorCenter* monitor = CXinputMonitorCenter::GetInstance();
    if (!monitor) return;
    monitor->RemoveWindow(m_hwnd);
    if (m_startedMonitor) monitor->StopMonitoring(1000);
}

bool RouteGamepadMessage(CModernNavigation& navigation, UINT msg, WPARAM wParam, LPARAM lParam,
                         BOOL& bHandled) {
    switch (msg) {
    case WM_GamepadButtonPressed:
        navigation.OnGamepadButtonPressed(wParam, lParam, bHandled);
        return true;
    case WM_GamepadButtonReleased:
        navigation.OnGamepadButtonReleased(wParam, lParam, bHandled);
        return true;
    case WM_GamepadButtonPressedHold:
        navigation.OnGamepadButtonPressedHold(wParam, lParam, bHandled);
        return true;
    default:
        return false;
    }
}

bool RouteDialogGamepadMessage(const CFocusNavigator& navigator, UINT msg, WPARAM wParam) {
    if (msg == WM_GamepadButtonReleased) {
        navigator.OnGamepadButtonReleased(wParam);
        return true;
    }
    return msg == WM_GamepadButtonPressed;
}
