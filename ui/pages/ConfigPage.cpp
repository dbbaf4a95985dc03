#include "pages/ConfigPage.h"

#include <skinkit/container.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <cwchar>

#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/Toast.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "core/MissionRecords.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/text.h"

namespace {

constexpr const wchar_t* kRowLayout = L"ListItemConfig.xml";
constexpr const wchar_t* kMenuLayout = L"menu_config.xml";
constexpr const wchar_t* kRowGroup = L"gpConfigItems";
// clang-format off
constexpr const wchar_t* kOtherFirmwareText = L"This_configuration_is_inconsistent_with_the_current_device_firmware_version_do_you_want_to_continue_text";
// clang-format on

constexpr const char* kListCallback = "CMainFunctionsConfigVirtualWnd::OnNoticeCompleteGetConfigList";
constexpr const char* kAddCallback = "CMainFunctionsConfigVirtualWnd::OnNoticeCompleteAddConfig";
constexpr const char* kDeleteCallback = "CMainFunctionsConfigVirtualWnd::OnNoticeCompleteDeleteConfig";
constexpr const char* kRenameCallback = "CMainFunctionsConfigVirtualWnd::OnNoticeCompleteRenameConfig";
constexpr const char* kShareCallback = "CMainFunctionsConfigVirtualWnd::OnNoticeCompleteShareConfig";
constexpr const char* kImportCallback = "CMainFunctionsConfigVirtualWnd::OnNoticeCompleteImportShareConfig";

IDevice* Device() {
    return CGlobal::GetInstance()->GetGlobalParam()->pDevice;
}

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

int64_t IdOf(const DuiLib::CControlUI* control) {
    if (!control) return -1;
    const DuiLib::CDuiString text = control->GetUserData();
    return text.IsEmpty() ? -1 : int64_t(wcstoll(text.GetData(), nullptr, 10));
}

// Writes the profile to the controller and makes it permanent there.
void ApplyAndKeep(const stProfile& profile) {
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&profile, false);
    if (IDevice* device = Device()) device->Save2Device();
}

void SelectQuietly(DuiLib::CControlUI* control, bool selected) {
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control)) option->Selected(selected, false);
}

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CMainFunctionsConfigVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_END_NOTIFY_MAP()

CMainFunctionsConfigVirtualWnd::CMainFunctionsConfigVirtualWnd(DuiLib::CPaintManagerUI* pm,
                                                               DuiLib::IDialogBuilderCallback* pCallback)
    : m_pBuilderCallback(pCallback) {
    m_pPaintManager = pm;
    if (pm) m_hWnd = pm->GetPaintWindow();
    RegisterCallbacks();
}

CMainFunctionsConfigVirtualWnd::~CMainFunctionsConfigVirtualWnd() {
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance()) center->RemoveCallbacksOf(this);
}

void CMainFunctionsConfigVirtualWnd::RegisterCallbacks() {
    CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance();
    if (!center) return;
    center->RegisterCallbackNoticeCompleteGetConfigList(InstanceCallbackName(kListCallback, this),
                                                        {&OnNoticeCompleteGetConfigList, this});
    center->RegisterCallbackNoticeCompleteAddConfig(InstanceCallbackName(kAddCallback, this),
                                                    {&OnNoticeCompleteAddConfig, this});
    center->RegisterCallbackNoticeCompleteDeleteConfig(InstanceCallbackName(kDeleteCallback, this),
                                                       {&OnNoticeCompleteDeleteConfig, this});
    center->RegisterCallbackNoticeCompleteRenameConfig(InstanceCallbackName(kRenameCallback, this),
                                                       {&OnNoticeCompleteRenameConfig, this});
    center->RegisterCallbackNoticeCompleteShareConfig(InstanceCallbackName(kShareCallback, this),
                                                      {&OnNoticeCompleteShareConfig, this});
    center->RegisterCallbackNoticeCompleteImportShareConfig(InstanceCallbackName(kImportCallback, this),
                                                            {&OnNoticeCompleteImportShareConfig, this});
}

void CMainFunctionsConfigVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI&) {
    ShowListState(false);
    MarkRows();
}

// ---- lookups

DuiLib::CControlUI* CMainFunctionsConfigVirtualWnd::Control(const wchar_t* name) const {
    return m_pPaintManager ? FindSkinControl(*m_pPaintManager, name) : nullptr;
}

void CMainFunctionsConfigVirtualWnd::SetVisible(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = Control(name)) control->SetVisible(visible);
}

void CMainFunctionsConfigVirtualWnd::SetEnabled(const wchar_t* name, bool enabled) {
    if (DuiLib::CControlUI* control = Control(name)) control->SetEnabled(enabled);
}

void CMainFunctionsConfigVirtualWnd::ShowToast(const wchar_t* textId, UINT icon) {
    CToast::ShowToast(m_hWnd, Text(textId).c_str(), L"", icon, 1500);
}

void CMainFunctionsConfigVirtualWnd::ShowTip(const wchar_t* textId) {
    CMsgBox::ShowMsgBox(m_hWnd, Text(textId).c_str(), L"tip_text", 0x30, 0, nullptr, kMsgBoxNoPreset);
}

// ---- the worker's completions

template <class Result>
void CMainFunctionsConfigVirtualWnd::Complete(void* pUser, stRequestSlot<Result> CMainFunctionsConfigVirtualWnd::*slot,
                                              const std::string& guid, int status, Result&& result, UINT message) {
    auto* self = static_cast<CMainFunctionsConfigVirtualWnd*>(pUser);
    if (!self || !StoreCompletion(self->m_slotLock, self->*slot, guid, status, std::move(result))) return;
    PostMessageW(self->m_hWnd, message, 0, 0);
}

void CMainFunctionsConfigVirtualWnd::OnNoticeCompleteGetConfigList(std::string guid, int status,
                                                                   stConfigListInfo info, void* pUser) {
    Complete(pUser, &CMainFunctionsConfigVirtualWnd::m_listSlot, guid, status, std::move(info),
             WM_NoticeCompleteGetConfigList);
}
void CMainFunctionsConfigVirtualWnd::OnNoticeCompleteAddConfig(std::string guid, int status,
                                                               stAddConfigResult result, void* pUser) {
    Complete(pUser, &CMainFunctionsConfigVirtualWnd::m_addSlot, guid, status, std::move(result),
             WM_NoticeCompleteAddConfig);
}
void CMainFunctionsConfigVirtualWnd::OnNoticeCompleteDeleteConfig(std::string guid, int status,
                                                                  stCommonResult result, void* pUser) {
    Complete(pUser, &CMainFunctionsConfigVirtualWnd::m_deleteSlot, guid, status, std::move(result),
             WM_NoticeCompleteDeleteConfig);
}
void CMainFunctionsConfigVirtualWnd::OnNoticeCompleteRenameConfig(std::string guid, int status,
                                                                  stCommonResult result, void* pUser) {
    Complete(pUser, &CMainFunctionsConfigVirtualWnd::m_renameSlot, guid, status, std::move(result),
             WM_NoticeCompleteRenameConfig);
}
void CMainFunctionsConfigVirtualWnd::OnNoticeCompleteShareConfig(std::string guid, int status,
                                                                 stShareConfigResult result, void* pUser) {
    Complete(pUser, &CMainFunctionsConfigVirtualWnd::m_shareSlot, guid, status, std::move(result),
             WM_NoticeCompleteShareConfig);
}
void CMainFunctionsConfigVirtualWnd::OnNoticeCompleteImportShareConfig(std::string guid, int status,
                                                                       stImportShareConfigResult result,
                                                                       void* pUser) {
    Complete(pUser, &CMainFunctionsConfigVirtualWnd::m_importSlot, guid, status, std::move(result),
             WM_NoticeCompleteImportShareConfig);
}

