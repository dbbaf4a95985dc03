// Picking a stored configuration, saving the one under edit, leaving the editor and deleting every
// stored configuration; and the return of the controller to the configuration in use.
#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include <cstdlib>
#include <cwchar>

#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "config/ConfigUIMgr.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"

namespace {

// clang-format off
constexpr const wchar_t* kOtherFirmwareText = L"This_configuration_is_inconsistent_with_the_current_device_firmware_version_do_you_want_to_continue_text";
// clang-format on

IDevice* Device() {
    return CGlobal::GetInstance()->GetGlobalParam()->pDevice;
}

// Applies the profile to the controller and makes it permanent there.
void ApplyAndKeep(const stProfile* profile) {
    if (!profile) return;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(profile, false);
    if (IDevice* device = Device()) device->Save2Device();
}

void SelectPage(const stUIPath& entry) {
    if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(entry.layout)) tabs->SelectItem(entry.selectIndex);
}

int DataIndexOf(DuiLib::CControlUI* control) {
    const wchar_t* text = control ? control->GetCustomAttribute(L"iDataArrayIndex") : nullptr;
    return text ? int(wcstol(text, nullptr, 10)) : -1;
}

} // namespace

bool CConfigUIMgr::ConfigFitsDevice(int dataIndex) {
    stConfigInfo entry;
    if (dataIndex >= 0 && dataIndex < int(m_configList.configList.size()))
        entry = m_configList.configList[size_t(dataIndex)];
    const ConfigFit fit = FitOfEntry(entry);
    if (fit == ConfigFit::OtherProtocol) {
        CMsgBox::ShowMsgBox(OwnerWindow(),
                            DuiLib::CResourceManager::GetInstance()
                                ->GetText(L"This_configuration_does_not_apply_to_current_devices_text")
                                .GetData(),
                            L"tip_text", 0x30, 0, nullptr, kMsgBoxNoPreset);
        return false;
    }
    if (fit == ConfigFit::OtherFirmware) {
        const int answer = CMsgBox::ShowMsgBox(
            OwnerWindow(), DuiLib::CResourceManager::GetInstance()->GetText(kOtherFirmwareText).GetData(),
            L"tip_text", 0x24, 0, nullptr, kMsgBoxNoPreset);
        if (answer != IDYES) return false;
    }
    return true;
}

void CConfigUIMgr::OnSelectChanged_opt_config_selected(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnSelectChanged_opt_config_selected");
    if (msg.wParam == 0 || !msg.pSender) return;
    if (!ConfigFitsDevice(DataIndexOf(msg.pSender))) {
        // The reload drops the selection the user made.
        ClickRefresh(true);
        return;
    }
    RefreshConfigNameColor();
    if (DuiLib::CControlUI* shortcut = FindConfigControl(L"btn_config_shortcut")) {
        DuiLib::CControlUI* label =
            msg.pSender->GetParent()
                ? m_pPaintManager->FindSubControlByName(msg.pSender->GetParent(), L"labelConfigName")
                : nullptr;
        shortcut->SetResourceText(false);
        shortcut->SetText(label ? label->GetText().GetData() : L"");
    }
    ApplyAndKeep(GetCurConfigProfile(msg.pSender->GetUserData().GetData()));
}

bool CConfigUIMgr::AskConfigName(std::wstring& name) {
    name.clear();
    return CNormalEditWnd::ShowEditWndWithTip(OwnerWindow(), name, L"save_text", L"custom_text",
                                              L"confirm_text", L"cancel_text", true) == 1;
}

void CConfigUIMgr::StoreNewConfig(const stProfile& profile, const std::wstring& name,
                                  const std::wstring& firmwareVersion) {
    // A copy: the profile may be one that the new row's vector growth moves.
    const stProfile source = profile;
    if (stConfigCombination* config = AddItem(name, firmwareVersion, 0, -1)) {
        config->profile = source;
        wcsncpy(config->profile.sName, name.c_str(), kProfileNameLength - 1);
        config->profile.sName[kProfileNameLength - 1] = 0;
        AddBaseProfile(&config->profile, "", 0);
        config->shadow = config->profile;
    }
    RefreshAddConfigButton();
}

bool CConfigUIMgr::SaveAsNewConfig(const stProfile& profile, const std::wstring& firmwareVersion) {
    std::wstring name;
    if (!AskConfigName(name)) return false;
    StoreNewConfig(profile, name, firmwareVersion);
    return true;
}

void CConfigUIMgr::CloseEditorHeader() {
    if (auto* name = dynamic_cast<DuiLib::CLabelUI*>(FindConfigControl(L"tab_config_feature_name")))
        name->SetTextColor(0xFFC4C4C4);
    SetControlText(L"tab_config_profile_name", L"");
    SetControlVisible(L"tab_config_placeholder", false);
    SetControlVisible(L"config_device_gif", false);
    SetControlVisible(L"config_device_static", true);
    SetControlVisible(L"btn_save_config", false);
    SetControlVisible(L"btn_restore_config", true);
}

