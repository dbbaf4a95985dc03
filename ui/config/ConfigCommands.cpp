// The commands of the configuration area (edit the configuration in use, import a shared one, add a
// new one), the row menu and its items, and the opening of the editor.
#include <skinkit/container.h>
#include <skinkit/gif_anim.h>
#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <cwchar>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "config/ConfigSlots.h"
#include "config/ConfigUIMgr.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/NotifyWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/KeyCodes.h"
#include "keymap/KeymapBtnUI.h"
#include "keymap/KeymapSelBtnUI.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/text.h"

namespace {

IDevice* Device() {
    return CGlobal::GetInstance()->GetGlobalParam()->pDevice;
}

// The device picture of the editor page at each position of the "settingbar" option group.
const wchar_t* PictureFormatAt(int position) {
    switch (position) {
    case 1:
    case 3:
    case 7:
        return L"file='%s\\motion.gif'";
    case 4:
        return L"file='%s\\joystick.gif'";
    case 5:
        return L"file='%s\\trigger.gif'";
    case 6:
        return L"file='%s\\keymap.gif'";
    default:
        return nullptr;
    }
}

} // namespace

void CConfigUIMgr::OpenEditor(const stProfile& profile, const std::wstring& headerName, bool languageId) {
    if (auto* name = dynamic_cast<DuiLib::CLabelUI*>(FindConfigControl(L"tab_config_feature_name")))
        name->SetTextColor(0xFF282828);
    SetControlVisible(L"tab_config_placeholder", true);
    if (DuiLib::CControlUI* name = FindConfigControl(L"tab_config_profile_name")) {
        name->SetResourceText(languageId);
        name->SetText(headerName.c_str());
    }
    LoadProfile(profile);
    if (const std::vector<DuiLib::CControlUI*>* bar = m_pPaintManager->GetOptionGroup(L"settingbar");
        bar && !bar->empty()) {
        if (auto* first = dynamic_cast<DuiLib::COptionUI*>(bar->front())) first->Selected(true, false);
        for (size_t i = 0; i < bar->size(); ++i) {
            auto* option = dynamic_cast<DuiLib::COptionUI*>((*bar)[i]);
            if (!option || !option->IsSelected()) continue;
            std::wstring image;
            if (const wchar_t* format = PictureFormatAt(int(i))) {
                wchar_t text[512];
                swprintf_s(text, format, CGlobal::GetInstance()->GetDeviceImgDir());
                image = text;
            }
            if (auto* gif = dynamic_cast<DuiLib::CGifAnimUI*>(FindConfigControl(L"config_device_gif")))
                gif->SetBkImage(image.c_str());
            SetControlVisible(L"config_device_static", false);
            SetControlVisible(L"config_device_gif", true);
            break;
        }
    }
    SetControlVisible(L"btn_restore_config", false);
    SetControlVisible(L"btn_save_config", true);
    if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(FindConfigControl(L"config_tab_switch")))
        tabs->SelectItem(1);
    if (DuiLib::CControlUI* setting = FindConfigControl(L"config_setting"))
        if (auto* body = dynamic_cast<DuiLib::CContainerUI*>(
                m_pPaintManager->FindSubControlByName(setting, L"tab_setting_vlayout")))
            body->SetScrollPos({0, 0});
    m_uiPathMgr.go_path(L"config_tab_switch", 1);
}

void CConfigUIMgr::EditDeviceCurrentConfig() {
    CScopeLog trace("CConfigUIMgr::EditDeviceCurrentConfig");
    m_sLastProfileTag = kDeviceConfigTag;
    m_profileBeforeEdit = CProfileAdaptor::GetInstance()->GetCurrentProfileFromDevice();
    OpenEditor(m_deviceProfile, L"device_current_config_text", true);
}