// ---- messages

LRESULT CMainFunctionsConfigVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    switch (uMsg) {
    case WM_PLUGDEVICE:
        // The new controller's list follows once its id is known.
        m_bDeviceProfileKnown = false;
        ClearRows();
        MarkRows();
        break;
    case WM_DeviceLastConfigReport:
        OnDeviceProfileReport(reinterpret_cast<const void*>(wParam), int(lParam & 0xFF));
        break;
    case WM_GetConfigList:
        LoadConfigList();
        break;
    case WM_NoticeCompleteGetConfigList:
        OnListComplete();
        break;
    case WM_NoticeCompleteAddConfig:
        OnAddComplete();
        break;
    case WM_NoticeCompleteDeleteConfig:
        OnDeleteComplete();
        break;
    case WM_NoticeCompleteRenameConfig:
        OnRenameComplete();
        break;
    case WM_NoticeCompleteShareConfig:
        OnShareComplete();
        break;
    case WM_NoticeCompleteImportShareConfig:
        OnImportComplete();
        break;
    case WM_SaveConfigToWebService:
        SaveControllerConfig();
        break;
    case WM_RestoreConfigBeforeEdit:
        OnRestoreConfigBeforeEdit(wParam);
        break;
    case WM_MENUCLICK:
        if (const auto* record = reinterpret_cast<const DuiLib::MenuCmdRecord*>(wParam))
            OnMenuCommand(record->szName.GetData(), int64_t(wcstoll(record->szUserData.GetData(), nullptr, 10)));
        break;
    default:
        break;
    }
    return 0;
}

void CMainFunctionsConfigVirtualWnd::OnDeviceProfileReport(const void* block, int protocolCode) {
    stProfile reported;
    if (!DecodeReportedProfile(block, protocolCode, reported)) return;
    m_deviceProfile = reported;
    m_bDeviceProfileKnown = true;
    MarkRows();
}

// ---- the list

void CMainFunctionsConfigVirtualWnd::LoadConfigList() {
    CScopeLog trace("CMainFunctionsConfigVirtualWnd::LoadConfigList");
    ClearRows();
    const std::string phone = CMacAddress::GetMacAddressEx(), device = CGlobal::GetInstance()->GetDeviceUUID();
    const bool queued = QueueIntoSlot(m_slotLock, m_listSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::GetConfigList(phone, device, "", guid, 1);
    });
    m_bListFailed = !queued;
    ShowListState(queued);
    MarkRows();
}

void CMainFunctionsConfigVirtualWnd::ShowListState(bool loading) {
    m_bListLoading = loading;
    SetVisible(L"gifAnimLoadingConfigList", loading);
    SetEnabled(L"btnRefreshConfigList", !loading);
    SetVisible(L"hlConfigListFailed", m_bListFailed && !loading);
    // Nothing that adds is offered while the limit cannot be checked.
    const bool usable = !loading && !m_bListFailed;
    SetEnabled(L"btnAddConfig", usable);
    SetEnabled(L"btnImportConfig", usable);
    SetVisible(L"labelConfigListFull", usable && ListFull());
}

void CMainFunctionsConfigVirtualWnd::ClearRows() {
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"vlConfigList"));
    for (const stRow& row : m_rows)
        if (list && row.pElement) list->Remove(row.pElement);
    m_rows.clear();
}

