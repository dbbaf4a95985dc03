// The requests that change the stored set on the web service, the list limit, and the completions:
// the worker's callbacks and the list, share and import answers on the user-interface thread.
#include <skinkit/resources.h>

#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "config/ConfigSlots.h"
#include "config/ConfigUIMgr.h"
#include "controls/NormalEditWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/text.h"

namespace {

std::string PhoneUuid() {
    return CMacAddress::GetMacAddressEx();
}

std::string DevUuid() {
    return CGlobal::GetInstance()->GetDeviceUUID();
}

void ShowToast(HWND owner, const wchar_t* text) {
    CToast::ShowToast(owner, DuiLib::CResourceManager::GetInstance()->GetText(text).GetData(), L"", 0x40,
                      1500);
}

} // namespace

// ---- requests

bool CConfigUIMgr::LoadBaseProfiles() {
    CScopeLog trace("CConfigUIMgr::LoadBaseProfiles");
    // Rebuilding the rows would leave the open editor on a row that is gone, and the emptied tag
    // would turn the edit into a new configuration: the reload waits until the editor closes.
    if (EditorOpen()) {
        LogPrintfA("the editor is open; the reload waits");
        m_bReloadDeferred = true;
        return true;
    }
    m_bReloadDeferred = false;
    ClearConfigList();
    m_sLastProfileTag.clear();
    const std::string phone = PhoneUuid(), device = DevUuid();
    QueueIntoSlot(m_slotLock, m_listSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::GetConfigList(phone, device, "", guid, 1);
    });
    SetControlVisible(L"btnRefreshConfigList", false);
    SetControlVisible(L"gifAnimLoadingConfigList", true);
    for (const wchar_t* name : {L"btn_config_shortcut", L"btn_config_import", L"btn_add_config"})
        SetControlEnabled(name, false);
    return true;
}

bool CConfigUIMgr::AddBaseProfile(const stProfile* profile, std::string firmwareVersion, int kvzrVersion) {
    CScopeLog trace("CConfigUIMgr::AddBaseProfile");
    std::string json;
    if (!profile || !CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(profile, &json)) {
        LogPrintfA("return false");
        return false;
    }
    const std::string name = platform::win32::WideToUtf8(profile->sName);
    if (firmwareVersion.empty())
        if (IDevice* device = CGlobal::GetInstance()->GetGlobalParam()->pDevice)
            firmwareVersion = UnicodeToAnsi(device->GetDeviceVersion());
    if (kvzrVersion == 0) kvzrVersion = CGlobal::GetInstance()->GetProtocolCode();
    const std::string phone = PhoneUuid(), device = DevUuid();
    const bool queued = QueueIntoSlot(m_slotLock, m_addSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::AddConfig(phone, device, name, json, firmwareVersion, kvzrVersion,
                                                  guid, 1);
    });
    ++m_nConfigCount;
    return queued;
}

bool CConfigUIMgr::AddBaseProfile(const std::string& name, const std::string& configJson,
                                  const std::string& firmwareVersion, int kvzrVersion) {
    CScopeLog trace("CConfigUIMgr::AddBaseProfile");
    const std::string utf8Name = AnsiToUtf8(name);
    const std::string phone = PhoneUuid(), device = DevUuid();
    const bool queued = QueueIntoSlot(m_slotLock, m_addSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::AddConfig(phone, device, utf8Name, configJson, firmwareVersion,
                                                  kvzrVersion, guid, 1);
    });
    ++m_nConfigCount;
    return queued;
}

bool CConfigUIMgr::ChangeBaseProfile(const stProfile* profile) {
    CScopeLog trace("CConfigUIMgr::ChangeBaseProfile");
    std::string json;
    if (!profile || !CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(profile, &json))
        return false;
    const int64_t id = profile->nId;
    QueueIntoSlot(m_slotLock, m_changeSlot,
                  [&](std::string& guid) { return CWebServiceAccessCenter::ChangeConfig(id, json, guid); });
    return true;
}

bool CConfigUIMgr::RemoveBaseProfile(const stProfile* profile) {
    CScopeLog trace("CConfigUIMgr::RemoveBaseProfile");
    if (!profile) return false;
    const int64_t id = profile->nId;
    const bool queued = QueueIntoSlot(m_slotLock, m_deleteSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::DeleteConfig(id, guid);
    });
    --m_nConfigCount;
    return queued;
}

void CConfigUIMgr::ResetDefaultProfile() {
    CProfileAdaptor* adaptor = CProfileAdaptor::GetInstance();
    adaptor->CopyDefaultProfile();
    m_defaultProfile = adaptor->GetDefaultProfile();
}

void CConfigUIMgr::RefreshAddConfigButton() {
    DuiLib::CControlUI* add = FindConfigControl(L"btn_add_config");
    if (!add) return;
    const bool full = m_nConfigCount >= kMaxConfigs;
    // Both states are passed through so that the button repaints its look for the new one.
    add->SetEnabled(full);
    add->SetEnabled(!full);
    // A list that did not load says so where the user adds, until a refresh loads it.
    add->SetResourceText(full || m_bListFailed);
    add->SetText(m_bListFailed ? L"config_list_failed_text" : full ? L"list_full_text" : L"");
}