void CConfigUIMgr::OnClick_btn_config_shortcut(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnClick_btn_config_shortcut");
    LogPrintfA("edit the configuration the controller holds");
    if (DuiLib::COptionUI* selected = GetSelectedProfile()) {
        LogPrintfW(L"pCtrl->GetName(%s), pCtrl->GetUserData(%s)", selected->GetName().GetData(),
                   selected->GetUserData().GetData());
        OnMenuClicked_Edit(L"menu_edit_config", selected->GetUserData().GetData());
    } else {
        EditDeviceCurrentConfig();
    }
}

void CConfigUIMgr::OnClick_btn_config_import(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnClick_btn_config_import");
    LogPrintfA("the import button was clicked");
    if (m_nConfigCount >= kMaxConfigs) {
        CNotifyWnd::ShowNotifyWnd(OwnerWindow(), L"list_full_text", L"list_full_delete_text",
                                  L"confirm_text");
        return;
    }
    std::wstring code;
    if (CNormalEditWnd::ShowEditWndWithTip(OwnerWindow(), code, L"import_config_text",
                                           L"import_config_tip_text", L"confirm_text", L"cancel_text",
                                           false) != 1)
        return;
    const std::string phone = CMacAddress::GetMacAddressEx(),
                      device = CGlobal::GetInstance()->GetDeviceUUID();
    const std::string shareCode = UnicodeToAnsi(code);
    QueueIntoSlot(m_slotLock, m_importSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::ImportShareConfig(phone, device, shareCode, guid);
    });
}

void CConfigUIMgr::OnClick_btn_add_config(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnClick_btn_add_config");
    LogPrintfA("add a configuration");
    if (m_nConfigCount >= kMaxConfigs) {
        CToast::ShowToast(OwnerWindow(),
                          DuiLib::CResourceManager::GetInstance()->GetText(L"list_full_text").GetData(), L"",
                          0x40, 1500);
        return;
    }
    CProfileAdaptor* adaptor = CProfileAdaptor::GetInstance();
    m_profileBeforeEdit = adaptor->GetCurrentProfileFromDevice();
    ResetDefaultProfile();
    adaptor->Set_gamepad_set_t_ToDefault();
    m_sLastProfileTag.clear();
    OpenEditor(m_defaultProfile, L"custom_text", true);
    adaptor->Apply2Gamepad(&m_defaultProfile, false);
    RequestDeviceBaseProfile();
}

void CConfigUIMgr::OnClick_btn_config_setting(DuiLib::TNotifyUI& msg) {
    m_pConfigMenu.reset();
    if (!msg.pSender || !m_pPaintManager) return;
    POINT point{};
    GetCursorPos(&point);
    m_pConfigMenu = std::make_unique<DuiLib::CMenuWnd>();
    if (!m_pConfigMenu->Init(nullptr, L"menu_config.xml", point, m_pPaintManager, nullptr,
                             DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top))
        return;
    DuiLib::CMenuUI* root = m_pConfigMenu->GetMenuRoot();
    if (!root) return;
    const DuiLib::CDuiString tag = msg.pSender->GetUserData();
    for (int i = 0; i < root->GetCount(); ++i) {
        DuiLib::CControlUI* item = root->GetItemAt(i);
        item->SetUserData(tag.GetData());
        item->SetFixedWidth(170);
    }
    m_pConfigMenu->FitToItems();
}

