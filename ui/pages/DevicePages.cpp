#include "pages/DevicePages.h"

#include <cstdio>

#include "IDevice.h"
#include "WindowMessages.h"
#include "core/Global.h"
#include "core/VersionText.h"
#include "pages/PageSupport.h"

void ShowConnectedDevice(DuiLib::CPaintManagerUI* pm, const wchar_t* nameLabel, const wchar_t* versionLabel) {
    CGlobal* global = CGlobal::GetInstance();
    IDevice* device = pages::Device();
    // The manager answers -1 while no controller is there.
    const bool connected = device && device->GetDevType() >= 0;
    // The name is a language id, so that it follows a change of language.
    if (DuiLib::CControlUI* name = pages::Find(pm, nameLabel)) {
        name->SetResourceText(true);
        name->SetText(connected ? global->GetDeviceName() : L"no_device_text");
    }
    const wchar_t* version = global->GetDeviceVer();
    if (connected && !*version) version = device->GetDeviceVersion();
    pages::SetPlainText(pages::Find(pm, versionLabel), connected ? FirmwareVersionText(version ? version : L"") : L"");
}

void CLightVirtualWnd::SetHWND(HWND hWnd) {
    CPageBase::SetHWND(hWnd);
    ShowConnectedDevice(m_pPaintManager, L"labelLightDeviceName", L"labelLightDeviceVersion");
}

void CDeviceStatusVirtualWnd::SwitchDeviceUI() {
    ShowConnectedDevice(m_pPaintManager, L"labelStatusDeviceName", L"labelStatusDeviceVersion");
    // The controller's picture, or the skin's waiting picture while none is there.
    DuiLib::CControlUI* picture = pages::Find(m_pPaintManager, L"labelStatusDeviceImage");
    if (!picture) return;
    IDevice* device = pages::Device();
    if (device && device->GetDevType() >= 0) {
        wchar_t image[400];
        swprintf_s(image, L"file='%s\\device_enable.png'", CGlobal::GetInstance()->GetDeviceImgDir());
        picture->SetBkImage(image);
    } else {
        LPCTSTR waiting = picture->GetCustomAttribute(L"waitingimage");
        picture->SetBkImage(waiting ? waiting : L"");
    }
}

LRESULT CMainFunctionsLightVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM, LPARAM, BOOL&) {
    if (uMsg == WM_PLUGDEVICE || uMsg == WM_PageSwitch)
        ShowConnectedDevice(m_pPaintManager, L"labelLightDeviceName", L"labelLightDeviceVersion");
    return 0;
}

#define KORVANE_PASSIVE_MAP(theClass)                                                                        \
    SKIN_BEGIN_NOTIFY_MAP(theClass, DuiLib::CNotifyPump)                                                     \
    SKIN_ON_NOTIFY(L"windowinit", OnNothing)                                                                 \
    SKIN_ON_NOTIFY(L"click", OnNothing)                                                                      \
    SKIN_ON_NOTIFY(L"mouseenter", OnNothing)                                                                 \
    SKIN_ON_NOTIFY(L"mouseleave", OnNothing)                                                                 \
    SKIN_ON_NOTIFY(L"tabselect", OnNothing)                                                                  \
    SKIN_END_NOTIFY_MAP()

KORVANE_PASSIVE_MAP(CLightVirtualWnd)
KORVANE_PASSIVE_MAP(CDeviceStatusVirtualWnd)
KORVANE_PASSIVE_MAP(CMainFunctionsLightVirtualWnd)
