// The manager's life, its notification dispatch, the completion plumbing and the step buttons' keys.
#include "keymap/MacroUIMgr.h"

#include <skinkit/option.h>

#include <algorithm>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "WindowMessages.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/MacromapBtnUI.h"
#include "profile/ProfileAdaptor.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/text.h"

namespace {

bool SenderIs(const DuiLib::TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender && msg.pSender->GetName().CompareNoCase(name) == 0;
}

// The capture buttons of the editor's steps.
constexpr const wchar_t* kCaptureGroup = L"gr_macromap";

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CMacroUIMgr, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"itemselect", OnItemSelect)
SKIN_ON_NOTIFY(L"textchanged", OnTextChanged)
SKIN_ON_NOTIFY(L"edit_value_save", OnEditValueSave)
SKIN_END_NOTIFY_MAP()

CMacroUIMgr::CMacroUIMgr(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback)
    : m_pOwner(pCallback), m_uiPathMgr(pm) {
    CScopeLog trace("CMacroUIMgr::CMacroUIMgr");
    m_pPaintManager = pm;
    if (pm) m_hWnd = pm->GetPaintWindow();
    CProfileAdaptor::SetMacroRowInUseQuery(&RowInUse);
    CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance();
    if (!center) return;
    center->RegisterCallbackNoticeCompleteGetMacroList(
        InstanceCallbackName("CMacroUIMgr::OnNoticeCompleteGetMacroList", this),
        {&OnNoticeCompleteGetMacroList, this});
    center->RegisterCallbackNoticeCompleteAddMacro(
        InstanceCallbackName("CMacroUIMgr::OnNoticeCompleteAddMacro", this),
        {&OnNoticeCompleteAddMacro, this});
    center->RegisterCallbackNoticeCompleteDeleteMacro(
        InstanceCallbackName("CMacroUIMgr::OnNoticeCompleteDeleteMacro", this),
        {&OnNoticeCompleteDeleteMacro, this});
    center->RegisterCallbackNoticeCompleteChangeMacro(
        InstanceCallbackName("CMacroUIMgr::OnNoticeCompleteChangeMacro", this),
        {&OnNoticeCompleteChangeMacro, this});
    center->RegisterCallbackNoticeCompleteShareConfig(
        InstanceCallbackName("CMacroUIMgr::OnNoticeCompleteShareConfig", this),
        {&OnNoticeCompleteShareConfig, this});
    center->RegisterCallbackNoticeCompleteImportShareConfig(
        InstanceCallbackName("CMacroUIMgr::OnNoticeCompleteImportShareConfig", this),
        {&OnNoticeCompleteImportShareConfig, this});
}

CMacroUIMgr::~CMacroUIMgr() {
    CScopeLog trace("CMacroUIMgr::~CMacroUIMgr");
    // A running completion ends before the removal returns; none reaches the manager after it.
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance())
        center->RemoveCallbacksOf(this);
    m_pMacroMenu.reset();
}

void CMacroUIMgr::OnWindowInitialized(DuiLib::TNotifyUI&) {
    if (m_pPaintManager) m_hWnd = m_pPaintManager->GetPaintWindow();
    SetControlVisible(L"gifAnimLoadingMacroList", false);
    RefreshAddMacroButton();
}

HWND CMacroUIMgr::OwnerWindow() const {
    return m_pPaintManager ? m_pPaintManager->GetPaintWindow() : m_hWnd;
}

void CMacroUIMgr::SetControlVisible(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = m_pPaintManager ? m_pPaintManager->FindControl(name) : nullptr)
        control->SetVisible(visible);
}

void CMacroUIMgr::SetControlEnabled(const wchar_t* name, bool enabled) {
    if (DuiLib::CControlUI* control = m_pPaintManager ? m_pPaintManager->FindControl(name) : nullptr)
        control->SetEnabled(enabled);
}

// ---- completions

template <class Result>
void CMacroUIMgr::Post(void* pUser, std::string&& guid, int status, Result&& result, UINT message) {
    auto* self = static_cast<CMacroUIMgr*>(pUser);
    if (!self) return;
    auto record = std::make_unique<stCompletion<Result>>();
    record->guid = std::move(guid);
    record->status = status;
    record->result = std::move(result);
    stCompletion<Result>* posted = record.get();
    {
        std::lock_guard<std::mutex> lock(self->m_flightLock);
        self->m_inFlight.push_back(std::move(record));
    }
    // Share and import carry the mission id, as the configuration manager's missions of the same
    // numbers do; the record stays valid until the user-interface thread takes it.
    const bool carriesId =
        message == WM_NoticeCompleteShareConfig || message == WM_NoticeCompleteImportShareConfig;
    const WPARAM wParam = carriesId ? reinterpret_cast<WPARAM>(posted->guid.c_str()) : 0;
    if (PostMessageW(self->OwnerWindow(), message, wParam, reinterpret_cast<LPARAM>(posted))) return;
    std::lock_guard<std::mutex> lock(self->m_flightLock);
    std::erase_if(self->m_inFlight, [&](const auto& held) { return held.get() == posted; });
}