void CConfigUIMgr::OnClick_btn_back_config(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnClick_btn_back_config");
    if (!m_uiPathMgr.back_path()) return;
    const stUIPath entry = m_uiPathMgr.cur_path();
    if (!entry.layout) return;
    if (entry.itemName == L"root_path" || entry.layout->GetName() == L"tabLayoutMain") LeaveToTopLevel();
    if (entry.itemName == L"config_manager") {
        if (wcscasecmp(m_sLastProfileTag.c_str(), kDeviceConfigTag) == 0) {
            if (!SaveAsNewConfig(m_deviceProfile, CGlobal::GetInstance()->GetDeviceVer())) {
                ResetDefaultProfile();
                RestoreLastConfig();
            }
        } else if (m_sLastProfileTag.empty()) {
            SaveAsNewConfig(m_defaultProfile, CGlobal::GetInstance()->GetDeviceVer());
            ResetDefaultProfile();
            RestoreLastConfig();
        } else if (stConfigCombination* config = FindConfig(m_sLastProfileTag)) {
            if (config->profile != config->shadow) {
                if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"tip_text", L"detect_unsaved_text", L"yes_text",
                                        L"no_text") == 1) {
                    config->shadow = config->profile;
                    ChangeBaseProfile(&config->profile);
                } else {
                    config->profile = config->shadow;
                }
            }
            RestoreLastConfig();
        } else {
            // The row went with a reload while the editor was open: nothing is saved or applied for it.
            RestoreLastConfig();
        }
        StopKeymapCapture();
        CloseEditorHeader();
        RequestDeviceBaseProfile();
    }
    SelectPage(entry);
    RunDeferredReload();
}

void CConfigUIMgr::OnClick_btn_save_config(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnClick_btn_save_config");
    const bool deviceConfig = wcscasecmp(m_sLastProfileTag.c_str(), kDeviceConfigTag) == 0;
    if (deviceConfig || m_sLastProfileTag.empty()) {
        const stProfile& profile = deviceConfig ? m_deviceProfile : m_defaultProfile;
        IDevice* device = Device();
        const std::wstring firmware = device ? device->GetDeviceVersion() : L"";
        std::wstring name;
        if (AskConfigName(name) && m_uiPathMgr.back_path()) {
            const stUIPath entry = m_uiPathMgr.cur_path();
            if (entry.itemName == L"config_manager") {
                StoreNewConfig(profile, name, firmware);
                ResetDefaultProfile();
                CloseEditorHeader();
                if (!deviceConfig) RestoreLastConfig();
            }
            SelectPage(entry);
            RunDeferredReload();
        }
    } else if (stConfigCombination* config = FindConfig(m_sLastProfileTag)) {
        config->shadow = config->profile;
        ChangeBaseProfile(&config->profile);
        CProfileAdaptor::GetInstance()->Apply2Gamepad(&config->profile, false);
        if (DuiLib::CControlUI* back = FindConfigControl(L"btn_back_config"))
            m_pPaintManager->SendNotify(back, L"click", 0, 0, false);
    }
    StopKeymapCapture();
    RequestDeviceBaseProfile();
}

void CConfigUIMgr::OnClick_btn_restore_config(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnClick_btn_restore_config");
    if (m_vecConfigs.empty()) return;
    if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"restore_text", L"restore_config_text", L"yes_text",
                            L"no_text") != 1)
        return;
    for (const stConfigCombination& config : m_vecConfigs)
        RemoveBaseProfile(&config.profile);
    ClearConfigList();
    if (DuiLib::CControlUI* shortcut = FindConfigControl(L"btn_config_shortcut")) {
        shortcut->SetResourceText(true);
        shortcut->SetText(L"current_config_unnamed_text");
    }
    m_sLastProfileTag.clear();
    RefreshAddConfigButton();
}

void CConfigUIMgr::RestoreLastConfig() {
    if (DuiLib::COptionUI* selected = GetSelectedProfile())
        ApplyAndKeep(GetConfigProfileByOptionCtrl(selected));
    else
        RestoreDeviceConfigBeforeEdit();
}

void CConfigUIMgr::RestoreDeviceConfigBeforeEdit() {
    CProfileAdaptor::GetInstance()->RestorePadSetBeforeEdit();
    ApplyAndKeep(&m_profileBeforeEdit);
}

DuiLib::COptionUI* CConfigUIMgr::GetSelectedProfile() const {
    if (!m_pPaintManager) return nullptr;
    const std::vector<DuiLib::CControlUI*>* group = m_pPaintManager->GetOptionGroup(L"gp_config");
    if (!group) return nullptr;
    for (DuiLib::CControlUI* control : *group)
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control); option && option->IsSelected())
            return option;
    return nullptr;
}

void CConfigUIMgr::StopKeymapCapture() {
    if (!CGlobal::GetInstance()->IsSupportPressKeyCmd() || !m_pPaintManager) return;
    if (const std::vector<DuiLib::CControlUI*>* group = m_pPaintManager->GetOptionGroup(L"gr_keymap"))
        for (DuiLib::CControlUI* control : *group)
            if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control); option && option->IsSelected()) {
                option->Selected(false, true);
                break;
            }
    if (IDevice* device = Device()) device->StartKeymap(0);
}
