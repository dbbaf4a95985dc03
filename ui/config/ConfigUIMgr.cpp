// The manager's life, its notification dispatch and the completion messages it handles.
#include "config/ConfigUIMgr.h"

#include <skinkit/layouts.h>

#include "Log.h"
#include "WindowMessages.h"
#include "config/ConfigSlots.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/text.h"

namespace {

bool SenderIs(const DuiLib::TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender && msg.pSender->GetName().CompareNoCase(name) == 0;
}

void LogNotify(const char* handler, const DuiLib::TNotifyUI& msg) {
    LogPrintfW(L"%s: sType(%s), sender(%s)", platform::win32::Utf8ToWide(handler).c_str(),
               msg.sType.GetData(), msg.pSender ? msg.pSender->GetName().GetData() : L"");
}

// The registration names of the completions, made the manager's own with its address (a second
// manager alive at once must hear its own missions too).
constexpr const char* kListCallback = "CConfigUIMgr::OnNoticeCompleteGetConfigList";
constexpr const char* kAddCallback = "CConfigUIMgr::OnNoticeCompleteAddConfig";
constexpr const char* kChangeCallback = "CConfigUIMgr::OnNoticeCompleteChangeConfig";
constexpr const char* kDeleteCallback = "CConfigUIMgr::OnNoticeCompleteDeleteConfig";
constexpr const char* kRenameCallback = "CConfigUIMgr::OnNoticeCompleteRenameConfig";
constexpr const char* kShareCallback = "CConfigUIMgr::OnNoticeCompleteShareConfig";
constexpr const char* kImportCallback = "CConfigUIMgr::OnNoticeCompleteImportShareConfig";

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CConfigUIMgr, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"valuechanged", OnValueChanged)
SKIN_ON_NOTIFY(L"movevaluechanged", OnValueChangedMove)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_ON_NOTIFY(L"itemselect", OnItemSelect)
SKIN_ON_NOTIFY(L"textchanged", OnTextChanged)
SKIN_ON_NOTIFY(L"configqueued", OnQueued)
SKIN_END_NOTIFY_MAP()

CConfigUIMgr::CConfigUIMgr(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback)
    : m_pBuilderCallback(pCallback), m_uiPathMgr(pm) {
    CScopeLog trace("CConfigUIMgr::CConfigUIMgr");
    m_pPaintManager = pm;
    if (pm) m_hWnd = pm->GetPaintWindow();
    RegisterCallbacks();
}

CConfigUIMgr::~CConfigUIMgr() {
    CScopeLog trace("CConfigUIMgr::~CConfigUIMgr");
    // A running completion ends before its removal returns; none reaches the manager after.
    RemoveCallbacks();
}

void CConfigUIMgr::RegisterCallbacks() {
    CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance();
    if (!center) return;
    center->RegisterCallbackNoticeCompleteGetConfigList(InstanceCallbackName(kListCallback, this),
                                                        {&OnNoticeCompleteGetConfigList, this});
    center->RegisterCallbackNoticeCompleteAddConfig(InstanceCallbackName(kAddCallback, this), {&OnNoticeCompleteAddConfig, this});
    center->RegisterCallbackNoticeCompleteChangeConfig(InstanceCallbackName(kChangeCallback, this),
                                                       {&OnNoticeCompleteChangeConfig, this});
    center->RegisterCallbackNoticeCompleteDeleteConfig(InstanceCallbackName(kDeleteCallback, this),
                                                       {&OnNoticeCompleteDeleteConfig, this});
    center->RegisterCallbackNoticeCompleteRenameConfig(InstanceCallbackName(kRenameCallback, this),
                                                       {&OnNoticeCompleteRenameConfig, this});
    center->RegisterCallbackNoticeCompleteShareConfig(InstanceCallbackName(kShareCallback, this), {&OnNoticeCompleteShareConfig, this});
    center->RegisterCallbackNoticeCompleteImportShareConfig(InstanceCallbackName(kImportCallback, this),
                                                            {&OnNoticeCompleteImportShareConfig, this});
}

void CConfigUIMgr::RemoveCallbacks() {
    CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance();
    if (!center) return;
    center->RemoveCallbacksOf(this);
}

void CConfigUIMgr::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnWindowInitialized");
    if (m_pPaintManager) m_hWnd = m_pPaintManager->GetPaintWindow();
    SetControlVisible(L"gifAnimLoadingConfigList", false);
    SetControlVisible(L"btn_save_config", false);
    SetControlVisible(L"tab_config_placeholder", false);
    SetControlVisible(L"config_device_gif", false);
    RefreshAddConfigButton();
}

HWND CConfigUIMgr::OwnerWindow() const {
    return m_pPaintManager ? m_pPaintManager->GetPaintWindow() : m_hWnd;
}