template <class Result> std::unique_ptr<CMacroUIMgr::stCompletion<Result>> CMacroUIMgr::Take(LPARAM lParam) {
    std::lock_guard<std::mutex> lock(m_flightLock);
    auto it = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                           [&](const auto& held) { return reinterpret_cast<LPARAM>(held.get()) == lParam; });
    if (it == m_inFlight.end()) return nullptr;
    std::unique_ptr<stCompletionBase> held = std::move(*it);
    m_inFlight.erase(it);
    return std::unique_ptr<stCompletion<Result>>(static_cast<stCompletion<Result>*>(held.release()));
}

void CMacroUIMgr::OnNoticeCompleteGetMacroList(std::string guid, int status, stMacroListInfo info,
                                               void* pUser) {
    Post(pUser, std::move(guid), status, std::move(info), WM_NoticeCompleteGetMacroList);
}

void CMacroUIMgr::OnNoticeCompleteAddMacro(std::string guid, int status, stAddMacroResult result,
                                           void* pUser) {
    Post(pUser, std::move(guid), status, std::move(result), WM_NoticeCompleteAddMacro);
}

void CMacroUIMgr::OnNoticeCompleteDeleteMacro(std::string guid, int status, stCommonResult result,
                                              void* pUser) {
    Post(pUser, std::move(guid), status, std::move(result), WM_NoticeCompleteDeleteMacro);
}

void CMacroUIMgr::OnNoticeCompleteChangeMacro(std::string guid, int status, stCommonResult result,
                                              void* pUser) {
    Post(pUser, std::move(guid), status, std::move(result), WM_NoticeCompleteChangeMacro);
}

void CMacroUIMgr::OnNoticeCompleteShareConfig(std::string guid, int status, stShareConfigResult result,
                                              void* pUser) {
    Post(pUser, std::move(guid), status, std::move(result), WM_NoticeCompleteShareConfig);
}

void CMacroUIMgr::OnNoticeCompleteImportShareConfig(std::string guid, int status,
                                                    stImportShareConfigResult result, void* pUser) {
    Post(pUser, std::move(guid), status, std::move(result), WM_NoticeCompleteImportShareConfig);
}

LRESULT CMacroUIMgr::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    // A record is this manager's only when it is in flight; its mission decides whether it is
    // still wanted (an answer to a request that a newer one replaced is dropped).
    auto wanted = [](const auto& done, const std::string& mission) {
        if (!done) return false;
        if (mission.empty() || done->guid != mission) {
            LogPrintfA("a completion of mission %s is not awaited; dropped", done->guid.c_str());
            return false;
        }
        return true;
    };
    switch (uMsg) {
    case WM_NoticeCompleteGetMacroList:
        if (auto done = Take<stMacroListInfo>(lParam); wanted(done, m_listMission)) {
            m_listMission.clear();
            OnGetMacroListComplete(*done);
        }
        break;
    case WM_NoticeCompleteShareConfig:
        if (auto done = Take<stShareConfigResult>(lParam); wanted(done, m_shareMission)) {
            m_shareMission.clear();
            OnShareConfigComplete(*done);
        }
        break;
    case WM_NoticeCompleteImportShareConfig:
        if (auto done = Take<stImportShareConfigResult>(lParam); wanted(done, m_importMission)) {
            m_importMission.clear();
            OnImportShareConfigComplete(*done);
        }
        break;
    case WM_NoticeCompleteAddMacro:
        // Whatever the answer, the list is shown again as the service holds it.
        if (auto done = Take<stAddMacroResult>(lParam); wanted(done, m_addMission)) {
            m_addMission.clear();
            ClickRefresh();
        }
        break;
    case WM_NoticeCompleteChangeMacro:
        if (auto done = Take<stCommonResult>(lParam); wanted(done, m_changeMission)) {
            m_changeMission.clear();
            // The row shows the new name already; the reload shows what the service kept.
            if (m_bRenamePending && (done->status != 0 || done->result.code != 0))
                CToast::ShowToast(OwnerWindow(), L"macro_rename_failed_text", L"", 0x40, 1500);
            m_bRenamePending = false;
            ClickRefresh();
        }
        break;
    case WM_ReceiveMacroRecordDataPerFrame:
        OnReceiveMacroRecordDataPerFrame(reinterpret_cast<const uint8_t*>(wParam));
        break;
    case WM_NoticeCompleteDeleteMacro:
        // The delete command queued the list request behind it.
        if (auto done = Take<stCommonResult>(lParam); wanted(done, m_deleteMission)) m_deleteMission.clear();
        break;
    default:
        break;
    }
    return 0;
}

void CMacroUIMgr::ClickRefresh() {
    if (DuiLib::CControlUI* refresh =
            m_pPaintManager ? m_pPaintManager->FindControl(L"btnRefreshMacroList") : nullptr)
        m_pPaintManager->SendNotify(refresh, L"click");
}

// ---- notifications

