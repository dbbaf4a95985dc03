// The list rows, the mark of the row that equals the controller's reported profile, and the editor's
// fill from a profile.
#include <skinkit/container.h>
#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "config/ConfigUIMgr.h"
#include "core/Global.h"
#include "core/VersionText.h"
#include "profile/ProfileAdaptor.h"

namespace {

constexpr const wchar_t* kRowLayout = L"feature\\ListItemConfig.xml";
std::wstring RowTag(const DuiLib::CControlUI* row) {
    wchar_t text[32];
    swprintf_s(text, L"%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(row)));
    return text;
}

void SelectQuietly(DuiLib::CControlUI* control, bool selected) {
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control)) option->Selected(selected, false);
}

} // namespace

DuiLib::CControlUI* CConfigUIMgr::RowLabel(const stConfigCombination& config, const wchar_t* name) const {
    if (!m_pPaintManager || !config.pElement) return nullptr;
    DuiLib::CControlUI* option =
        m_pPaintManager->FindSubControlByName(config.pElement, L"opt_config_selected");
    DuiLib::CControlUI* scope = option && option->GetParent() ? option->GetParent() : config.pElement;
    return m_pPaintManager->FindSubControlByName(scope, name);
}

bool CConfigUIMgr::EditorOpen() const {
    // The save button shows exactly while the editor page is the one selected; the page itself
    // may be behind another tab of the window.
    auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(FindConfigControl(L"config_tab_switch"));
    return tabs && tabs->GetCurSel() == 1;
}

stConfigCombination* CConfigUIMgr::FindConfig(const std::wstring& tag) {
    if (tag.empty()) return nullptr;
    for (stConfigCombination& config : m_vecConfigs)
        if (config.pElement && tag == config.pElement->GetUserData().GetData()) {
            DecodeRow(config);
            return &config;
        }
    return nullptr;
}

void CConfigUIMgr::DecodeRow(stConfigCombination& config) {
    if (!config.pElement || m_undecodedRows.erase(config.pElement) == 0) return;
    for (const stConfigInfo& entry : m_configList.configList)
        if (entry.listRow == config.pElement) {
            config.profile = ProfileOfEntry(entry);
            config.shadow = config.profile;
            return;
        }
}

stProfile* CConfigUIMgr::GetCurConfigProfile(const std::wstring& tag) {
    LogPrintfW(L"strTag(%s)", tag.c_str());
    if (wcscasecmp(tag.c_str(), kDeviceConfigTag) == 0) return &m_deviceProfile;
    if (tag.empty()) return &m_defaultProfile;
    stConfigCombination* config = FindConfig(tag);
    return config ? &config->profile : nullptr;
}

stProfile* CConfigUIMgr::GetCurConfigProfileShadow(const std::wstring& tag) {
    stConfigCombination* config = FindConfig(tag);
    return config ? &config->shadow : nullptr;
}

stProfile* CConfigUIMgr::GetConfigProfileByOptionCtrl(DuiLib::CControlUI* option) {
    return option ? GetCurConfigProfile(option->GetUserData().GetData()) : nullptr;
}

