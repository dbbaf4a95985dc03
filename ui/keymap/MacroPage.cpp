#include "keymap/MacroPage.h"

#include <skinkit/builder.h>
#include <skinkit/list.h>
#include <skinkit/resources.h>

#include "Log.h"
#include "WindowMessages.h"
#include "controls/Toast.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "core/MissionRecords.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"

namespace {

constexpr const char* kListCallback = "CMainFunctionsMacroVirtualWnd::OnNoticeCompleteGetMacroList";
constexpr const char* kDeleteCallback = "CMainFunctionsMacroVirtualWnd::OnNoticeCompleteDeleteMacro";
constexpr const char* kChangeCallback = "CMainFunctionsMacroVirtualWnd::OnNoticeCompleteChangeMacro";
constexpr const char* kShareCallback = "CMainFunctionsMacroVirtualWnd::OnNoticeCompleteShareConfig";
constexpr const char* kAddCallback = "CMainFunctionsMacroVirtualWnd::OnNoticeCompleteAddMacro";
constexpr const char* kImportCallback = "CMainFunctionsMacroVirtualWnd::OnNoticeCompleteImportShareConfig";

// What the service's answer is: rows to show, or a failure that leaves none.
bool ListUsable(int status, const stMacroListInfo& info) {
    return status == 0 && info.code == 0;
}

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CMainFunctionsMacroVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnMouseEnter)
SKIN_ON_NOTIFY(L"mouseleave", OnMouseLeave)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"itemselect", OnItemSelect)
SKIN_ON_NOTIFY(L"edit_value_save", OnEditValueSave)
SKIN_ON_NOTIFY(L"textchanged", OnTextChanged)
SKIN_ON_NOTIFY(L"macromapsave", OnMacroMapSave)
SKIN_END_NOTIFY_MAP()

CMainFunctionsMacroVirtualWnd::CMainFunctionsMacroVirtualWnd(DuiLib::CPaintManagerUI* pm,
                                                             DuiLib::IDialogBuilderCallback*) {
    m_pPaintManager = pm;
    if (pm) m_hWnd = pm->GetPaintWindow();
    RegisterCallbacks();
}

CMainFunctionsMacroVirtualWnd::~CMainFunctionsMacroVirtualWnd() {
    // The worker waits for a running callback before the removal returns.
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance()) center->RemoveCallbacksOf(this);
}

void CMainFunctionsMacroVirtualWnd::RegisterCallbacks() {
    CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance();
    if (!center) return;
    center->RegisterCallbackNoticeCompleteGetMacroList(InstanceCallbackName(kListCallback, this),
                                                       {&OnNoticeCompleteGetMacroList, this});
    center->RegisterCallbackNoticeCompleteDeleteMacro(InstanceCallbackName(kDeleteCallback, this),
                                                      {&OnNoticeCompleteDeleteMacro, this});
    center->RegisterCallbackNoticeCompleteChangeMacro(InstanceCallbackName(kChangeCallback, this),
                                                      {&OnNoticeCompleteChangeMacro, this});
    center->RegisterCallbackNoticeCompleteShareConfig(InstanceCallbackName(kShareCallback, this),
                                                      {&OnNoticeCompleteShareConfig, this});
    center->RegisterCallbackNoticeCompleteAddMacro(InstanceCallbackName(kAddCallback, this),
                                                   {&OnNoticeCompleteAddMacro, this});
    center->RegisterCallbackNoticeCompleteImportShareConfig(InstanceCallbackName(kImportCallback, this),
                                                            {&OnNoticeCompleteImportShareConfig, this});
}

void CMainFunctionsMacroVirtualWnd::InitWindow() {
    ShowListState(false);
    SetVisible(L"hlMacroStepCount", false);
    SetVisible(L"vlMacroEdit", false);
}

void CMainFunctionsMacroVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI&) {
    InitWindow();
}

DuiLib::CControlUI* CMainFunctionsMacroVirtualWnd::Control(const wchar_t* name) const {
    return m_pPaintManager ? FindSkinControl(*m_pPaintManager, name) : nullptr;
}

void CMainFunctionsMacroVirtualWnd::SetVisible(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = Control(name)) control->SetVisible(visible);
}

void CMainFunctionsMacroVirtualWnd::SetEnabled(const wchar_t* name, bool enabled) {
    if (DuiLib::CControlUI* control = Control(name)) control->SetEnabled(enabled);
}

void CMainFunctionsMacroVirtualWnd::ShowToast(const wchar_t* textId, UINT type, int milliseconds) {
    CToast::ShowToast(m_hWnd, DuiLib::CResourceManager::GetInstance()->GetText(textId).GetData(), L"", type,
                      milliseconds);
}

// ---- the worker's completions

