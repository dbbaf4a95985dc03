#include "controls/GamepadRegistration.h"

#include "WindowMessages.h"
#include "controls/FocusNavigator.h"
#include "controls/XinputMonitorCenter.h"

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

bool RouteDialogGamepadMessage(const CFocusNavigator& navigator, UINT msg, WPARAM wParam) {
    if (msg == WM_GamepadButtonReleased) {
        navigator.OnGamepadButtonReleased(wParam);
        return true;
    }
    return msg == WM_GamepadButtonPressed;
}