void CMacroUIMgr::OnClick(DuiLib::TNotifyUI& msg) {
    if (SenderIs(msg, L"btnRefreshMacroList")) {
        LoadMacroProfiles();
    } else if (SenderIs(msg, L"btn_macro_setting")) {
        OnClick_btn_macro_setting(msg);
    } else if (SenderIs(msg, L"btn_back_macro")) {
        OnClick_btn_back_macro(msg);
    } else if (SenderIs(msg, L"btn_add_macro_item")) {
        OnClick_btn_add_macro_item(msg);
    } else if (SenderIs(msg, L"btn_delete_macro_item")) {
        OnClick_btn_delete_macro_item(msg);
    } else if (SenderIs(msg, L"btn_restore_macro")) {
        OnClick_btn_restore_macro(msg);
    } else if (SenderIs(msg, L"btn_save_macro")) {
        OnClick_btn_save_macro(msg);
    } else if (SenderIs(msg, L"btn_add_macro")) {
        OnClick_btn_add_macro(msg);
    } else if (SenderIs(msg, L"btn_macro_import")) {
        OnClick_btn_macro_import(msg);
    } else if (SenderIs(msg, L"btn_macro_clear")) {
        OnClick_btn_macro_clear(msg);
    } else if (SenderIs(msg, L"btnTriggerKey")) {
        OnClick_btnTriggerKey(msg);
    } else if (SenderIs(msg, L"btnStartMacroRecord")) {
        OnClick_btnStartMacroRecord(msg);
    } else if (SenderIs(msg, L"btnStopMacroRecord")) {
        OnClick_btnStopMacroRecord(msg);
    }
}

// ---- the step buttons

stMacroStep* CMacroUIMgr::OpenStep(size_t index) {
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    if (!macro || index >= macro->lstSteps.size()) return nullptr;
    return &*std::next(macro->lstSteps.begin(), std::ptrdiff_t(index));
}

namespace {

void StoreKeys(stMacroStep& step, const std::vector<int>& keys) {
    std::fill(std::begin(step.keys), std::end(step.keys), uint8_t(0));
    const size_t count = std::min(keys.size(), size_t(kMacroStepKeyCount));
    for (size_t i = 0; i < count; ++i)
        step.keys[i] = uint8_t(keys[i]);
    step.nKeyCount = uint8_t(count);
}

IDevice* Device() {
    return CGlobal::GetInstance()->GetGlobalParam()->pDevice;
}

} // namespace

// A step button's step is the one its row shows: rows inserted in the middle register their buttons
// after the others.
void CMacroUIMgr::NotifyKeyDown(UINT uMsg, WPARAM, LPARAM lParam) {
    if (uMsg != WM_PAD_KEY_DOWN || !lParam || !m_pPaintManager) return;
    DuiLib::CControlUI* steps = m_pPaintManager->FindControl(L"macro_list_vlayout");
    if (!steps || !steps->IsVisible()) return;
    const std::vector<DuiLib::CControlUI*>* buttons = m_pPaintManager->GetOptionGroup(kCaptureGroup);
    if (!buttons) return;
    for (DuiLib::CControlUI* control : *buttons) {
        auto* button = dynamic_cast<CMacromapBtnUI*>(control);
        if (!button || !button->IsSelected()) continue;
        const auto* report = reinterpret_cast<const stPadKeyDown*>(lParam);
        button->AddPadKeys(report->nKeys, report->nState);
        if (stMacroStep* step = OpenStep(size_t(StepNumberOf(button) - 1))) StoreKeys(*step, button->GetMapKeys());
        return;
    }
}

void CMacroUIMgr::OnMacroMapStart(DuiLib::CControlUI*, WPARAM, LPARAM) {
    CScopeLog trace("CMacroUIMgr::OnMacroMapStart");
    if (IDevice* device = Device()) device->StartKeymap(1);
}

void CMacroUIMgr::OnMacroMapStop(DuiLib::CControlUI*, WPARAM, LPARAM) {
    CScopeLog trace("CMacroUIMgr::OnMacroMapStop");
    if (IDevice* device = Device()) device->StartKeymap(0);
    ApplyOpenMacro();
}

void CMacroUIMgr::OnMacroMapChange(DuiLib::CControlUI* sender, WPARAM, LPARAM) {
    auto* button = dynamic_cast<DuiLib::COptionUI*>(sender);
    if (!button || !button->IsSelected()) return;
    if (stMacroStep* step = OpenStep(size_t(StepNumberOf(sender) - 1))) StoreKeys(*step, {});
}

void CMacroUIMgr::OnMacroMapSave(DuiLib::CControlUI* sender, WPARAM, LPARAM) {
    CScopeLog trace("CMacroUIMgr::OnMacroMapSave");
    auto* button = dynamic_cast<CMacromapSelBtnUI*>(sender);
    if (!button) return;
    stMacroStep* step = OpenStep(size_t(StepNumberOf(sender) - 1));
    if (!step) return;
    StoreKeys(*step, button->GetMapKeys());
    ApplyOpenMacro();
}
