// The modern window's own part of the private-message dispatch: the device library's replies, read
// and stored after every page has seen them. Pages only read the blocks; the window's one release
// point gives each back to the device library once (DeviceBlocks.h).
#include <cstdio>

#include "IDevice.h"
#include "Log.h"
#include "WindowMessages.h"
#include "app/DeviceReplies.h"
#include "app/MainWndModern.h"
#include "app/MainWndNotify.h"
#include "app/WebServiceSteps.h"
#include "core/Global.h"

namespace {

const uint8_t* BlockOf(WPARAM wParam) {
    return reinterpret_cast<const uint8_t*>(wParam);
}

} // namespace

bool CMainWndModern::IsFirstReportAfterConnection(UINT uMsg) {
    return uMsg == WM_DeviceLastConfigReport && m_connection.Present() && FindControl(L"btn_connect_device") &&
           !IsControlEnabled(L"btn_connect_device");
}

void CMainWndModern::ActOnDeviceMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_PULLDEVICE:
        OnDeviceDisconnect();
        break;
    case WM_DeviceLastConfigReport:
        OnDeviceLastConfigReport(wParam, lParam);
        break;
    case WM_GetDeviceUUIDResponse:
        OnGetDeviceUUIDResponse(wParam);
        break;
    case WM_GetProfileSizeResponse:
        OnGetProfileSizeResponse(wParam);
        break;
    case WM_GetWirelessFlagResponse:
        OnGetWirelessFlagResponse(wParam);
        break;
    case WM_GetKVZRVersionResponse:
        OnGetKVZRVersionResponse(wParam);
        break;
    case WM_GetDevicePowerInfoResponse:
        if (wParam) ShowBatteryLevel(BlockOf(wParam)[3]);
        break;
    case WM_DeviceResetResponse:
        main_wnd::ShowDeviceResetReply(m_hWnd, BlockOf(wParam));
        break;
    case WM_GoToConnectDeviceUI:
        OnGoToConnectDeviceUI();
        break;
    case WM_PageSwitch:
        OnPageSwitch();
        break;
    case WM_OpenFirmwareUpgradeTutorial:
        if (DuiLib::CControlUI* tutorial = FindControl(L"btnFirmwareUpgradeTutorial"))
            m_PaintManager.SendNotify(tutorial, L"click", 0, 0, false);
        break;
    default:
        break;
    }
}

void CMainWndModern::OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam) {
    if (!wParam) return;
    CScopeLog trace("CMainWndModern::OnDeviceLastConfigReport");
    device_replies::LogProfileReport(BlockOf(wParam), int(lParam & 0xFF));
}

void CMainWndModern::OnGetDeviceUUIDResponse(WPARAM wParam) {
    if (!wParam) return;
    device_replies::StoreDeviceUUID(BlockOf(wParam));
    main_wnd::QueueDeviceRegistration(*this);
    // The pages reload the lists that depend on the device id.
    PostMessageW(m_hWnd, WM_GetConfigList, 0, 0);
    PostMessageW(m_hWnd, WM_GetMacroList, 0, 0);
}

void CMainWndModern::OnGetProfileSizeResponse(WPARAM wParam) {
    if (!wParam) return;
    if (device_replies::StoreProfileSize(BlockOf(wParam), *m_pGlobalParam)) m_connection.OnProfileSizeStored();
}

void CMainWndModern::OnGetKVZRVersionResponse(WPARAM wParam) {
    if (!wParam) return;
    // The code the connection waits for; a later answer only updates it.
    device_replies::StoreProtocolCode(BlockOf(wParam), *m_pGlobalParam);
    if (m_connection.OnProtocolCode(*m_pGlobalParam) == device_replies::CConnectionQuestions::Outcome::Ready)
        SetConnectButtonReady(true);
}

void CMainWndModern::OnGetWirelessFlagResponse(WPARAM wParam) {
    if (!wParam) return;
    const bool wireless = device_replies::IsWirelessReply(BlockOf(wParam));
    CGlobal::GetInstance()->SetWirelessFlag(wireless);
    ShowConnectionMode(wireless);
}