void CMainFunctionsConfigVirtualWnd::AddRow(const stConfigInfo& entry) {
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"vlConfigList"));
    if (!list || !m_pPaintManager) return;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* element = builder.Create(kRowLayout, nullptr, m_pBuilderCallback, m_pPaintManager);
    if (!element) return;
    const std::wstring id = std::to_wstring(entry.id);
    auto sub = [&](const wchar_t* name) { return m_pPaintManager->FindSubControlByName(element, name); };
    for (const wchar_t* name : {L"optionConfigItem", L"btnConfigItemMenu"})
        if (DuiLib::CControlUI* control = sub(name)) control->SetUserData(id.c_str());
    if (DuiLib::CControlUI* label = sub(L"labelConfigItemName")) {
        label->SetResourceText(false);
        label->SetText(AnsiToUnicode(entry.configName).c_str());
    }
    if (DuiLib::CControlUI* label = sub(L"labelConfigItemFirmware")) {
        label->SetResourceText(false);
        label->SetText((Text(L"firmware_version_text") + L": " + AnsiToUnicode(entry.firmwareVersion)).c_str());
    }
    list->Add(element);
    stRow& row = m_rows.emplace_back();
    row.entry = entry;
    row.pElement = element;
}

const stProfile& CMainFunctionsConfigVirtualWnd::stRow::Profile() const {
    if (!m_profile) m_profile = ProfileOfEntry(entry);
    return *m_profile;
}

CMainFunctionsConfigVirtualWnd::stRow* CMainFunctionsConfigVirtualWnd::FindRow(int64_t id) {
    for (stRow& row : m_rows)
        if (row.entry.id == id) return &row;
    return nullptr;
}

int64_t CMainFunctionsConfigVirtualWnd::MarkedId() const {
    if (!m_bDeviceProfileKnown) return -1;
    for (const stRow& row : m_rows)
        if (row.Profile() == m_deviceProfile) return row.entry.id;
    return -1;
}

void CMainFunctionsConfigVirtualWnd::MarkRows() {
    const int64_t marked = MarkedId();
    std::wstring name;
    for (stRow& row : m_rows) {
        SelectQuietly(m_pPaintManager->FindSubControlByName(row.pElement, L"optionConfigItem"),
                      row.entry.id == marked);
        if (row.entry.id == marked) name = AnsiToUnicode(row.entry.configName);
    }
    if (DuiLib::CControlUI* label = Control(L"labelConfigInUse")) {
        label->SetResourceText(name.empty());
        label->SetText(name.empty() ? L"current_config_unnamed_text" : name.c_str());
    }
}

void CMainFunctionsConfigVirtualWnd::OnListComplete() {
    CScopeLog trace("CMainFunctionsConfigVirtualWnd::OnNoticeCompleteGetConfigList");
    int status = 1;
    stConfigListInfo info;
    if (!TakeCompletion(m_slotLock, m_listSlot, status, info)) return;
    LogPrintfA("status(%d), code(%d), rows(%d)", status, info.code, int(info.configList.size()));
    ClearRows();
    // A list the service did not give is not an empty list: it says so and offers a retry.
    m_bListFailed = status != 0 || info.code != 0;
    if (!m_bListFailed)
        for (stConfigInfo& entry : info.configList) {
            CompleteProtocol(entry);
            AddRow(entry);
        }
    ShowListState(false);
    MarkRows();
    // The controller's answer marks the row equal to its profile.
    CProfileAdaptor::GetInstance()->RequestReport();
}

bool CMainFunctionsConfigVirtualWnd::MayUse(const stRow& row) {
    switch (FitOfEntry(row.entry)) {
    case ConfigFit::OtherProtocol:
        ShowTip(L"This_configuration_does_not_apply_to_current_devices_text");
        return false;
    case ConfigFit::OtherFirmware:
        return CMsgBox::ShowMsgBox(m_hWnd, Text(kOtherFirmwareText).c_str(), L"tip_text", 0x24, 0, nullptr,
                                   kMsgBoxNoPreset) == IDYES;
    case ConfigFit::Fits:
        break;
    }
    return true;
}