// Each button of the key group goes back to its own key, and the entry of the key its name gives is
// cleared to that: the buttons' order in the layout does not matter.
void CConfigUIMgr::OnClick_btn_keymap_restore(DuiLib::TNotifyUI& msg) {
    if (!m_pPaintManager) return;
    UpdateWindow(OwnerWindow());
    stProfile* profile = GetCurConfigProfile(m_sLastProfileTag);
    if (!profile) return;
    const stProfile defaults;
    bool same = true;
    for (int i = 0; i < kProfileKeyMapCount; ++i)
        same = same && profile->keymap[i] == defaults.keymap[i];
    if (same) return;
    if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"restore_text", L"restore_keymap_text", L"yes_text",
                            L"no_text") != 1)
        return;
    // The dialog ran its own loop: the profile under edit may have gone with a reload.
    profile = GetCurConfigProfile(m_sLastProfileTag);
    if (!profile) return;
    const bool capture = CGlobal::GetInstance()->IsSupportPressKeyCmd();
    if (const std::vector<DuiLib::CControlUI*>* group =
            m_pPaintManager->GetOptionGroup(capture ? L"gr_keymap" : L"gr_keymap_sel")) {
        for (DuiLib::CControlUI* control : *group) {
            int index = -1;
            std::vector<int> keys;
            if (auto* button = dynamic_cast<CKeymapBtnUI*>(control); capture && button) {
                button->ResetDefault();
                index = GetKeyIndexByName(button->GetName().GetData());
                keys = button->GetKeys().padKeys;
            } else if (auto* picker = dynamic_cast<CKeymapSelBtnUI*>(control); !capture && picker) {
                picker->ResetDefault();
                index = GetKeyIndexBySelName(picker->GetName().GetData());
                keys = *picker->GetKeys();
            }
            if (index < 0 || index >= kProfileKeyMapCount) continue;
            profile->keymap[index] = stKeyMap{};
            profile->keymap[index].nKey = index;
            profile->keymap[index].vecKeys = keys;
        }
        CProfileAdaptor::GetInstance()->Apply2Gamepad(profile, false);
    }
    if (capture)
        if (IDevice* device = Device()) device->StartKeymap(0);
}

CKeymapBtnUI* CConfigUIMgr::CapturingKeymapButton() const {
    if (!m_pPaintManager) return nullptr;
    const std::vector<DuiLib::CControlUI*>* group = m_pPaintManager->GetOptionGroup(L"gr_keymap");
    if (!group) return nullptr;
    for (DuiLib::CControlUI* control : *group)
        if (auto* button = dynamic_cast<CKeymapBtnUI*>(control); button && button->IsSelected()) return button;
    return nullptr;
}

void CConfigUIMgr::InitKeyMap(const stProfile& profile) {
    if (!m_pPaintManager) return;
    const bool capture = CGlobal::GetInstance()->IsSupportPressKeyCmd();
    auto show = [](auto* button, const stKeyMap& entry) {
        if (!button) return;
        button->SetKeymap(entry.nMapType, entry.vecKeys);
        button->UpdateTurboVisible();
        button->UpdateKeyPicture();
        button->SetTurboState(entry.bTurbo != 0);
    };
    for (int i = 0; i < kEditorKeyCount; ++i) {
        const stKeyMap& entry = profile.keymap[i];
        if (capture)
            show(dynamic_cast<CKeymapBtnUI*>(FindConfigControl(GetKeyButtonName(entry.nKey).c_str())), entry);
        else
            show(dynamic_cast<CKeymapSelBtnUI*>(FindConfigControl(GetKeySelButtonName(entry.nKey).c_str())), entry);
    }
}

void CConfigUIMgr::NotifyKeyDown(UINT uMsg, WPARAM key, LPARAM lParam) {
    if (!CGlobal::GetInstance()->IsSupportPressKeyCmd()) return;
    CKeymapBtnUI* button = CapturingKeymapButton();
    if (!button) return;
    const stKeymapKeys before = button->GetKeys();
    if (uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN) {
        button->AddKeyboardKey(int(key));
    } else if (uMsg == WM_PAD_KEY_DOWN && lParam) {
        const auto* record = reinterpret_cast<const stPadKeyDown*>(lParam);
        button->AddPadKeys(record->nKeys, record->nState);
    } else {
        return;
    }
    if (button->GetKeys() != before) StoreCapturedBinding(button);
}