void CConfigUIMgr::OnClick(DuiLib::TNotifyUI& msg) {
    LogNotify("CConfigUIMgr::OnClick", msg);
    using Handler = void (CConfigUIMgr::*)(DuiLib::TNotifyUI&);
    static const struct {
        const wchar_t* name;
        Handler handler;
    } handlers[] = {
        {L"btn_back_config", &CConfigUIMgr::OnClick_btn_back_config},
        {L"btn_save_config", &CConfigUIMgr::OnClick_btn_save_config},
        {L"btn_restore_config", &CConfigUIMgr::OnClick_btn_restore_config},
        {L"btn_config_shortcut", &CConfigUIMgr::OnClick_btn_config_shortcut},
        {L"btn_config_import", &CConfigUIMgr::OnClick_btn_config_import},
        {L"btn_add_config", &CConfigUIMgr::OnClick_btn_add_config},
        {L"btn_config_setting", &CConfigUIMgr::OnClick_btn_config_setting},
        {L"btn_keymap_restore", &CConfigUIMgr::OnClick_btn_keymap_restore},
    };
    if (SenderIs(msg, L"btnRefreshConfigList")) {
        LoadBaseProfiles();
        return;
    }
    for (const auto& entry : handlers)
        if (SenderIs(msg, entry.name)) {
            (this->*entry.handler)(msg);
            return;
        }
    if (VibrationClick(msg)) return;
    StickClick(msg);
}

void CConfigUIMgr::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    LogNotify("CConfigUIMgr::OnSelectChanged", msg);
    if (SenderIs(msg, L"opt_config_selected")) {
        OnSelectChanged_opt_config_selected(msg);
        return;
    }
    if (KeymapSelectChanged(msg) || SectionPageSelectChanged(msg) || TriggerSelectChanged(msg) ||
        MotionSelectChanged(msg))
        return;
    StickSelectChanged(msg);
}

void CConfigUIMgr::OnValueChanged(DuiLib::TNotifyUI& msg) {
    LogNotify("CConfigUIMgr::OnValueChanged", msg);
    if (VibrationValueChanged(msg, true) || TriggerValueChanged(msg, true) || MotionValueChanged(msg, true)) return;
    StickValueChanged(msg, true);
}

void CConfigUIMgr::OnValueChangedMove(DuiLib::TNotifyUI& msg) {
    LogNotify("CConfigUIMgr::OnValueChangedMove", msg);
    if (VibrationValueChanged(msg, false) || TriggerValueChanged(msg, false) || MotionValueChanged(msg, false))
        return;
    StickValueChanged(msg, false);
}

void CConfigUIMgr::OnTabSelect(DuiLib::TNotifyUI& msg) {
    LogNotify("CConfigUIMgr::OnTabSelect", msg);
    if (SenderIs(msg, L"tablayout_sub_config")) OnTabSelect_tablayout_sub_config(msg);
}

void CConfigUIMgr::OnItemSelect(DuiLib::TNotifyUI& msg) {
    LogNotify("CConfigUIMgr::OnItemSelect", msg);
}

void CConfigUIMgr::OnTextChanged(DuiLib::TNotifyUI& msg) {
    LogNotify("CConfigUIMgr::OnTextChanged", msg);
    StickTextChanged(msg);
}

LRESULT CConfigUIMgr::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    switch (uMsg) {
    case WM_NoticeCompleteGetConfigList:
        OnGetConfigListComplete();
        break;
    case WM_NoticeCompleteAddConfig:
    case WM_NoticeCompleteChangeConfig:
    case WM_NoticeCompleteDeleteConfig:
    case WM_NoticeCompleteRenameConfig: {
        // Whatever the server answered, the list is shown again as the server holds it.
        bool taken = false;
        int status = 1;
        if (uMsg == WM_NoticeCompleteAddConfig) {
            stAddConfigResult result;
            taken = Take(m_addSlot, status, result);
        } else {
            stCommonResult result;
            auto& slot = uMsg == WM_NoticeCompleteChangeConfig   ? m_changeSlot
                         : uMsg == WM_NoticeCompleteDeleteConfig ? m_deleteSlot
                                                                 : m_renameSlot;
            taken = Take(slot, status, result);
        }
        if (taken) ClickRefresh(false);
        break;
    }
    case WM_NoticeCompleteShareConfig:
        OnShareConfigComplete();
        break;
    case WM_NoticeCompleteImportShareConfig:
        OnImportShareConfigComplete();
        break;
    default:
        break;
    }
    return 0;
}

void CConfigUIMgr::ClickRefresh(bool bAsync) {
    if (!m_pPaintManager) return;
    if (DuiLib::CControlUI* refresh = m_pPaintManager->FindControl(L"btnRefreshConfigList"))
        m_pPaintManager->SendNotify(refresh, L"click", 0, 0, bAsync);
}

void CConfigUIMgr::ResetSubUI() {
    CScopeLog trace("CConfigUIMgr::ResetSubUI");
    ClearConfigList();
    m_sLastProfileTag.clear();
    m_nConfigCount = 0;
    {
        // Answers still on their way belong to the controller that left.
        std::lock_guard<std::mutex> lock(m_slotLock);
        m_listSlot = {};
        m_addSlot = {};
        m_changeSlot = {};
        m_deleteSlot = {};
        m_renameSlot = {};
        m_shareSlot = {};
        m_importSlot = {};
    }
    m_configList = {};
    m_bReloadDeferred = false;
    m_pConfigMenu.reset();
    if (DuiLib::CControlUI* shortcut = FindConfigControl(L"btn_config_shortcut")) {
        shortcut->SetResourceText(true);
        shortcut->SetText(L"current_config_unnamed_text");
    }
    CloseEditorHeader();
    SetControlVisible(L"btnRefreshConfigList", true);
    SetControlVisible(L"gifAnimLoadingConfigList", false);
    SetControlText(L"labelCurrentDeviceFirmwareInfo", L"");
    if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(FindConfigControl(L"config_tab_switch")))
        tabs->SelectItem(0);
    RefreshAddConfigButton();
}
