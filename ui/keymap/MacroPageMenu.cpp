// The macro page's item menu and its commands, adding a macro, importing one by share code, and the
// completions of those requests.
#include <skinkit/resources.h>

#include <cwchar>

#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "controls/InputBox.h"
#include "controls/MsgBox.h"
#include "controls/NormalEditWnd.h"
#include "controls/NotifyWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/MacroPage.h"
#include "keymap/StoredMacros.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"
#include "web/StoredConfigs.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/format.h"
#include "win32/text.h"

namespace {

constexpr const wchar_t* kMenuLayout = L"menu_macro_2.xml";
constexpr int kMenuWidth = 170;

IDevice* Device() {
    return CGlobal::GetInstance()->GetGlobalParam()->pDevice;
}

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

// The id at the start of a command's user data; 0 when it holds none.
int64_t IdOfUserData(const std::wstring& userData) {
    return int64_t(wcstoll(userData.c_str(), nullptr, 10));
}

// The name as typed, cut to what a macro's name holds.
std::wstring MacroName(const std::wstring& typed) {
    return typed.substr(0, kMacroNameLength - 1);
}

std::wstring AskText(HWND owner, const wchar_t* tipId, const wchar_t* titleId, const std::wstring& initial) {
    return CInputBox::ShowInputBox(owner, Text(tipId), titleId, initial.c_str(), 0, false);
}

} // namespace

// ---- the item menu

void CMainFunctionsMacroVirtualWnd::OnClick_btn_macro_setting(DuiLib::CControlUI* sender) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btn_macro_setting");
    const DuiLib::CDuiString userData = sender->GetUserData();
    const stMacroInfo* macro = FindMacro(IdOfUserData(userData.GetData()));
    if (!macro) return;
    const bool inUse = macro->inUse != 0;
    m_pMacroMenu.reset();
    // The menu opens at the button's top-right corner.
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    const RECT& button = sender->GetPos();
    const POINT point{window.left + button.right, window.top + button.top};
    m_pMacroMenu = std::make_unique<DuiLib::CMenuWnd>();
    if (!m_pMacroMenu->Init(nullptr, kMenuLayout, point, m_pPaintManager, nullptr,
                            DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top))
        return;
    DuiLib::CMenuUI* root = m_pMacroMenu->GetMenuRoot();
    if (!root) return;
    // The first two entries serve a macro not in use, the next two one in use.
    for (int i = 0; i < root->GetCount(); ++i) {
        DuiLib::CControlUI* item = root->GetItemAt(i);
        item->SetUserData(userData.GetData());
        if (i < 2) item->SetVisible(!inUse);
        else if (i < 4) item->SetVisible(inUse);
        item->SetFixedWidth(kMenuWidth);
    }
    m_pMacroMenu->FitToItems();
}

void CMainFunctionsMacroVirtualWnd::OnMenuClicked(const std::wstring& name, const std::wstring& userData) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMenuClicked");
    LogPrintfW(L"sMenuName(%s), sUserData(%s)", name.c_str(), userData.c_str());
    using Command = void (CMainFunctionsMacroVirtualWnd::*)(int64_t);
    static const struct {
        const wchar_t* name;
        Command command;
    } kCommands[] = {
        {L"menu_active_macro", &CMainFunctionsMacroVirtualWnd::OnMenuClicked_Active},
        {L"menu_deactive_macro", &CMainFunctionsMacroVirtualWnd::OnMenuClicked_Deactive},
        {L"menu_edit_macro", &CMainFunctionsMacroVirtualWnd::OnMenuClicked_Edit},
        {L"menu_delete_macro", &CMainFunctionsMacroVirtualWnd::OnMenuClicked_Delete},
        {L"menu_share_macro", &CMainFunctionsMacroVirtualWnd::OnMenuClicked_Share},
        {L"menu_rename_macro", &CMainFunctionsMacroVirtualWnd::OnMenuClicked_Rename},
    };
    for (const auto& entry : kCommands)
        if (wcscasecmp(name.c_str(), entry.name) == 0) {
            const int64_t id = IdOfUserData(userData);
            // A row gone since the menu opened names no macro: nothing is sent for it.
            if (!FindMacro(id)) {
                LogPrintfA("no listed macro has id(%lld)", (long long)id);
                return;
            }
            (this->*entry.command)(id);
            return;
        }
}

bool CMainFunctionsMacroVirtualWnd::SendChange(const stMacroInfo& macro, int inUse, const std::string& utf8Name,
                                               stRequestSlot<stCommonResult>& slot) {
    stChangeMacroParam request;
    request.id = macro.id;
    request.phoneUuid = CMacAddress::GetMacAddressEx();
    request.devUuid = CGlobal::GetInstance()->GetDeviceUUID();
    request.inUse = inUse;
    request.runKey = macro.runKey;
    request.isRepeat = macro.isRepeat;
    request.repeatTime = macro.repeatTime;
    request.macroName = utf8Name;
    request.macroJson = macro.macroJson;
    request.runKeyName = macro.runKeyName;
    return QueueIntoSlot(m_slotLock, slot,
                         [&](std::string& guid) { return CWebServiceAccessCenter::ChangeMacro(request, guid); });
}