void CConfigUIMgr::StoreCapturedBinding(CKeymapBtnUI* button) {
    const int index = button->OwnKey();
    stProfile* profile = GetCurConfigProfile(m_sLastProfileTag);
    if (!profile || index < 0 || index >= kEditorKeyCount) return;
    const stKeymapKeys keys = button->GetKeys();
    stKeyMap& entry = profile->keymap[index];
    entry.nKey = index;
    entry.nMapType = keys.Type();
    entry.vecKeys = keys.Type() == keymap::kPadBinding ? keys.padKeys : keys.keyboardKeys;
    entry.bTurbo = button->GetTurboState() ? 1 : 0;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(profile, false);
}

void CConfigUIMgr::OnKeymapStart(DuiLib::CControlUI* sender, WPARAM, LPARAM) {
    CScopeLog trace("CConfigUIMgr::OnKeymapStart");
    LogPrintfW(L"sender(%s)", sender ? sender->GetName().GetData() : L"");
    // The controller reports its pressed keys while a capture button waits.
    if (!dynamic_cast<CKeymapBtnUI*>(sender) || !CGlobal::GetInstance()->IsSupportPressKeyCmd()) return;
    if (IDevice* device = Device()) device->StartKeymap(1);
}

void CConfigUIMgr::OnKeymapStop(DuiLib::CControlUI* sender, WPARAM, LPARAM) {
    CScopeLog trace("CConfigUIMgr::OnKeymapStop");
    LogPrintfW(L"sender(%s)", sender ? sender->GetName().GetData() : L"");
    if (!dynamic_cast<CKeymapBtnUI*>(sender) || !CGlobal::GetInstance()->IsSupportPressKeyCmd()) return;
    if (IDevice* device = Device()) device->StartKeymap(0);
}

void CConfigUIMgr::OnKeymapChange(DuiLib::CControlUI* sender, WPARAM, LPARAM) {
    CScopeLog trace("CConfigUIMgr::OnKeymapChange");
    if (auto* button = dynamic_cast<CKeymapBtnUI*>(sender)) StoreCapturedBinding(button);
}

void CConfigUIMgr::OnKeymapSave(DuiLib::CControlUI* sender, WPARAM, LPARAM) {
    CScopeLog trace("CConfigUIMgr::OnKeymapSave");
    auto* button = dynamic_cast<CKeymapSelBtnUI*>(sender);
    LogPrintfW(L"sender(%s)", sender ? sender->GetName().GetData() : L"");
    if (!button) return;
    const int index = button->OwnKey();
    stProfile* profile = GetCurConfigProfile(m_sLastProfileTag);
    if (!profile || index < 0 || index >= kEditorKeyCount) return;
    stKeyMap& entry = profile->keymap[index];
    entry.nKey = index;
    entry.nMapType = button->GetKeymapType();
    entry.vecKeys = *button->GetKeys();
    auto* box = button->GetUserData().IsEmpty()
                    ? nullptr
                    : dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(button->GetUserData().GetData()));
    entry.bTurbo = box && box->IsSelected() && box->GetParent() && box->GetParent()->IsVisible() ? 1 : 0;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(profile, true);
}

bool CConfigUIMgr::OnMenuClicked(const std::wstring& name, const std::wstring& userData) {
    LogPrintfW(L"sMenuName(%s), sUserData(%s)", name.c_str(), userData.c_str());
    if (name == L"menu_edit_config") return OnMenuClicked_Edit(name, userData);
    if (name == L"menu_delete_config") return OnMenuClicked_Delete(name, userData);
    if (name == L"menu_share_config") return OnMenuClicked_Share(name, userData);
    if (name == L"menu_rename_config") return OnMenuClicked_Rename(name, userData);
    return false;
}

