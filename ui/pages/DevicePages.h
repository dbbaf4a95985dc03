#pragma once
// The pages that show which controller is connected: the classic device status and lighting pages and
// the modern lighting page. Each shows the controller's name and firmware version; the status page
// also its picture.
#include "core/PageBase.h"

// Writes the name and version of the connected controller into the two labels of a page.
void ShowConnectedDevice(DuiLib::CPaintManagerUI* pm, const wchar_t* nameLabel, const wchar_t* versionLabel);

class CLightVirtualWnd : public CPageBase {
public:
    // The window's tree exists by now: the page shows the controller it was opened for.
    void SetHWND(HWND hWnd) override;
    SKIN_DECLARE_NOTIFY_MAP(CLightVirtualWnd);
    void OnNothing(DuiLib::TNotifyUI&) {}
};

class CDeviceStatusVirtualWnd : public CPageBase {
public:
    void InitWindow() override { SwitchDeviceUI(); }
    // Shows the connected controller.
    void SwitchDeviceUI();
    SKIN_DECLARE_NOTIFY_MAP(CDeviceStatusVirtualWnd);
    void OnNothing(DuiLib::TNotifyUI&) {}
};

class CMainFunctionsLightVirtualWnd : public CPageBase {
public:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    SKIN_DECLARE_NOTIFY_MAP(CMainFunctionsLightVirtualWnd);
    void OnNothing(DuiLib::TNotifyUI&) {}
};