void CMainFunctionsMacroVirtualWnd::OnMenuClicked_Active(int64_t id) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMenuClicked_Active");
    const stMacroInfo& macro = *FindMacro(id);
    // The controller keeps one macro per key; the macro itself counts when it is in use already.
    for (const stMacroInfo& other : Macros())
        if (other.runKey == macro.runKey && other.inUse != 0) {
            const std::wstring text = platform::win32::SubstitutePlaceholders(
                Text(L"Only_one_macro_can_be_selected_please_uncheck_the_macro_selected_first"),
                {AnsiToUnicode(macro.runKeyName)});
            CToast::ShowToast(m_hWnd, text.c_str(), L"", 0, 3000);
            return;
        }
    stMacroProfile profile;
    if (!CProfileAdaptor::Convert2AppMacroProfile(macro, &profile)) {
        ShowToast(L"macro_unreadable_text", 0x10);
        return;
    }
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&profile);
    if (IDevice* device = Device()) device->Save2Device();
    SendChange(macro, 1, AnsiToUtf8(macro.macroName), m_changeSlot);
}

void CMainFunctionsMacroVirtualWnd::OnMenuClicked_Deactive(int64_t id) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMenuClicked_Deactive");
    const stMacroInfo& macro = *FindMacro(id);
    // A fresh macro on the key empties its slot; a run key that names no slot has none to empty.
    const int triggerKey = CProfileAdaptor::Json2AppTriggerKey(macro.runKey);
    if (triggerKey >= 0) {
        stMacroProfile empty;
        empty.nTriggerKey = triggerKey;
        CProfileAdaptor::GetInstance()->Apply2Gamepad(&empty);
        if (IDevice* device = Device()) device->Save2Device();
    }
    SendChange(macro, 0, AnsiToUtf8(macro.macroName), m_changeSlot);
}

void CMainFunctionsMacroVirtualWnd::OnMenuClicked_Delete(int64_t id) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMenuClicked_Delete");
    if (CMsgBox::ShowMsgBox(m_hWnd, Text(L"delete_macro_text").c_str(), L"tip_text", 0x24, 0, nullptr,
                            kMsgBoxNoPreset) != IDYES)
        return;
    QueueIntoSlot(m_slotLock, m_deleteSlot,
                  [&](std::string& guid) { return CWebServiceAccessCenter::DeleteMacro(id, guid); });
    // The editor open on the deleted macro closes as if cancelled.
    DuiLib::CControlUI* cancel = Control(L"btnMacroEditCancel");
    if (id == m_nEditMacroId && cancel && cancel->IsVisible()) m_pPaintManager->SendNotify(cancel, L"click", 0, 0, true);
}

void CMainFunctionsMacroVirtualWnd::OnMenuClicked_Share(int64_t id) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMenuClicked_Share");
    stMacroProfile profile;
    std::string json;
    if (!CProfileAdaptor::Convert2AppMacroProfile(*FindMacro(id), &profile) ||
        !CProfileAdaptor::Convert2MacroProfileJson(&profile, &json) || json.empty())
        return;
    CGlobal& global = *CGlobal::GetInstance();
    IDevice* device = Device();
    // The controller's protocol as it says now; a query it does not answer keeps the one it gave.
    uint8_t version = 0;
    if (device && device->GetKvzrVersion(version)) global.GetGlobalParam()->nProtocolCode = version;
    stShareConfigParam request;
    request.phoneUuid = CMacAddress::GetMacAddressEx();
    request.devUuid = global.GetDeviceUUID();
    request.configType = kMacroConfigType;
    request.configName = platform::win32::WideToUtf8(profile.sName);
    request.configJson = json;
    request.firmwareVersion = device ? UnicodeToAnsi(device->GetDeviceVersion()) : std::string();
    request.deviceModel = UnicodeToAnsi(global.GetDeviceShareName());
    request.kvzrVersion = std::to_string(global.GetProtocolCode());
    QueueIntoSlot(m_slotLock, m_shareSlot,
                  [&](std::string& guid) { return CWebServiceAccessCenter::ShareConfig(request, guid); });
}

void CMainFunctionsMacroVirtualWnd::OnMenuClicked_Rename(int64_t id) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMenuClicked_Rename");
    const std::wstring name =
        MacroName(AskText(m_hWnd, L"Pls_input_new_name_text", L"tip_text", AnsiToUnicode(FindMacro(id)->macroName)));
    // The box ran its own loop: the row may have gone with a reload meanwhile.
    const stMacroInfo* macro = FindMacro(id);
    if (name.empty() || !macro) return;
    SendChange(*macro, macro->inUse, platform::win32::WideToUtf8(name), m_changeSlot);
    // An open editor shows the new name at once.
    if (id == m_nEditMacroId) ShowEditorName(name);
}