void CMainFunctionsConfigVirtualWnd::ApplyRow(int64_t id) {
    CScopeLog trace("CMainFunctionsConfigVirtualWnd::ApplyRow");
    stRow* row = FindRow(id);
    // The dialog ran its own loop: the row may have gone with a reload meanwhile.
    if (!row || !MayUse(*row) || !(row = FindRow(id))) {
        MarkRows();
        return;
    }
    ApplyAndKeep(row->Profile());
    CProfileAdaptor::GetInstance()->RequestReport();
}

// ---- notifications

void CMainFunctionsConfigVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender || msg.wParam == 0) return;
    if (msg.pSender->GetName() == L"optionConfigItem") ApplyRow(IdOf(msg.pSender));
}

void CMainFunctionsConfigVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const DuiLib::CDuiString name = msg.pSender->GetName();
    LogPrintfW(L"CMainFunctionsConfigVirtualWnd::OnClick, msg.pSender->GetName(%s)", name.GetData());
    if (name == L"btnRefreshConfigList" || name == L"btnRetryConfigList")
        LoadConfigList();
    else if (name == L"btnAddConfig")
        AskNameAndAdd();
    else if (name == L"btnImportConfig")
        AskCodeAndImport();
    else if (name == L"btnEditCurrentConfig")
        OpenAdvancedEditor(-1);
    else if (name == L"btnConfigItemMenu")
        ShowItemMenu(msg.pSender);
}

void CMainFunctionsConfigVirtualWnd::ShowItemMenu(DuiLib::CControlUI* sender) {
    m_pItemMenu.reset();
    POINT point{};
    GetCursorPos(&point);
    m_pItemMenu = std::make_unique<DuiLib::CMenuWnd>();
    if (!m_pItemMenu->Init(nullptr, kMenuLayout, point, m_pPaintManager, nullptr,
                           DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top))
        return;
    DuiLib::CMenuUI* root = m_pItemMenu->GetMenuRoot();
    if (!root) return;
    const DuiLib::CDuiString id = sender->GetUserData();
    for (int i = 0; i < root->GetCount(); ++i)
        root->GetItemAt(i)->SetUserData(id.GetData());
    m_pItemMenu->FitToItems();
}

bool CMainFunctionsConfigVirtualWnd::OnMenuCommand(const std::wstring& name, int64_t id) {
    if (name == L"menu_edit_config") return OpenAdvancedEditor(id), true;
    if (name == L"menu_rename_config") return Rename(id);
    if (name == L"menu_share_config") return Share(id);
    if (name == L"menu_delete_config") return Delete(id);
    return false;
}

// ---- adding the controller's configuration

void CMainFunctionsConfigVirtualWnd::AskNameAndAdd() {
    if (m_bListFailed || m_bListLoading) return;
    if (ListFull()) {
        ShowTip(L"list_full_delete_text");
        return;
    }
    std::wstring name;
    if (CNormalEditWnd::ShowEditWndWithTip(m_hWnd, name, L"save_text", L"custom_text", L"confirm_text",
                                           L"cancel_text", true) != 1 ||
        name.empty())
        return;
    m_strPendingName = name;
    PostMessageW(m_hWnd, WM_SaveConfigToWebService, 0, 0);
}

void CMainFunctionsConfigVirtualWnd::SaveControllerConfig() {
    CScopeLog trace("CMainFunctionsConfigVirtualWnd::SaveControllerConfig");
    if (m_strPendingName.empty()) return;
    const std::string name = platform::win32::WideToUtf8(m_strPendingName);
    m_strPendingName.clear();
    stProfile profile = CProfileAdaptor::GetInstance()->GetCurrentProfileFromDevice();
    std::string json;
    if (!CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(&profile, &json)) return;
    CGlobal& global = *CGlobal::GetInstance();
    const std::string phone = CMacAddress::GetMacAddressEx(), device = global.GetDeviceUUID();
    const std::string firmware = UnicodeToAnsi(global.GetDeviceVer());
    const int protocol = global.GetProtocolCode();
    QueueIntoSlot(m_slotLock, m_addSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::AddConfig(phone, device, name, json, firmware, protocol, guid, 1);
    });
}

