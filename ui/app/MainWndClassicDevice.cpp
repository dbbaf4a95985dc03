// The classic window following the controller: the connection's questions and record, the connect
// button held until the first profile report, the device view, the return to the connect view, and
// the device library's replies stored with each block released once. Blocks whose reader is a page
// or manager are released by it; while it is not hosted, the window releases them.
#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "WindowMessages.h"
#include "app/DeviceReplies.h"
#include "app/DeviceViewText.h"
#include "app/MainWnd.h"
#include "app/MainWndNotify.h"
#include "app/MainWndShared.h"
#include "app/WebServiceSteps.h"
#include "config/ConfigUIMgr.h"
#include "keymap/MacroUIMgr.h"
#include "core/Global.h"
#include "pages/FirmwarePages.h"
#include "pages/KeyTestPages.h"
#include "profile/ProfileAdaptor.h"

namespace {

const uint8_t* BlockOf(WPARAM wParam) {
    return reinterpret_cast<const uint8_t*>(wParam);
}

void SetText(DuiLib::CPaintManagerUI& pm, const wchar_t* name, const wchar_t* text, bool languageId = false) {
    DuiLib::CControlUI* control = pm.FindControl(name);
    if (!control) return;
    if (languageId) control->SetResourceText(true);
    control->SetText(text);
}

// The connect view and the bottom bar say whether a controller is there.
void ShowConnectViewFor(DuiLib::CPaintManagerUI& pm, const wchar_t* deviceName) {
    const bool connected = deviceName && *deviceName;
    SetText(pm, L"labelDeviceName", connected ? deviceName : L"no_device_text", true);
    SetText(pm, L"labelDeviceViewHeading", connected ? L"device_ready_heading_text" : L"start_heading_text",
            true);
    SetText(pm, L"labelDeviceViewHint", connected ? L"device_ready_hint_text" : L"start_hint_classic_text", true);
}

} // namespace

void CMainWnd::SetConnectButtonEnabled(bool enabled) {
    if (DuiLib::CControlUI* button = m_PaintManager.FindControl(L"btn_connect_device"))
        button->SetEnabled(enabled);
}

bool CMainWnd::IsFirstReportAfterConnection(UINT uMsg) {
    if (uMsg != WM_DeviceLastConfigReport || !m_connection.Present()) return false;
    DuiLib::CControlUI* button = m_PaintManager.FindControl(L"btn_connect_device");
    return button && !button->IsEnabled();
}

void CMainWnd::OnDeviceConnect(WPARAM wParam, LPARAM lParam) {
    CScopeLog trace("CMainWnd::OnDeviceConnect");
    LogPrintfA("wParam(%d), lParam(0x%08X)", int(wParam), unsigned(lParam));
    IDevice* device = reinterpret_cast<IDevice*>(lParam);
    if (!device) return;
    stGlobalParam& record = *m_pGlobalParam;
    device_replies::StoreConnectedDevice(*device, record);
    m_connection.Arrived();
    SetConnectButtonEnabled(false);
    const int type = device->GetDevType();
    if (type == DT_VORBO_SERIES) {
        const int model = device->GetVexoDevType();
        if (model == VEXO_TORVY2_DONGLE) {
            swprintf_s(record.sDeviceVer, L"%s", device->GetDeviceVersion());
            SetConnectButtonEnabled(true);
        } else {
            m_connection.Ask(*device, record, model);
        }
        if (model == VEXO_TORVY2 || model == VEXO_TORVY2_DONGLE)
            main_wnd::StartBurnToolVersionDownload(*this);
    } else if (device_replies::IsUpgradeOnlyType(type)) {
        SetConnectButtonEnabled(true);
    }
    // Every device type can be upgraded: the manager loads the versions offered for it.
    if (CUpgradeUIMgr* upgrade = UpgradeManager()) upgrade->LoadFwVersionInfo();
    SwitchDeviceUI();
}

CUpgradeUIMgr* CMainWnd::UpgradeManager() const {
    return m_pages.FindAs<CUpgradeUIMgr>(L"UpgradeVirtualWnd");
}

CConfigUIMgr* CMainWnd::ConfigManager() const {
    return m_pages.FindAs<CConfigUIMgr>(L"ConfigVirtualWnd");
}

CMacroUIMgr* CMainWnd::MacroManager() const {
    return m_pages.FindAs<CMacroUIMgr>(L"MacroVirtualWnd");
}

void CMainWnd::OnDeviceDisconnect() {
    CScopeLog trace("CMainWnd::OnDeviceDisconnect");
    m_connection.Forget();
    main_wnd::CloseControllerDialogs(m_hWnd);
    ResetUI(false);
    CGlobal::GetInstance()->ResetDeviceState();
}