// ---- adding and importing

bool CMainFunctionsMacroVirtualWnd::AddMacroToServer(const stMacroProfile& macro) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::AddMacroToServer");
    stAddMacroParam request;
    if (!AddMacroRequestOf(macro, request)) return false;
    return QueueIntoSlot(m_slotLock, m_addSlot,
                         [&](std::string& guid) { return CWebServiceAccessCenter::AddMacro(request, guid); });
}

void CMainFunctionsMacroVirtualWnd::OnClick_btn_add_macro() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btn_add_macro");
    if (m_bListLoading || m_bListFailed) return;
    const std::wstring name = MacroName(AskText(m_hWnd, L"Pls_input_macro_name_text", L"New_macro_text", L""));
    if (name.empty()) return;
    // A new macro: one empty step, held, played once.
    if (!AddMacroToServer(stMacroProfile(name.c_str()))) ShowToast(L"macro_add_failed_text", 0x10);
}

void CMainFunctionsMacroVirtualWnd::OnClick_btn_macro_import() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btn_macro_import");
    if (m_bListLoading || m_bListFailed) return;
    if (ListFull()) {
        CNotifyWnd::ShowNotifyWnd(m_hWnd, L"list_full_text", L"list_full_delete_macro_text", L"confirm_text");
        return;
    }
    const std::wstring code = AskText(m_hWnd, L"Enter_the_macro_sharing_code_text", L"import_macro_text", L"");
    if (code.empty()) return;
    const std::string phone = CMacAddress::GetMacAddressEx(), device = CGlobal::GetInstance()->GetDeviceUUID();
    const std::string shareCode = platform::win32::WideToUtf8(code);
    QueueIntoSlot(m_slotLock, m_importSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::ImportShareConfig(phone, device, shareCode, guid);
    });
}

// ---- completions

void CMainFunctionsMacroVirtualWnd::OnAddComplete() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnNoticeCompleteAddMacro");
    int status = 1;
    stAddMacroResult result;
    if (!TakeCompletion(m_slotLock, m_addSlot, status, result)) return;
    LoadMacroList();
    ShowToast(status == 0 && result.code == 0 ? L"Complete_text" : L"macro_add_failed_text",
              status == 0 && result.code == 0 ? 0x40 : 0x10);
}

void CMainFunctionsMacroVirtualWnd::OnDeleteComplete() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnNoticeCompleteDeleteMacro");
    int status = 1;
    stCommonResult result;
    if (!TakeCompletion(m_slotLock, m_deleteSlot, status, result)) return;
    LoadMacroList();
    if (status != 0 || result.code != 0) ShowToast(L"macro_request_failed_text", 0x10);
}

void CMainFunctionsMacroVirtualWnd::OnChangeComplete() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnNoticeCompleteChangeMacro");
    int status = 1;
    stCommonResult result;
    const bool saved = TakeCompletion(m_slotLock, m_saveSlot, status, result);
    if (!saved && !TakeCompletion(m_slotLock, m_changeSlot, status, result)) return;
    LoadMacroList();
    const bool ok = status == 0 && result.code == 0;
    // A save the service refused keeps the editor open with the edits.
    if (saved && ok) {
        SetVisible(L"vlMacroEdit", false);
        if (DuiLib::CControlUI* refresh = Control(L"btnRefreshMacroList")) refresh->SetFocus();
    }
    ShowToast(ok ? L"Complete_text" : L"macro_request_failed_text", ok ? 0x40 : 0x10);
}

void CMainFunctionsMacroVirtualWnd::OnShareComplete() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnNoticeCompleteShareConfig");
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

void CMainFunctionsMacroVirtualWnd::OnImportComplete() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnNoticeCompleteImportShareConfig");
    int status = 1;
    stImportShareConfigResult result;
    if (!TakeCompletion(m_slotLock, m_importSlot, status, result)) return;
    if (status != 0 || result.code != 0) {
        ShowToast(L"macro_import_failed_text", 0x10);
        return;
    }
    // A configuration's code names no macro.
    if (result.configType != kMacroConfigType) {
        ShowToast(L"import_not_macro_text", 0x10);
        return;
    }
    if (AnsiToUnicode(result.deviceModel) != CGlobal::GetInstance()->GetDeviceShareName()) {
        CNotifyWnd::ShowNotifyWnd(m_hWnd, L"macro_import_failed_text", L"macro_device_not_match_text",
                                  L"confirm_text");
        return;
    }
    stMacroProfile macro;
    if (!DecodeSharedMacro(result, macro)) {
        ShowToast(L"macro_import_failed_text", 0x10);
        return;
    }
    // The list may have filled while the code was looked up.
    if (ListFull()) {
        CNotifyWnd::ShowNotifyWnd(m_hWnd, L"list_full_text", L"list_full_delete_macro_text", L"confirm_text");
        return;
    }
    if (!AddMacroToServer(macro)) ShowToast(L"macro_add_failed_text", 0x10);
}
