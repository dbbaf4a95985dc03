// The requests that change the stored macros, the row menu, and sharing and importing by share code.
#include <skinkit/menu.h>

#include <cstring>

#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/NotifyWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/MacroUIMgr.h"
#include "keymap/StoredMacros.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/text.h"

namespace {

// A shared configuration's kind: a controller configuration or a macro.
constexpr int kSharedConfigType = 1;
constexpr int kSharedMacroType = 3;

} // namespace

// ---- requests

bool CMacroUIMgr::AddMacroToServer(const stMacroProfile* macro) {
    CScopeLog trace("CMacroUIMgr::AddMacroToServer");
    stAddMacroParam request;
    if (!macro || !AddMacroRequestOf(*macro, request)) return false;
    std::string mission;
    if (!CWebServiceAccessCenter::AddMacro(request, mission)) return false;
    m_addMission = mission;
    ++m_nMacroCount;
    return true;
}

bool CMacroUIMgr::ChangeMacroOnServer(const stMacroProfile* macro) {
    CScopeLog trace("CMacroUIMgr::ChangeMacroOnServer");
    stChangeMacroData data;
    if (!macro || !CProfileAdaptor::Convert2ChangeMacro(macro, &data)) return false;
    stChangeMacroParam request;
    request.id = data.id;
    // The pair the rows were listed for is the one the service keeps the macro under.
    request.phoneUuid = m_rowsPhone.empty() ? CMacAddress::GetMacAddressEx() : m_rowsPhone;
    request.devUuid = m_rowsDevice.empty() ? CGlobal::GetInstance()->GetDeviceUUID() : m_rowsDevice;
    CopyMacroFields(data, request);
    std::string mission;
    const bool queued = CWebServiceAccessCenter::ChangeMacro(request, mission);
    if (queued) m_changeMission = mission;
    return queued;
}

bool CMacroUIMgr::DeleteMacroOnServer(int64_t id) {
    CScopeLog trace("CMacroUIMgr::DeleteMacroOnServer");
    std::string mission;
    const bool queued = CWebServiceAccessCenter::DeleteMacro(id, mission);
    if (queued) m_deleteMission = mission;
    return queued;
}

// ---- the row menu

void CMacroUIMgr::OnClick_btn_macro_setting(DuiLib::TNotifyUI& msg) {
    m_pMacroMenu.reset();
    if (!msg.pSender || !m_pPaintManager) return;
    POINT point{};
    GetCursorPos(&point);
    m_pMacroMenu = std::make_unique<DuiLib::CMenuWnd>();
    if (!m_pMacroMenu->Init(nullptr, L"menu_macro.xml", point, m_pPaintManager, nullptr,
                            DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top))
        return;
    DuiLib::CMenuUI* root = m_pMacroMenu->GetMenuRoot();
    if (!root) return;
    // Every item names the row by its tag.
    const DuiLib::CDuiString tag = msg.pSender->GetUserData();
    for (int i = 0; i < root->GetCount(); ++i)
        root->GetItemAt(i)->SetUserData(tag.GetData());
    m_pMacroMenu->FitToItems();
}

bool CMacroUIMgr::OnMenuClicked(const std::wstring& name, const std::wstring& userData) {
    LogPrintfW(L"sMenuName(%s), sUserData(%s)", name.c_str(), userData.c_str());
    if (name == L"menu_edit_macro") return OnMenuClicked_Edit(name, userData);
    if (name == L"menu_delete_macro") return OnMenuClicked_Delete(name, userData);
    if (name == L"menu_share_macro") return OnMenuClicked_Share(name, userData);
    if (name == L"menu_rename_macro") return OnMenuClicked_Rename(name, userData);
    return false;
}

bool CMacroUIMgr::OnMenuClicked_Delete(const std::wstring&, const std::wstring& tag) {
    CScopeLog trace("CMacroUIMgr::OnMenuClicked_Delete");
    if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"delete_text", L"delete_macro_text", L"yes_text", L"no_text") !=
        1)
        return true;
    // The dialog ran its own loop: the row may have gone with a reload.
    stMacroCombination* row = FindRow(tag);
    if (!row) return true;
    DeleteMacroOnServer(row->macro.nId);
    // The request worker runs its missions in order: the list comes after the delete.
    ClickRefresh();
    return true;
}

bool CMacroUIMgr::OnMenuClicked_Rename(const std::wstring&, const std::wstring& tag) {
    CScopeLog trace("CMacroUIMgr::OnMenuClicked_Rename");
    stMacroCombination* row = FindRow(tag);
    if (!row) return false;
    std::wstring name = row->macro.sName;
    if (CNormalEditWnd::ShowEditWnd(OwnerWindow(), name, L"rename_text", L"confirm_text", L"cancel_text",
                                    true) != 1)
        return true;
    row = FindRow(tag);
    if (!row || name.empty() || name == row->macro.sName) return true;
    if (DuiLib::CControlUI* label = m_pPaintManager->FindSubControlByName(row->pElement, L"labelMacroName")) {
        label->SetResourceText(false);
        label->SetText(name.c_str());
        label->SetToolTip(name.c_str());
    }
    for (stMacroProfile* macro : {&row->macro, &row->shadow})
        wcsncpy_s(macro->sName, name.c_str(), _TRUNCATE);
    m_bRenamePending = ChangeMacroOnServer(&row->macro);
    if (!m_bRenamePending) CToast::ShowToast(OwnerWindow(), L"macro_rename_failed_text", L"", 0x40, 1500);
    return true;
}