void CMainWnd::ResetUI(bool keepManagers) {
    CScopeLog trace("CMainWnd::ResetUI");
    if (DuiLib::CControlUI* logo = m_PaintManager.FindControl(L"main_logo"))
        logo->SetAttribute(L"padding", L"20,7,0,0");
    if (DuiLib::CControlUI* corp = m_PaintManager.FindControl(L"corp_name")) corp->SetVisible(true);
    for (const wchar_t* name : {L"opt_light", L"opt_setting", L"opt_macro", L"opt_highlight", L"opt_upgrade",
                                L"btnReset", L"opt_keystrock", L"opt_calibration", L"opt_debug"}) {
        DuiLib::CControlUI* control = m_PaintManager.FindControl(name);
        if (!control) continue;
        control->SetVisible(false);
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control);
            option && wcscmp(name, L"opt_light") != 0)
            option->Selected(false, true);
    }
    for (const wchar_t* name : {L"left_bar", L"bottom_bar"})
        if (DuiLib::CControlUI* bar = m_PaintManager.FindControl(name)) bar->SetVisible(false);
    if (m_pTabLayoutMain) m_pTabLayoutMain->SelectItem(0);
    if (keepManagers) return;
    CConfigUIMgr* config = ConfigManager();
    CUpgradeUIMgr* upgrade = UpgradeManager();
    CMacroUIMgr* macro = MacroManager();
    if (config) config->ResetPath();
    if (macro) macro->ResetPath();
    if (upgrade) upgrade->ResetPath();
    if (config) config->ResetSubUI();
    if (macro) macro->ResetSubUI();
    if (upgrade) upgrade->ResetSubUI();
    if (auto* keyTest = m_pages.FindAs<CTestKeysUIMgr>(L"TestKeyVirtualWnd")) keyTest->ResetUI();
    main_wnd::ResetCalibrations(m_pages);
    main_wnd::ShowWaitingPicture(m_PaintManager.FindControl(L"labelCurrentDeviceImage"));
    SetText(m_PaintManager, L"labelCurrentDeviceName", L"");
    SetText(m_PaintManager, L"labelCurrentDeviceVersion", L"");
    ShowConnectViewFor(m_PaintManager, nullptr);
    SetConnectButtonEnabled(false);
}

void CMainWnd::SwitchDeviceUI() {
    CScopeLog trace("CMainWnd::SwitchDeviceUI");
    CGlobal& global = *CGlobal::GetInstance();
    const std::wstring folder = global.GetDeviceImgDir();
    const struct {
        const wchar_t* control;
        const wchar_t* file;
    } pictures[] = {{L"labelCurrentDeviceImage", L"device_disable.png"},
                    {L"labelCurrentDeviceImage1", L"device_enable.png"},
                    {L"config_device_static", L"device_front.png"},
                    {L"config_device_gif", L"motion.gif"},
                    {L"highlight_device_gif", L"highlight.gif"},
                    {L"macro_device_static", L"device_back.png"},
                    {L"macro_device_gif", L"macro.gif"},
                    {L"label_upgrade_device", L"device_upgrade.png"},
                    {L"key_test_static", L"device_keystrock.png"}};
    for (const auto& picture : pictures)
        if (DuiLib::CControlUI* control = m_PaintManager.FindControl(picture.control))
            control->SetBkImage(device_view::PictureOf(folder.c_str(), picture.file).GetData());

    const std::wstring name = global.GetDeviceName();
    const std::wstring slashName = global.GetDeviceNameWithSlash();
    const DuiLib::CDuiString version = device_view::ShownVersion();
    const DuiLib::CDuiString versionText = device_view::VersionText();
    SetText(m_PaintManager, L"labelCurrentDeviceName", name.c_str(), true);
    SetText(m_PaintManager, L"labelCurrentDeviceVersion", version.GetData());
    SetText(m_PaintManager, L"labelCurrentDeviceName1", name.c_str(), true);
    ShowConnectViewFor(m_PaintManager, name.c_str());
    SetText(m_PaintManager, L"labelCurrentDeviceVersion1", version.GetData());
    for (const wchar_t* label :
         {L"tab_config_device_name", L"label_Calibration_device_name", L"label_Debug_device_name",
          L"tab_macro_device_name", L"tab_highlight_device_name"})
        SetText(m_PaintManager, label, slashName.c_str(), true);
    SetText(m_PaintManager, L"label_upgrade_device_name_navigator", slashName.c_str(), true);
    SetText(m_PaintManager, L"label_upgrade_device_name", name.c_str(), true);
    SetText(m_PaintManager, L"label_upgrade_device_version", versionText.GetData());
    SetText(m_PaintManager, L"tab_keystrock_device_name", slashName.c_str(), true);

    const bool pressKey = global.IsSupportPressKeyCmd();
    for (auto [group, visible] : {std::pair{L"gr_keymap", pressKey}, std::pair{L"gr_keymap_sel", !pressKey}})
        if (const std::vector<DuiLib::CControlUI*>* options = m_PaintManager.GetOptionGroup(group))
            for (DuiLib::CControlUI* option : *options)
                option->SetVisible(visible);
    ShowKeyIndicatorsOfModel();
}

