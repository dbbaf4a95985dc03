// The modern window following the controller: its arrival (the questions asked, the record filled,
// the connect button held back until the profile is read), the click that opens the function pages
// for what the model supports, and the return to the connect view on removal.
#include <cstdio>

#include <skinkit/combo.h>
#include <skinkit/option.h>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "app/DeviceReplies.h"
#include "app/MainWndModern.h"
#include "app/MainWndShared.h"
#include "app/WebServiceSteps.h"
#include "core/ControlLookup.h"
#include "core/Global.h"

namespace {

constexpr UINT kBatteryPollMs = 600000;
constexpr UINT kKeyCaptureTickMs = 1000;

} // namespace

void CMainWndModern::SetConnectButtonReady(bool ready) {
    SetControlEnabled(L"btn_connect_device", ready);
    SetControlText(L"btn_connect_device", ready ? L"connect_device_text" : L"Device_is_not_connected_text");
    // A disabled button cannot hold the focus the connect view gives it: it takes it once it answers.
    if (ready && IsControlVisible(L"btn_connect_device")) SetControlFocus(L"btn_connect_device");
}

void CMainWndModern::OnDeviceConnect(WPARAM wParam, LPARAM lParam) {
    CScopeLog trace("CMainWndModern::OnDeviceConnect");
    LogPrintfA("wParam(%d), lParam(0x%08X)", int(wParam), unsigned(lParam));
    IDevice* device = reinterpret_cast<IDevice*>(lParam);
    if (!device) return;
    stGlobalParam& record = *m_pGlobalParam;
    device_replies::StoreConnectedDevice(*device, record);
    m_connection.Arrived();
    SetConnectButtonReady(false);

    const int type = device->GetDevType();
    if (type == DT_VORBO_SERIES) {
        const int model = device->GetVexoDevType();
        if (model == VEXO_TORVY2_DONGLE) {
            swprintf_s(record.sDeviceVer, L"%s", device->GetDeviceVersion());
            SetConnectButtonReady(true);
        } else {
            m_connection.Ask(*device, record, model);
            device->GetDevicePowerInfo();
            SetTimer(m_hWnd, kBatteryPollTimer, kBatteryPollMs, nullptr);
            SetTimer(m_hWnd, kKeyCaptureTimer, kKeyCaptureTickMs, nullptr);
        }
        if (model == VEXO_TORVY2 || model == VEXO_TORVY2_DONGLE)
            main_wnd::StartBurnToolVersionDownload(*this);
    } else if (device_replies::IsUpgradeOnlyType(type)) {
        SetConnectButtonReady(true);
    }
    SwitchDeviceUI();
}

void CMainWndModern::OnDeviceDisconnect() {
    CScopeLog trace("CMainWndModern::OnDeviceDisconnect");
    KillTimer(m_hWnd, kBatteryPollTimer);
    KillTimer(m_hWnd, kKeyCaptureTimer);
    m_connection.Forget();
    main_wnd::CloseControllerDialogs(m_hWnd);
    ResetUI();
    CGlobal::GetInstance()->ResetDeviceState();
}

void CMainWndModern::ResetUI() {
    CScopeLog trace("CMainWndModern::ResetUI");
    if (DuiLib::CControlUI* bar = FindSkinControl(m_PaintManager, L"bottom_bar")) bar->SetVisible(false);
    main_wnd::ShowWaitingPicture(FindSkinControl(m_PaintManager, L"labelCurrentDeviceImage"));
    if (m_pTabLayoutMain) m_pTabLayoutMain->SelectItem(0);
    for (const wchar_t* name : {L"labelCurrentDeviceName", L"labelCurrentDeviceVersion"})
        if (DuiLib::CControlUI* label = FindSkinControl(m_PaintManager, name)) label->SetText(L"");
    SetRequiredText(L"labelStartHeading", L"start_heading_text");
    SetRequiredText(L"labelStartHint", L"start_hint_text");
    SetConnectButtonReady(false);
    if (auto* list = FindSkinControlAs<DuiLib::CComboUI>(m_PaintManager, L"comboDeviceList"))
        list->RemoveAll();
    main_wnd::ResetCalibrations(m_pages);
    if (m_pTabLayoutMain) m_pTabLayoutMain->SelectItem(0);
}

void CMainWndModern::OnGoToConnectDeviceUI() {
    if (DuiLib::CControlUI* bar = FindSkinControl(m_PaintManager, L"bottom_bar")) bar->SetVisible(false);
    if (m_pTabLayoutMain) m_pTabLayoutMain->SelectItem(0);
}

bool CMainWndModern::IsUpgradeOnlyDevice() const {
    const stGlobalParam& record = *m_pGlobalParam;
    const int type = record.nDeviceType;
    if (device_replies::HasFirmwareLayoutOnly(type)) return true;
    if (type != DT_VORBO_SERIES) return false;
    const int model = record.nDeviceSubType;
    const int size = record.nBaseProfileSize;
    const int code = record.nProtocolCode;
    if (model == VEXO_TORVY2_DONGLE || model == VEXO_VANDREL) return true;
    if ((model == VEXO_AMBRIEL2_PRO || model == VEXO_FENK_HALL || model == VEXO_TORVY2) &&
        (size < 280 || code < 0x36))
        return true;
    if (model == VEXO_TORVY2 &&
        !device_replies::IsVersionAboveFeatureThreshold(CGlobal::GetInstance()->GetDeviceVer()))
        return true;
    // Only a 280- or 484-byte profile of protocol 0x36 or 0x37 has the pages of this window.
    return (size != 280 && size != 484) || (code != 0x36 && code != 0x37);
}

void CMainWndModern::OnClick_btn_connect_device() {
    CScopeLog trace("CMainWndModern::OnClick_btn_connect_device");
    if (DuiLib::CControlUI* bar = FindSkinControl(m_PaintManager, L"bottom_bar")) bar->SetVisible(true);
    enum { Test, Config, Light, Macro, Firmware, Setting };
    bool shown[std::size(kFunctionOptionNames)] = {true, true, false, true, true, true};
    const stGlobalParam& record = *m_pGlobalParam;
    if (IsUpgradeOnlyDevice()) {
        shown[Light] = shown[Config] = shown[Macro] = shown[Setting] = false;
    } else if (record.nDeviceType == DT_VORBO_SERIES && record.nDeviceSubType == VEXO_PRILL) {
        shown[Config] = shown[Macro] = shown[Setting] = false;
    }
    for (size_t i = 0; i < std::size(kFunctionOptionNames); ++i)
        if (m_pFunctionOptions[i]) m_pFunctionOptions[i]->SetVisible(shown[i]);
    if (m_pTabLayoutMain) m_pTabLayoutMain->SelectItem(1);
    for (int index : {Config, Light, Macro, Firmware, Setting, Test}) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(m_pFunctionOptions[index]);
        if (!option || !option->IsVisible()) continue;
        option->Selected(true, true);
        break;
    }
    // The key test is reached from the pages, never from the option bar.
    if (m_pFunctionOptions[Test]) m_pFunctionOptions[Test]->SetVisible(false);
}