void CConfigUIMgr::RunDeferredReload() {
    if (m_bReloadDeferred && !EditorOpen()) LoadBaseProfiles();
}

// ---- the worker's completions

void CConfigUIMgr::OnNoticeCompleteGetConfigList(std::string guid, int status, stConfigListInfo info,
                                                 void* pUser) {
    Complete(pUser, &CConfigUIMgr::m_listSlot, guid, status, std::move(info), WM_NoticeCompleteGetConfigList);
}

void CConfigUIMgr::OnNoticeCompleteAddConfig(std::string guid, int status, stAddConfigResult result,
                                             void* pUser) {
    Complete(pUser, &CConfigUIMgr::m_addSlot, guid, status, std::move(result), WM_NoticeCompleteAddConfig);
}

void CConfigUIMgr::OnNoticeCompleteChangeConfig(std::string guid, int status, stCommonResult result,
                                                void* pUser) {
    Complete(pUser, &CConfigUIMgr::m_changeSlot, guid, status, std::move(result),
             WM_NoticeCompleteChangeConfig);
}

void CConfigUIMgr::OnNoticeCompleteDeleteConfig(std::string guid, int status, stCommonResult result,
                                                void* pUser) {
    Complete(pUser, &CConfigUIMgr::m_deleteSlot, guid, status, std::move(result),
             WM_NoticeCompleteDeleteConfig);
}

void CConfigUIMgr::OnNoticeCompleteRenameConfig(std::string guid, int status, stCommonResult result,
                                                void* pUser) {
    Complete(pUser, &CConfigUIMgr::m_renameSlot, guid, status, std::move(result),
             WM_NoticeCompleteRenameConfig);
}

void CConfigUIMgr::OnNoticeCompleteShareConfig(std::string guid, int status, stShareConfigResult result,
                                               void* pUser) {
    Complete(pUser, &CConfigUIMgr::m_shareSlot, guid, status, std::move(result),
             WM_NoticeCompleteShareConfig);
}

void CConfigUIMgr::OnNoticeCompleteImportShareConfig(std::string guid, int status,
                                                     stImportShareConfigResult result, void* pUser) {
    Complete(pUser, &CConfigUIMgr::m_importSlot, guid, status, std::move(result),
             WM_NoticeCompleteImportShareConfig);
}

// ---- the answers on the user-interface thread

void CConfigUIMgr::OnGetConfigListComplete() {
    CScopeLog trace("CConfigUIMgr::OnNoticeCompleteGetConfigList");
    int status = 1;
    stConfigListInfo info;
    if (!Take(m_listSlot, status, info)) return;
    LogPrintfA("status(%d), code(%d), rows(%d)", status, info.code, int(info.configList.size()));
    // A list the service did not give is not an empty list: the add button says so, and nothing that
    // adds a configuration is offered until a list has loaded, since the limit cannot be checked.
    const bool failed = status != 0 || info.code != 0;
    m_bListFailed = failed;
    if (failed) info.configList.clear();
    FillConfigList(std::move(info));
    RefreshAddConfigButton();
    RequestDeviceBaseProfile();
    SetControlVisible(L"btnRefreshConfigList", true);
    SetControlVisible(L"gifAnimLoadingConfigList", false);
    for (const wchar_t* name : {L"btn_config_shortcut", L"btn_config_import", L"btn_add_config"})
        SetControlEnabled(name, !failed);
}

void CConfigUIMgr::OnShareConfigComplete() {
    CScopeLog trace("CConfigUIMgr::OnNoticeCompleteShareConfig");
    int status = 1;
    stShareConfigResult result;
    if (!Take(m_shareSlot, status, result)) return;
    if (status != 0 || result.code != 0 || result.shareCode.empty()) {
        ShowToast(OwnerWindow(), L"share_failed_text");
        return;
    }
    const std::wstring code = Utf8ToUnicode(result.shareCode);
    CNormalEditWnd::ShowShareCode(OwnerWindow(), code);
}

void CConfigUIMgr::OnImportShareConfigComplete() {
    CScopeLog trace("CConfigUIMgr::OnNoticeCompleteImportShareConfig");
    int status = 1;
    stImportShareConfigResult result;
    if (!Take(m_importSlot, status, result)) return;
    stConfigInfo entry;
    stProfile profile;
    if (const wchar_t* refusal = CheckImportedConfig(status, result, entry, profile)) {
        ShowToast(OwnerWindow(), refusal);
        return;
    }
    const int length = ImageLengthOfJson(entry.configJson);
    const int protocol = entry.kvzrVersionNumber;
    stConfigCombination* config =
        AddItem(AnsiToUnicode(entry.configName), AnsiToUnicode(entry.firmwareVersion), 0, -1);
    if (!config) return;
    config->profile = profile;
    config->shadow = profile;
    if (length == 240)
        AddBaseProfile(&config->profile, entry.firmwareVersion, protocol);
    else
        AddBaseProfile(entry.configName, entry.configJson, entry.firmwareVersion, protocol);
    RefreshAddConfigButton();
}