bool CMacroUIMgr::OnMenuClicked_Share(const std::wstring&, const std::wstring& tag) {
    CScopeLog trace("CMacroUIMgr::OnMenuClicked_Share");
    stMacroCombination* row = FindRow(tag);
    if (!row) return false;
    std::string json;
    if (!CProfileAdaptor::Convert2MacroProfileJson(&row->macro, &json)) return true;
    CGlobal& global = *CGlobal::GetInstance();
    IDevice* device = global.GetGlobalParam()->pDevice;
    stShareConfigParam request;
    request.phoneUuid = CMacAddress::GetMacAddressEx();
    request.devUuid = global.GetDeviceUUID();
    request.configType = kSharedMacroType;
    request.configName = platform::win32::WideToUtf8(row->macro.sName);
    request.configJson = json;
    request.firmwareVersion = device ? UnicodeToAnsi(device->GetDeviceVersion()) : std::string();
    request.deviceModel = UnicodeToAnsi(global.GetDeviceShareName());
    // The protocol code the controller gave at its connection: asking again would hold the window.
    request.kvzrVersion = std::to_string(global.GetProtocolCode());
    std::string mission;
    if (CWebServiceAccessCenter::ShareConfig(request, mission)) m_shareMission = mission;
    return true;
}

void CMacroUIMgr::OnShareConfigComplete(stCompletion<stShareConfigResult>& done) {
    CScopeLog trace("CMacroUIMgr::OnNoticeCompleteShareConfig");
    if (done.status != 0 || done.result.code != 0 || done.result.shareCode.empty()) {
        CToast::ShowToast(OwnerWindow(), L"share_failed_text", L"", 0x40, 1500);
        return;
    }
    const std::wstring code = Utf8ToUnicode(done.result.shareCode);
    CNormalEditWnd::ShowShareCode(OwnerWindow(), code);
}

// ---- deleting every stored macro

void CMacroUIMgr::OnClick_btn_restore_macro(DuiLib::TNotifyUI&) {
    CScopeLog trace("CMacroUIMgr::OnClick_btn_restore_macro");
    if (m_rows.empty()) return;
    if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"restore_text", L"restore_macro_text", L"yes_text", L"no_text") !=
        1)
        return;
    for (const stMacroCombination& row : m_rows)
        DeleteMacroOnServer(row.macro.nId);
    ClearMacroList();
    m_sEditMacroTag.clear();
    m_nMacroCount = 0;
    RefreshAddMacroButton();
    // The list request runs behind the deletes and shows what the service kept.
    ClickRefresh();
}

// ---- import by share code

void CMacroUIMgr::OnClick_btn_macro_import(DuiLib::TNotifyUI&) {
    CScopeLog trace("CMacroUIMgr::OnClick_btn_macro_import");
    if (m_nMacroCount >= kMaxStoredMacros) {
        CNotifyWnd::ShowNotifyWnd(OwnerWindow(), L"list_full_text", L"list_full_delete_macro_text",
                                  L"confirm_text");
        return;
    }
    std::wstring code;
    if (CNormalEditWnd::ShowEditWndWithTip(OwnerWindow(), code, L"import_macro_text",
                                           L"import_config_tip_text", L"confirm_text", L"cancel_text",
                                           false) != 1)
        return;
    stImportShareConfigParam request;
    request.phoneUuid = CMacAddress::GetMacAddressEx();
    request.devUuid = CGlobal::GetInstance()->GetDeviceUUID();
    request.shareCode = platform::win32::WideToUtf8(code);
    std::string mission;
    if (CWebServiceAccessCenter::ImportShareConfig(request, mission)) m_importMission = mission;
}

void CMacroUIMgr::OnImportShareConfigComplete(stCompletion<stImportShareConfigResult>& done) {
    CScopeLog trace("CMacroUIMgr::OnNoticeCompleteImportShareConfig");
    const stImportShareConfigResult& result = done.result;
    if (done.status != 0 || result.code != 0) {
        CToast::ShowToast(OwnerWindow(), L"import_fail_text", L"", 0x40, 1500);
        return;
    }
    // A configuration's code names no macro.
    if (result.configType != kSharedMacroType) {
        LogPrintfA("configType(%d) is not a macro", result.configType);
        CToast::ShowToast(OwnerWindow(),
                          result.configType == kSharedConfigType ? L"import_not_macro_text"
                                                                 : L"import_fail_text",
                          L"", 0x40, 1500);
        return;
    }
    CGlobal& global = *CGlobal::GetInstance();
    const std::wstring ownModel = global.GetDeviceShareName();
    if (!ownModel.empty() && Utf8ToUnicode(result.deviceModel) != ownModel) {
        CToast::ShowToast(OwnerWindow(), L"macro_device_not_match_text", L"", 0x40, 1500);
        return;
    }
    // The list may have filled while the import ran.
    if (m_nMacroCount >= kMaxStoredMacros) {
        CToast::ShowToast(OwnerWindow(), L"list_full_text", L"", 0x40, 1500);
        return;
    }
    stMacroProfile macro;
    if (!DecodeSharedMacro(result, macro)) {
        CToast::ShowToast(OwnerWindow(), L"import_fail_text", L"", 0x40, 1500);
        return;
    }
    // Stored first, so that a macro the service cannot take leaves no row behind.
    if (!AddMacroToServer(&macro)) {
        CToast::ShowToast(OwnerWindow(), L"macro_add_failed_text", L"", 0x40, 1500);
        return;
    }
    stMacroCombination* row = AddItem(macro.sName);
    if (!row) return;
    macro.pElement = row->pElement;
    row->macro = macro;
    row->shadow = macro;
    ShowRow(*row, false);
    RefreshAddMacroButton();
}