stConfigCombination* CConfigUIMgr::AddItem(const std::wstring& name, const std::wstring& firmwareVersion, int,
                                           int dataIndex) {
    CScopeLog trace("CConfigUIMgr::AddItem");
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(FindConfigControl(L"tab_config_vlayout"));
    if (!list || !m_pPaintManager) return nullptr;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* row = builder.Create(kRowLayout, nullptr, m_pBuilderCallback, m_pPaintManager);
    if (!row) {
        LogPrintfA("return NULL, the row layout cannot be built");
        return nullptr;
    }
    // A new row may take the address of a removed one that was never decoded: it is not that entry.
    m_undecodedRows.erase(row);
    for (stConfigInfo& entry : m_configList.configList)
        if (entry.listRow == row) entry.listRow = nullptr;
    const std::wstring tag = RowTag(row);
    row->SetUserData(tag.c_str());
    auto sub = [&](const wchar_t* control) { return m_pPaintManager->FindSubControlByName(row, control); };
    const std::wstring index = std::to_wstring(dataIndex);
    for (const wchar_t* control : {L"opt_config_selected", L"btn_config_setting"})
        if (DuiLib::CControlUI* c = sub(control)) {
            c->SetUserData(tag.c_str());
            c->RemoveCustomAttribute(L"iDataArrayIndex");
            c->AddCustomAttribute(L"iDataArrayIndex", index.c_str());
        }
    if (DuiLib::CControlUI* label = sub(L"labelConfigName")) {
        label->SetResourceText(false);
        label->SetUserData(tag.c_str());
        label->SetText(name.c_str());
    }
    if (DuiLib::CControlUI* label = sub(L"labelFirmwareInfo")) {
        std::wstring line =
            DuiLib::CResourceManager::GetInstance()->GetText(L"firmware_version_text").GetData();
        line += L": " + FirmwareVersionText(firmwareVersion);
        label->SetResourceText(false);
        label->SetText(line.c_str());
    }
    DuiLib::CControlUI* addMore = m_pPaintManager->FindSubControlByName(list, L"hl_add_more_config");
    const int at = addMore ? list->GetItemIndex(addMore) : -1;
    if (at >= 0)
        list->AddAt(row, at);
    else
        list->Add(row);
    stConfigCombination& config = m_vecConfigs.emplace_back(name.c_str());
    config.pElement = row;
    return &config;
}

void CConfigUIMgr::ClearConfigList() {
    CScopeLog trace("CConfigUIMgr::ClearConfigList");
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(FindConfigControl(L"tab_config_vlayout"));
    for (const stConfigCombination& config : m_vecConfigs)
        if (list && config.pElement) list->Remove(config.pElement);
    m_vecConfigs.clear();
    m_undecodedRows.clear();
}

void CConfigUIMgr::FillConfigList(stConfigListInfo info) {
    ClearConfigList();
    for (stConfigInfo& entry : info.configList)
        CompleteProtocol(entry);
    m_configList = std::move(info);
    for (size_t i = 0; i < m_configList.configList.size(); ++i) {
        stConfigInfo& entry = m_configList.configList[i];
        stConfigCombination* config =
            AddItem(AnsiToUnicode(entry.configName), AnsiToUnicode(entry.firmwareVersion), 0, int(i));
        if (!config) continue;
        entry.listRow = config->pElement;
        // What is read of a row before it is opened: its name (both made with it by AddItem) and its id.
        config->profile.nId = config->shadow.nId = entry.id;
        m_undecodedRows.insert(config->pElement);
    }
    m_nConfigCount = int(m_configList.configList.size());
}

void CConfigUIMgr::RefreshConfigNameColor() {
    if (!m_pPaintManager) return;
    const std::vector<DuiLib::CControlUI*>* group = m_pPaintManager->GetOptionGroup(L"gp_config");
    if (!group) return;
    for (DuiLib::CControlUI* control : *group) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(control);
        if (!option || !option->GetParent()) continue;
        auto* label = dynamic_cast<DuiLib::CLabelUI*>(
            m_pPaintManager->FindSubControlByName(option->GetParent(), L"labelConfigName"));
        if (!label) continue;
        DWORD selected = option->GetSelectedTextColor();
        if (!selected) selected = m_pPaintManager->GetDefaultFontColor();
        label->SetTextColor(option->IsSelected() ? selected : option->GetDisabledTextColor());
    }
}

void CConfigUIMgr::RequestDeviceBaseProfile() {
    CProfileAdaptor::GetInstance()->RequestReport();
}