bool CConfigUIMgr::OnMenuClicked_Edit(const std::wstring& name, const std::wstring& tag) {
    CScopeLog trace("CConfigUIMgr::OnMenuClicked_Edit");
    stConfigCombination* config = FindConfig(tag);
    if (!config) return false;
    DuiLib::CControlUI* option =
        m_pPaintManager->FindSubControlByName(config->pElement, L"opt_config_selected");
    const wchar_t* index = option ? option->GetCustomAttribute(L"iDataArrayIndex") : nullptr;
    if (!ConfigFitsDevice(index ? int(wcstol(index, nullptr, 10)) : -1)) return true;
    // The dialogs ran their own message loops: the row may have gone with a reload.
    config = FindConfig(tag);
    if (!config) return true;
    m_sLastProfileTag = tag;
    m_profileBeforeEdit = CProfileAdaptor::GetInstance()->GetCurrentProfileFromDevice();
    DuiLib::CControlUI* label = RowLabel(*config, L"labelConfigName");
    const std::wstring rowName = label ? label->GetText().GetData() : config->profile.sName;
    OpenEditor(config->profile, rowName, false);
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&config->profile, false);
    return true;
}

bool CConfigUIMgr::OnMenuClicked_Delete(const std::wstring& name, const std::wstring& tag) {
    CScopeLog trace("CConfigUIMgr::OnMenuClicked_Delete");
    if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"delete_text", L"delete_config_text", L"yes_text", L"no_text") !=
        1)
        return true;
    if (stConfigCombination* config = FindConfig(tag)) {
        RemoveBaseProfile(&config->profile);
        RefreshAddConfigButton();
    }
    return true;
}

bool CConfigUIMgr::OnMenuClicked_Rename(const std::wstring& name, const std::wstring& tag) {
    CScopeLog trace("CConfigUIMgr::OnMenuClicked_Rename");
    stConfigCombination* config = FindConfig(tag);
    if (!config) return false;
    std::wstring newName = config->profile.sName;
    if (CNormalEditWnd::ShowEditWndWithTip(OwnerWindow(), newName, L"rename_text", L"custom_text",
                                           L"confirm_text", L"cancel_text", true) != 1)
        return true;
    config = FindConfig(tag);
    if (!config) return true;
    if (DuiLib::CControlUI* label = RowLabel(*config, L"labelConfigName")) {
        label->SetResourceText(false);
        label->SetText(newName.c_str());
    }
    for (stProfile* profile : {&config->profile, &config->shadow}) {
        wcsncpy(profile->sName, newName.c_str(), kProfileNameLength - 1);
        profile->sName[kProfileNameLength - 1] = 0;
    }
    const int64_t id = config->profile.nId;
    const std::string utf8 = platform::win32::WideToUtf8(newName);
    QueueIntoSlot(m_slotLock, m_renameSlot,
                  [&](std::string& guid) { return CWebServiceAccessCenter::RenameConfig(id, utf8, guid); });
    return true;
}

bool CConfigUIMgr::OnMenuClicked_Share(const std::wstring& name, const std::wstring& tag) {
    CScopeLog trace("CConfigUIMgr::OnMenuClicked_Share");
    stConfigCombination* config = FindConfig(tag);
    if (!config) return false;
    std::string json;
    if (!CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(&config->profile, &json)) return true;
    CGlobal& global = *CGlobal::GetInstance();
    IDevice* device = Device();
    // The protocol code the controller gave at its connection, kept current by each of its answers:
    // asking again would hold the window until the controller answers.
    const std::string phone = CMacAddress::GetMacAddressEx(), devUuid = global.GetDeviceUUID();
    const std::string configName = platform::win32::WideToUtf8(config->profile.sName);
    const std::string firmware = device ? UnicodeToAnsi(device->GetDeviceVersion()) : std::string();
    const std::string model = UnicodeToAnsi(global.GetDeviceShareName());
    const std::string kvzr = std::to_string(global.GetProtocolCode());
    QueueIntoSlot(m_slotLock, m_shareSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::ShareConfig(phone, devUuid, configName, json, firmware, model, kvzr,
                                                    guid, 1);
    });
    return true;
}