void CMainFunctionsConfigVirtualWnd::OnAddComplete() {
    int status = 1;
    stAddConfigResult result;
    if (!TakeCompletion(m_slotLock, m_addSlot, status, result)) return;
    if (status != 0 || result.code != 0) ShowToast(L"config_request_failed_text", 0x10);
    LoadConfigList();
}

// ---- the item menu's server operations

bool CMainFunctionsConfigVirtualWnd::Rename(int64_t id) {
    stRow* row = FindRow(id);
    if (!row) return false;
    std::wstring name = AnsiToUnicode(row->entry.configName);
    if (CNormalEditWnd::ShowEditWndWithTip(m_hWnd, name, L"rename_text", L"custom_text", L"confirm_text",
                                           L"cancel_text", true) != 1 ||
        name.empty())
        return true;
    const std::string utf8 = platform::win32::WideToUtf8(name);
    QueueIntoSlot(m_slotLock, m_renameSlot,
                  [&](std::string& guid) { return CWebServiceAccessCenter::RenameConfig(id, utf8, guid); });
    return true;
}

void CMainFunctionsConfigVirtualWnd::OnRenameComplete() {
    int status = 1;
    stCommonResult result;
    if (!TakeCompletion(m_slotLock, m_renameSlot, status, result)) return;
    if (status != 0 || result.code != 0) ShowToast(L"config_request_failed_text", 0x10);
    LoadConfigList();
}

bool CMainFunctionsConfigVirtualWnd::Delete(int64_t id) {
    if (!FindRow(id)) return false;
    if (CMsgWnd::ShowMsgWnd(m_hWnd, L"delete_text", L"delete_config_text", L"yes_text", L"no_text") != 1)
        return true;
    QueueIntoSlot(m_slotLock, m_deleteSlot,
                  [&](std::string& guid) { return CWebServiceAccessCenter::DeleteConfig(id, guid); });
    return true;
}

void CMainFunctionsConfigVirtualWnd::OnDeleteComplete() {
    int status = 1;
    stCommonResult result;
    if (!TakeCompletion(m_slotLock, m_deleteSlot, status, result)) return;
    if (status != 0 || result.code != 0) ShowToast(L"config_request_failed_text", 0x10);
    LoadConfigList();
}

bool CMainFunctionsConfigVirtualWnd::Share(int64_t id) {
    stRow* row = FindRow(id);
    if (!row) return false;
    std::string json;
    if (!CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(&row->Profile(), &json)) return true;
    CGlobal& global = *CGlobal::GetInstance();
    const std::string phone = CMacAddress::GetMacAddressEx(), device = global.GetDeviceUUID();
    const std::string name = AnsiToUtf8(row->entry.configName), firmware = row->entry.firmwareVersion;
    const std::string model = UnicodeToAnsi(global.GetDeviceShareName());
    const std::string kvzr = std::to_string(row->entry.kvzrVersionNumber);
    QueueIntoSlot(m_slotLock, m_shareSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::ShareConfig(phone, device, name, json, firmware, model, kvzr, guid, 1);
    });
    return true;
}

void CMainFunctionsConfigVirtualWnd::OnShareComplete() {
    int status = 1;
    stShareConfigResult result;
    if (!TakeCompletion(m_slotLock, m_shareSlot, status, result)) return;
    if (status != 0 || result.code != 0 || result.shareCode.empty()) {
        ShowToast(L"share_failed_text", 0x10);
        return;
    }
    const std::wstring code = Utf8ToUnicode(result.shareCode);
    CNormalEditWnd::ShowShareCode(m_hWnd, code);
}