void CMainWnd::ShowKeyIndicatorsOfModel() {
    const stGlobalParam& record = *m_pGlobalParam;
    if (record.nDeviceType != DT_VORBO_SERIES) return;
    const int model = record.nDeviceSubType;
    bool fnKey;
    if (model == VEXO_FENK || model == VEXO_TOLK)
        fnKey = true;
    else if (model == VEXO_AMBRIEL2_PRO || model == VEXO_AMBRIEL2_SE || model == VEXO_PRILL ||
             model == VEXO_FENK_HALL || model == VEXO_VANDREL)
        fnKey = false;
    else
        return;
    if (DuiLib::CControlUI* fn = m_PaintManager.FindControl(L"Key_Fn")) fn->SetVisible(fnKey);
    for (const wchar_t* name :
         {L"key_FnTriangle", L"key_Turbo", L"key_Keymap", L"key_Macromap", L"key_Config"})
        if (DuiLib::CControlUI* key = m_PaintManager.FindControl(name)) key->SetVisible(!fnKey);
}

void CMainWnd::ActOnDeviceMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    const uint8_t* block = BlockOf(wParam);
    switch (uMsg) {
    case WM_PLUGDEVICE:
        OnDeviceConnect(wParam, lParam);
        break;
    case WM_PULLDEVICE:
        OnDeviceDisconnect();
        break;
    case WM_GoToConnectDeviceUI:
        ResetUI(true);
        break;
    case WM_DeviceLastConfigReport:
        if (!block) break;
        {
            CScopeLog trace("CMainWnd::OnDeviceLastConfigReport");
            device_replies::LogProfileReport(block, int(lParam & 0xFF));
            // The manager marks the stored profile equal to the report and shows it; the block stays ours.
            if (CConfigUIMgr* config = ConfigManager()) config->OnDeviceProfileReport(block, int(lParam & 0xFF));
        }
        break;
    case WM_GetDeviceUUIDResponse:
        if (!block) break;
        device_replies::StoreDeviceUUID(block);
        main_wnd::QueueDeviceRegistration(*this);
        // The stored lists belong to the device's id: they load again now that it is known.
        if (CConfigUIMgr* config = ConfigManager()) config->LoadBaseProfiles();
        if (CMacroUIMgr* macro = MacroManager()) macro->LoadMacroProfiles();
        break;
    case WM_GetProfileSizeResponse:
        if (block && device_replies::StoreProfileSize(block, *m_pGlobalParam)) m_connection.OnProfileSizeStored();
        break;
    case WM_GetWirelessFlagResponse:
        if (block) CGlobal::GetInstance()->SetWirelessFlag(device_replies::IsWirelessReply(block));
        break;
    case WM_GetKVZRVersionResponse:
        if (!block) break;
        device_replies::StoreProtocolCode(block, *m_pGlobalParam);
        // The code the connection waits for; a later answer only updates it.
        if (const auto outcome = m_connection.OnProtocolCode(*m_pGlobalParam);
            outcome != device_replies::CConnectionQuestions::Outcome::NotWaiting) {
            if (outcome == device_replies::CConnectionQuestions::Outcome::Ready) SetConnectButtonEnabled(true);
            // A new configuration starts from the default of the form the controller just named.
            if (CConfigUIMgr* config = ConfigManager())
                config->SetDefaultProfile(CProfileAdaptor::GetInstance()->GetDefaultProfile());
        }
        break;
    case WM_DeviceResetResponse:
        main_wnd::ShowDeviceResetReply(m_hWnd, block);
        break;
    case WM_OpenFirmwareUpgradeTutorial:
        if (DuiLib::CControlUI* tutorial = m_PaintManager.FindControl(L"btnFirmwareUpgradeTutorial"))
            m_PaintManager.SendNotify(tutorial, L"click", 0, 0, false);
        break;
    default:
        // The manager has seen every message through the dispatch; the upgrade steps are driven here.
        if (CUpgradeUIMgr* upgrade = UpgradeManager()) upgrade->ActOnUpgradeMessage(uMsg, wParam, lParam);
        break;
    }
}
