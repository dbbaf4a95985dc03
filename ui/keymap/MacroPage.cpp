#include "keymap/MacroPage.h"

#include <skinkit/builder.h>
#include <skinkit/list.h>

#include "Log.h"
#include "WindowMessages.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "core/MissionRecords.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"

namespace {

constexpr const char* kListCallback = "CMainFunctionsMacroVirtualWnd::OnNoticeCompleteGetMacroList";

// What the service's answer is: rows to show, or a failure that leaves none.
bool ListUsable(int status, const stMacroListInfo& info) {
    return status == 0 && info.code == 0;
}

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CMainFunctionsMacroVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

CMainFunctionsMacroVirtualWnd::CMainFunctionsMacroVirtualWnd(DuiLib::CPaintManagerUI* pm,
                                                             DuiLib::IDialogBuilderCallback*) {
    m_pPaintManager = pm;
    if (pm) m_hWnd = pm->GetPaintWindow();
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance())
        center->RegisterCallbackNoticeCompleteGetMacroList(InstanceCallbackName(kListCallback, this),
                                                           {&OnNoticeCompleteGetMacroList, this});
}

CMainFunctionsMacroVirtualWnd::~CMainFunctionsMacroVirtualWnd() {
    // The worker waits for a running callback before the removal returns.
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance()) center->RemoveCallbacksOf(this);
}

void CMainFunctionsMacroVirtualWnd::InitWindow() {
    ShowListState(false);
}

void CMainFunctionsMacroVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI&) {
    ShowListState(false);
}

DuiLib::CControlUI* CMainFunctionsMacroVirtualWnd::Control(const wchar_t* name) const {
    return m_pPaintManager ? FindSkinControl(*m_pPaintManager, name) : nullptr;
}

void CMainFunctionsMacroVirtualWnd::SetVisible(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = Control(name)) control->SetVisible(visible);
}

// ---- the worker's completions

void CMainFunctionsMacroVirtualWnd::OnNoticeCompleteGetMacroList(std::string guid, int status,
                                                                 stMacroListInfo info, void* pUser) {
    auto* self = static_cast<CMainFunctionsMacroVirtualWnd*>(pUser);
    if (!self || !StoreCompletion(self->m_slotLock, self->m_listSlot, guid, status, std::move(info))) return;
    PostMessageW(self->m_hWnd, WM_NoticeCompleteGetMacroList, 0, 0);
}

// ---- messages

LRESULT CMainFunctionsMacroVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM, LPARAM, BOOL&) {
    switch (uMsg) {
    case WM_PLUGDEVICE:
        // Another controller's macros follow once its id is known.
        ClearRows();
        {
            // A list still on its way names the controller that went.
            std::lock_guard<std::mutex> guard(m_slotLock);
            m_listSlot = {};
        }
        m_bListFailed = false;
        ShowListState(false);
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
    default:
        break;
    }
    return 0;
}

void CMainFunctionsMacroVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const DuiLib::CDuiString name = msg.pSender->GetName();
    LogPrintfW(L"CMainFunctionsMacroVirtualWnd::OnClick, msg.pSender->GetName(%s)", name.GetData());
    if (name.CompareNoCase(L"btnRefreshMacroList") == 0 || name.CompareNoCase(L"btnRetryMacroList") == 0)
        LoadMacroList();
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
    SetVisible(L"btnRefreshMacroList", !loading);
    SetVisible(L"gifAnimLoadingMacroList", loading);
    const bool failed = m_bListFailed && !loading;
    SetVisible(L"hlMacroListFailed", failed);
    const bool empty = Macros().empty();
    SetVisible(L"listMacro", !empty);
    SetVisible(L"labelMacroListEmpty", empty && !failed && !loading);
}

void CMainFunctionsMacroVirtualWnd::ClearRows() {
    if (auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"listMacro"))) list->RemoveAll();
    m_macroListInfo = stMacroListInfo();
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