void CMainFunctionsConfigVirtualWnd::AskCodeAndImport() {
    if (m_bListFailed || m_bListLoading) return;
    if (ListFull()) {
        ShowTip(L"list_full_delete_text");
        return;
    }
    std::wstring code;
    if (CNormalEditWnd::ShowEditWndWithTip(m_hWnd, code, L"import_config_text", L"import_config_tip_text",
                                           L"confirm_text", L"cancel_text", false) != 1 ||
        code.empty())
        return;
    const std::string phone = CMacAddress::GetMacAddressEx(), device = CGlobal::GetInstance()->GetDeviceUUID();
    const std::string shareCode = platform::win32::WideToUtf8(code);
    QueueIntoSlot(m_slotLock, m_importSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::ImportShareConfig(phone, device, shareCode, guid);
    });
}

void CMainFunctionsConfigVirtualWnd::OnImportComplete() {
    int status = 1;
    stImportShareConfigResult result;
    if (!TakeCompletion(m_slotLock, m_importSlot, status, result)) return;
    stConfigInfo entry;
    stProfile profile;
    if (const wchar_t* refusal = CheckImportedConfig(status, result, entry, profile)) {
        ShowToast(refusal, 0x10);
        return;
    }
    // The list may have filled while the code was looked up.
    if (ListFull()) {
        ShowTip(L"list_full_delete_text");
        return;
    }
    const std::string phone = CMacAddress::GetMacAddressEx(), device = CGlobal::GetInstance()->GetDeviceUUID();
    const std::string name = AnsiToUtf8(entry.configName);
    QueueIntoSlot(m_slotLock, m_addSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::AddConfig(phone, device, name, entry.configJson, entry.firmwareVersion,
                                                  entry.kvzrVersionNumber, guid, 1);
    });
}

// ---- the advanced editor

bool CMainFunctionsConfigVirtualWnd::OpenAdvancedEditor(int64_t id) {
    CScopeLog trace("CMainFunctionsConfigVirtualWnd::OpenAdvancedEditor");
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const int64_t active = MarkedId();
    std::string name;
    if (id == -1) {
        // The controller's own configuration is the stored one it equals, if any.
        id = active;
        if (const stRow* row = FindRow(id)) name = row->entry.configName;
    } else {
        stRow* row = FindRow(id);
        if (!row || !MayUse(*row) || !(row = FindRow(id))) return false;
        name = row->entry.configName;
    }
    m_profileBeforeEdit = CProfileAdaptor::GetInstance()->GetCurrentProfileFromDevice();
    record.nActiveConfigIdBeforeEdit = active;
    record.nEditingConfigId = id;
    record.strAdvancedConfigName = name;
    // The editor works on the controller's image: a stored configuration is written there first.
    if (id != active)
        if (const stRow* row = FindRow(id)) CProfileAdaptor::GetInstance()->Apply2Gamepad(&row->Profile(), true);
    auto* main = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
    DuiLib::CControlUI* editor = Control(L"vlAdvanceConfig");
    if (main && editor) main->SelectItem(editor);
    PostMessageW(m_hWnd, WM_PageSwitch, 0, 0);
    return true;
}

void CMainFunctionsConfigVirtualWnd::OnRestoreConfigBeforeEdit(WPARAM wParam) {
    CScopeLog trace("CMainFunctionsConfigVirtualWnd::OnRestoreConfigBeforeEdit");
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const int64_t active = record.nActiveConfigIdBeforeEdit, editing = record.nEditingConfigId;
    LogPrintfA("active(%lld), editing(%lld), wParam(%d)", (long long)active, (long long)editing, int(wParam));
    if (active == -1 && editing != -1) {
        ApplyAndKeep(m_profileBeforeEdit);
    } else if (active != editing || (wParam == WPARAM(-1) && active != -1)) {
        // The stored profile as listed before the editing: a save the container queued is not in it.
        if (const stRow* row = FindRow(active)) ApplyAndKeep(row->Profile());
    }
    record.nActiveConfigIdBeforeEdit = -1;
    record.nEditingConfigId = -1;
    // The container's save was queued before this message, so the list asked for now holds it.
    LoadConfigList();
}