template <class Result>
void CMainFunctionsMacroVirtualWnd::Complete(void* pUser, stRequestSlot<Result> CMainFunctionsMacroVirtualWnd::*slot,
                                             const std::string& guid, int status, Result&& result, UINT message) {
    auto* self = static_cast<CMainFunctionsMacroVirtualWnd*>(pUser);
    if (!self || !StoreCompletion(self->m_slotLock, self->*slot, guid, status, std::move(result))) return;
    PostMessageW(self->m_hWnd, message, 0, 0);
}

void CMainFunctionsMacroVirtualWnd::OnNoticeCompleteGetMacroList(std::string guid, int status,
                                                                 stMacroListInfo info, void* pUser) {
    Complete(pUser, &CMainFunctionsMacroVirtualWnd::m_listSlot, guid, status, std::move(info),
             WM_NoticeCompleteGetMacroList);
}
void CMainFunctionsMacroVirtualWnd::OnNoticeCompleteDeleteMacro(std::string guid, int status,
                                                                stCommonResult result, void* pUser) {
    Complete(pUser, &CMainFunctionsMacroVirtualWnd::m_deleteSlot, guid, status, std::move(result),
             WM_NoticeCompleteDeleteMacro);
}
void CMainFunctionsMacroVirtualWnd::OnNoticeCompleteChangeMacro(std::string guid, int status,
                                                                stCommonResult result, void* pUser) {
    // A row command's change or the editor's save, by the mission each waits for.
    auto* self = static_cast<CMainFunctionsMacroVirtualWnd*>(pUser);
    if (!self) return;
    if (!StoreCompletion(self->m_slotLock, self->m_changeSlot, guid, status, stCommonResult(result)) &&
        !StoreCompletion(self->m_slotLock, self->m_saveSlot, guid, status, std::move(result)))
        return;
    PostMessageW(self->m_hWnd, WM_NoticeCompleteChangeMacro, 0, 0);
}
void CMainFunctionsMacroVirtualWnd::OnNoticeCompleteShareConfig(std::string guid, int status,
                                                                stShareConfigResult result, void* pUser) {
    Complete(pUser, &CMainFunctionsMacroVirtualWnd::m_shareSlot, guid, status, std::move(result),
             WM_NoticeCompleteShareConfig);
}
void CMainFunctionsMacroVirtualWnd::OnNoticeCompleteAddMacro(std::string guid, int status,
                                                             stAddMacroResult result, void* pUser) {
    Complete(pUser, &CMainFunctionsMacroVirtualWnd::m_addSlot, guid, status, std::move(result),
             WM_NoticeCompleteAddMacro);
}
void CMainFunctionsMacroVirtualWnd::OnNoticeCompleteImportShareConfig(std::string guid, int status,
                                                                      stImportShareConfigResult result,
                                                                      void* pUser) {
    Complete(pUser, &CMainFunctionsMacroVirtualWnd::m_importSlot, guid, status, std::move(result),
             WM_NoticeCompleteImportShareConfig);
}

// ---- messages

LRESULT CMainFunctionsMacroVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled) {
    switch (uMsg) {
    case WM_PLUGDEVICE:
        // Another controller's macros follow once its id is known.
        ClearRows();
        {
            // Answers still on their way name the controller that went.
            std::lock_guard<std::mutex> guard(m_slotLock);
            m_listSlot = {};
            m_importSlot = {};
        }
        m_bListFailed = false;
        ShowListState(false);
        // The editor's macro is another controller's, and so was a recording.
        if (IsRecording()) {
            m_recorder.Stop();
            ShowRecordingControls(false);
        }
        SetVisible(L"vlMacroEdit", false);
        break;
    case WM_ReceiveMacroRecordDataPerFrame:
        OnReceiveMacroRecordDataPerFrame(reinterpret_cast<const uint8_t*>(wParam));
        break;
    case WM_PageSwitch:
        OnPageSwitch();
        break;
    case WM_LanguageChanged:
        for (const stMacroInfo& entry : Macros())
            if (auto* row = dynamic_cast<CMacroListContainerElementUI*>(entry.listRow)) row->RefreshTexts();
        break;
    case WM_GetMacroList:
        if (Control(L"btnRefreshMacroList")) LoadMacroList();
        break;
    case WM_NoticeCompleteGetMacroList:
        OnListComplete();
        break;
    case WM_NoticeCompleteAddMacro:
        OnAddComplete();
        break;
    case WM_NoticeCompleteDeleteMacro:
        OnDeleteComplete();
        break;
    case WM_NoticeCompleteChangeMacro:
        OnChangeComplete();
        break;
    case WM_NoticeCompleteShareConfig:
        OnShareComplete();
        break;
    case WM_NoticeCompleteImportShareConfig:
        OnImportComplete();
        break;
    case WM_MENUCLICK:
        if (const auto* record = reinterpret_cast<const DuiLib::MenuCmdRecord*>(wParam)) {
            LogPrintfW(L"pMenuCmd->szName(%s), pMenuCmd->szUserData(%s), pMenuCmd->szText(%s)",
                       record->szName.GetData(), record->szUserData.GetData(), record->szText.GetData());
            OnMenuClicked(record->szName.GetData(), record->szUserData.GetData());
        }
        // Other pages' menus come the same way.
        bHandled = FALSE;
        break;
    default:
        break;
    }
    return 0;
}

void CMainFunctionsMacroVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const DuiLib::CDuiString name = msg.pSender->GetName();
    LogPrintfW(L"CMainFunctionsMacroVirtualWnd::OnClick, msg.pSender->GetName(%s)", name.GetData());
    if (name.CompareNoCase(L"btn_add_macro") == 0) {
        OnClick_btn_add_macro();
    } else if (name.CompareNoCase(L"btn_macro_import") == 0) {
        OnClick_btn_macro_import();
    } else if (name.CompareNoCase(L"btnRefreshMacroList") == 0 || name.CompareNoCase(L"btnRetryMacroList") == 0) {
        LoadMacroList();
    } else if (name.CompareNoCase(L"btn_macro_setting") == 0) {
        OnClick_btn_macro_setting(msg.pSender);
    } else if (!OnEditorClick(name, msg.pSender, msg.wParam)) {
        // A row's own command buttons name the macro by their parent's user data.
        static const struct {
            const wchar_t* button;
            const wchar_t* command;
        } kRowButtons[] = {
            {L"btn_active_macro", L"menu_active_macro"}, {L"btn_deactive_macro", L"menu_deactive_macro"},
            {L"btn_edit_macro", L"menu_edit_macro"},     {L"btn_share_macro", L"menu_share_macro"},
            {L"btn_delete_macro", L"menu_delete_macro"}, {L"btn_rename_macro", L"menu_rename_macro"},
        };
        for (const auto& entry : kRowButtons)
            if (name.CompareNoCase(entry.button) == 0) {
                DuiLib::CControlUI* parent = msg.pSender->GetParent();
                OnMenuClicked(entry.command, parent ? parent->GetUserData().GetData() : L"");
                return;
            }
    }
}

// ---- the list

void CMainFunctionsMacroVirtualWnd::LoadMacroList() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btnRefreshMacroList");
    const std::string phone = CMacAddress::GetMacAddressEx(), device = CGlobal::GetInstance()->GetDeviceUUID();
    const bool queued = QueueIntoSlot(m_slotLock, m_listSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::GetMacroList(phone, device, guid);
    });
    if (!queued) m_bListFailed = true;
    ShowListState(queued);
}

void CMainFunctionsMacroVirtualWnd::ShowListState(bool loading) {
    m_bListLoading = loading;
    SetVisible(L"btnRefreshMacroList", !loading);
    SetVisible(L"gifAnimLoadingMacroList", loading);
    const bool failed = m_bListFailed && !loading;
    SetVisible(L"hlMacroListFailed", failed);
    const bool empty = Macros().empty();
    SetVisible(L"listMacro", !empty);
    SetVisible(L"labelMacroListEmpty", empty && !failed && !loading);
    // Nothing that adds is offered while the list is on its way or unknown.
    const bool usable = !loading && !m_bListFailed;
    SetEnabled(L"btn_add_macro", usable);
    SetEnabled(L"btn_macro_import", usable);
}

void CMainFunctionsMacroVirtualWnd::ClearRows() {
    if (auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"listMacro"))) list->RemoveAll();
    m_macroListInfo = stMacroListInfo();
}

const stMacroInfo* CMainFunctionsMacroVirtualWnd::FindMacro(int64_t id) const {
    for (const stMacroInfo& entry : Macros())
        if (entry.id == id) return &entry;
    return nullptr;
}

void CMainFunctionsMacroVirtualWnd::OnListComplete() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnNoticeCompleteGetMacroList");
    int status = 1;
    stMacroListInfo info;
    if (!TakeCompletion(m_slotLock, m_listSlot, status, info)) return;
    LogPrintfA("status(%d), code(%d), rows(%d)", status, info.code, int(info.macroList.size()));
    ClearRows();
    // A list the service did not give is not an empty list: it says so and offers a retry.
    m_bListFailed = !ListUsable(status, info);
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"listMacro"));
    if (!m_bListFailed && list) {
        m_macroListInfo = std::move(info);
        for (stMacroInfo& entry : m_macroListInfo.macroList) {
            CMacroListContainerElementUI* row = CMacroListContainerElementUI::Create(m_pPaintManager);
            if (!row) continue;
            list->Add(row);
            row->SetMacroInfo(entry);
            entry.listRow = row;
        }
    }
    ShowListState(false);
}