template <class Image> void CConfigUIMgr::RefreshConfigListStatus(const void* block) {
    if (!block) return;
    stProfile reported;
    ExtractProfile(ImageOfReport<Image>(block), reported);
    m_deviceProfile = reported;
    // While a configuration is open in the editor the marks stay as they are.
    if (EditorOpen()) return;
    DuiLib::CControlUI* shortcut = FindConfigControl(L"btn_config_shortcut");
    bool matched = false;
    for (stConfigCombination& config : m_vecConfigs) {
        if (!config.pElement) continue;
        DecodeRow(config);
        DuiLib::CControlUI* option =
            m_pPaintManager->FindSubControlByName(config.pElement, L"opt_config_selected");
        if (config.profile == m_deviceProfile) {
            SelectQuietly(option, true);
            if (shortcut) {
                shortcut->SetResourceText(false);
                DuiLib::CControlUI* label = RowLabel(config, L"labelConfigName");
                shortcut->SetText(label ? label->GetText().GetData() : config.profile.sName);
            }
            matched = true;
        } else {
            SelectQuietly(option, false);
        }
    }
    if (!matched && shortcut) {
        shortcut->SetResourceText(true);
        shortcut->SetText(L"current_config_unnamed_text");
    }
    RefreshConfigNameColor();
}

template <class Image> void CConfigUIMgr::LoadProfileOf(const void* block) {
    if (!block) return;
    const Image image = ImageOfReport<Image>(block);
    stProfile reported;
    ExtractProfile(image, reported);
    CProfileAdaptor::GetInstance()->Set_gamepad_set_t(&image);
    LoadProfile(reported);
}

void CConfigUIMgr::RefreshConfigListStatus_v34(const void* block) {
    RefreshConfigListStatus<gamepad_set_240_v34_t>(block);
}
void CConfigUIMgr::RefreshConfigListStatus_v35(const void* block) {
    RefreshConfigListStatus<gamepad_set_240_v35_t>(block);
}
void CConfigUIMgr::RefreshConfigListStatus_v36(const void* block) {
    RefreshConfigListStatus<gamepad_set_280_v36_t>(block);
}
void CConfigUIMgr::RefreshConfigListStatus_v37(const void* block) {
    RefreshConfigListStatus<gamepad_set_484_v37_t>(block);
}
void CConfigUIMgr::LoadProfile_v34(const void* block) {
    LoadProfileOf<gamepad_set_240_v34_t>(block);
}
void CConfigUIMgr::LoadProfile_v35(const void* block) {
    LoadProfileOf<gamepad_set_240_v35_t>(block);
}
void CConfigUIMgr::LoadProfile_v36(const void* block) {
    LoadProfileOf<gamepad_set_280_v36_t>(block);
}
void CConfigUIMgr::LoadProfile_v37(const void* block) {
    LoadProfileOf<gamepad_set_484_v37_t>(block);
}

bool CConfigUIMgr::OnDeviceProfileReport(const void* block, int protocolCode) {
    switch (protocolCode) {
    case 0x34:
        RefreshConfigListStatus_v34(block);
        LoadProfile_v34(block);
        return true;
    case 0x35:
        RefreshConfigListStatus_v35(block);
        LoadProfile_v35(block);
        return true;
    case 0x36:
        RefreshConfigListStatus_v36(block);
        LoadProfile_v36(block);
        return true;
    case 0x37:
        RefreshConfigListStatus_v37(block);
        LoadProfile_v37(block);
        return true;
    default:
        return false;
    }
}

// The one place the editor's sections take their values from a profile. Check boxes and options are
// ticked quietly, and the notifications the fill sends refresh labels and pictures only: nothing is
// written or sent until the fill's own queued notice, which follows every report the fill caused.
void CConfigUIMgr::LoadProfile(const stProfile& profile) {
    CScopeLog trace("CConfigUIMgr::LoadProfile");
    if (!m_pPaintManager) return;
    ++m_nLoading;
    LoadStickSection(profile);
    LoadMotionSection(profile);
    LoadVibrationSection(profile);
    LoadTriggerSection(profile);
    InitKeyMap(profile);
    if (!QueueNotice(kNoticeFillDone)) --m_nLoading;
}
