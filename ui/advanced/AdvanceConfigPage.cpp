#include "advanced/AdvanceConfigPage.h"
#include "advanced/AdvancedPage.h"

#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <cwchar>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "controls/InputBox.h"
#include "controls/MsgBox.h"
#include "controls/Toast.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "core/MissionRecords.h"
#include "core/PageControlLookup.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/text.h"

namespace {

constexpr const char* kAddCallback = "CAdvanceConfigVirtualWnd::OnNoticeCompleteAddConfig";
constexpr const char* kChangeCallback = "CAdvanceConfigVirtualWnd::OnNoticeCompleteChangeConfig";
constexpr const wchar_t* kStickArea = L"hlAdvanceConfigSticks";
constexpr int kFunctionPages = 1; // the item of "tabLayoutMain" the editor returns to

// The options in the order a notification is matched, with the area each shows.
struct stArea {
    const wchar_t* option;
    const wchar_t* container;
};
constexpr stArea kAreas[] = {
    {L"optionJoystickInAdvanceConfig", kStickArea}, {L"optionMotionInAdvanceConfig", L"vlMotion"},
    {L"optionTriggerInAdvanceConfig", L"vlTrigger"}, {L"optionKeymapInAdvanceConfig", L"vlKeymap"},
    {L"optionShakeInAdvanceConfig", L"vlShake"},
};

bool SenderIs(const DuiLib::TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender && wcscasecmp(msg.pSender->GetName().GetData(), name) == 0;
}

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

void LogNotify(const wchar_t* method, const DuiLib::TNotifyUI& msg) {
    LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s), msg.wParam(%d)", method,
               msg.sType.GetData(), msg.pSender ? msg.pSender->GetClass() : L"",
               msg.pSender ? msg.pSender->GetName().GetData() : L"", int(msg.wParam));
}

// The edited profile as the web account keeps it; false when it cannot be written as one.
bool EditedProfileJson(std::string& json) {
    const stProfile profile = CProfileAdaptor::GetInstance()->GetCurrentProfile();
    return CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(&profile, &json);
}

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CAdvanceConfigVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_END_NOTIFY_MAP()

CAdvanceConfigVirtualWnd::CAdvanceConfigVirtualWnd() {
    RegisterCallbacks();
}

CAdvanceConfigVirtualWnd::~CAdvanceConfigVirtualWnd() {
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance()) center->RemoveCallbacksOf(this);
}

void CAdvanceConfigVirtualWnd::RegisterCallbacks() {
    CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance();
    if (!center) return;
    center->RegisterCallbackNoticeCompleteAddConfig(InstanceCallbackName(kAddCallback, this),
                                                    {&OnNoticeCompleteAddConfig, this});
    center->RegisterCallbackNoticeCompleteChangeConfig(InstanceCallbackName(kChangeCallback, this),
                                                       {&OnNoticeCompleteChangeConfig, this});
}

void CAdvanceConfigVirtualWnd::InitWindow() {
    CScopeLog trace("CAdvanceConfigVirtualWnd::InitWindow");
    if (!m_pPaintManager) return;
    m_pTabLayoutMain = FindSkinControlAs<DuiLib::CTabLayoutUI>(*m_pPaintManager, L"tabLayoutMain");
    m_pTabLayoutAdvanceConfig = FindSkinControlAs<DuiLib::CTabLayoutUI>(*m_pPaintManager, L"tabLayoutAdvanceConfig");
}

LRESULT CAdvanceConfigVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    switch (uMsg) {
    case WM_PLUGDEVICE:
        OnDeviceConnect(wParam, lParam, bHandled);
        break;
    case WM_PageSwitch:
        // The protocol is known only after the plug: the editor opens on the stick area it holds.
        ShowStickArea();
        break;
    case WM_NoticeCompleteAddConfig:
        OnSaveComplete(m_addSlot);
        break;
    case WM_NoticeCompleteChangeConfig:
        OnSaveComplete(m_changeSlot);
        break;
    default:
        break;
    }
    return 1;
}

LRESULT CAdvanceConfigVirtualWnd::OnDeviceConnect(WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    CScopeLog trace("CAdvanceConfigVirtualWnd::OnDeviceConnect");
    LogPrintfA("wParam(%d), lParam(0x%08X)", int(wParam), unsigned(lParam));
    advanced::RecordPluggedDevice(lParam);
    SwitchDeviceUI();
    bHandled = FALSE;
    return 0;
}

void CAdvanceConfigVirtualWnd::SwitchDeviceUI() {
    CScopeLog trace("CAdvanceConfigVirtualWnd::SwitchDeviceUI");
    if (!m_pPaintManager) return;
    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const bool noTriggers = record.nDeviceType == DT_VORBO_SERIES &&
                            (record.nDeviceSubType == VEXO_TORVY2 || record.nDeviceSubType == VEXO_TORVY2_DONGLE);
    if (DuiLib::CControlUI* trigger = FindSkinControl(*m_pPaintManager, L"optionTriggerInAdvanceConfig"))
        trigger->SetVisible(!noTriggers);
    // Motion first, so that selecting the sticks always notifies and picks the protocol's area.
    for (const wchar_t* name : {L"optionMotionInAdvanceConfig", L"optionJoystickInAdvanceConfig"})
        if (auto* option = FindSkinControlAs<DuiLib::COptionUI>(*m_pPaintManager, name)) option->Selected(true, true);
}

void CAdvanceConfigVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (SenderIs(msg, L"btnBackFromAdvanceConfig")) OnClick_btnBackFromAdvanceConfig();
}

void CAdvanceConfigVirtualWnd::OnTabSelect(DuiLib::TNotifyUI& msg) {
    if (SenderIs(msg, L"tabLayoutAdvanceConfig")) PostMessageW(m_hWnd, WM_PageSwitch, 0, 0);
}

void CAdvanceConfigVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CAdvanceConfigVirtualWnd::OnSelectChanged");
    LogNotify(L"CAdvanceConfigVirtualWnd::OnSelectChanged", msg);
    for (const stArea& area : kAreas) {
        if (!SenderIs(msg, area.option)) continue;
        if (msg.wParam == 0) return;
        if (area.container == kStickArea) ShowStickArea();
        SelectArea(area.container);
        return;
    }
}

void CAdvanceConfigVirtualWnd::SelectArea(const wchar_t* container) {
    if (!m_pTabLayoutAdvanceConfig || !m_pPaintManager) return;
    DuiLib::CControlUI* item = FindSkinControl(*m_pPaintManager, container);
    const int index = item ? m_pTabLayoutAdvanceConfig->GetItemIndex(item) : -1;
    if (index >= 0) m_pTabLayoutAdvanceConfig->SelectItem(index);
}

void CAdvanceConfigVirtualWnd::ShowStickArea() {
    if (!m_pPaintManager) return;
    const wchar_t* shown = StickContainerFor(CGlobal::GetInstance()->GetProtocolCode());
    for (const wchar_t* group : {StickContainerFor(0x36), StickContainerFor(0x37)})
        if (DuiLib::CControlUI* area = FindSkinControl(*m_pPaintManager, group))
            area->SetVisible(wcscmp(group, shown) == 0);
}

// ---- leaving

int CAdvanceConfigVirtualWnd::Ask(const wchar_t* textId) {
    return CMsgBox::ShowMsgBox(m_hWnd, Text(textId).c_str(), L"tip_text", 0x24, 0, nullptr, kMsgBoxNoPreset);
}

void CAdvanceConfigVirtualWnd::OnClick_btnBackFromAdvanceConfig() {
    CScopeLog trace("CAdvanceConfigVirtualWnd::OnClick_btnBackFromAdvanceConfig");
    const int64_t editing = CGlobal::GetInstance()->GetGlobalParam()->nEditingConfigId;
    if (editing == -1) {
        const int answer = Ask(L"upload_to_server_text");
        LogPrintfA("new configuration, answer(%d)", answer);
        if (answer == IDYES) {
            const std::wstring name = CInputBox::ShowInputBox(m_hWnd, Text(L"Pls_input_config_name_text"),
                                                              L"New_config_text", L"", 0, false);
            // No name is no decision yet: the editor stays, with the edits.
            if (name.empty()) return;
            if (!QueueAdd(name)) {
                CToast::ShowToast(m_hWnd, Text(L"config_request_failed_text").c_str(), L"", 0x10, 1500);
                return;
            }
            return Leave(true);
        }
        if (answer == IDNO) return Leave(false);
        return;
    }
    const int answer = Ask(L"Whether_to_save_or_not_text");
    LogPrintfA("configuration(%lld), answer(%d)", (long long)editing, answer);
    if (answer == IDYES) {
        if (!QueueChange(editing)) {
            CToast::ShowToast(m_hWnd, Text(L"config_request_failed_text").c_str(), L"", 0x10, 1500);
            return;
        }
        return Leave(true);
    }
    if (answer == IDNO) Leave(false);
}

void CAdvanceConfigVirtualWnd::Leave(bool kept) {
    PostMessageW(m_hWnd, WM_RestoreConfigBeforeEdit, kept ? 0 : WPARAM(-1), 0);
    if (m_pTabLayoutMain) m_pTabLayoutMain->SelectItem(kFunctionPages);
}

bool CAdvanceConfigVirtualWnd::QueueAdd(const std::wstring& name) {
    std::string json;
    if (!EditedProfileJson(json)) return false;
    CGlobal& global = *CGlobal::GetInstance();
    IDevice* device = global.GetGlobalParam()->pDevice;
    const std::string phone = CMacAddress::GetMacAddressEx(), uuid = global.GetDeviceUUID();
    const std::string firmware = UnicodeToAnsi(device ? device->GetDeviceVersion() : global.GetDeviceVer());
    const std::string utf8 = platform::win32::WideToUtf8(name);
    const int protocol = global.GetProtocolCode();
    return QueueIntoSlot(m_slotLock, m_addSlot, [&](std::string& guid) {
        return CWebServiceAccessCenter::AddConfig(phone, uuid, utf8, json, firmware, protocol, guid, 1);
    });
}

bool CAdvanceConfigVirtualWnd::QueueChange(int64_t id) {
    std::string json;
    if (!EditedProfileJson(json)) return false;
    return QueueIntoSlot(m_slotLock, m_changeSlot,
                         [&](std::string& guid) { return CWebServiceAccessCenter::ChangeConfig(id, json, guid); });
}

// ---- completions

template <class Result>
void CAdvanceConfigVirtualWnd::Complete(void* pUser, stRequestSlot<Result> CAdvanceConfigVirtualWnd::*slot,
                                        const std::string& guid, int status, Result&& result, UINT message) {
    auto* self = static_cast<CAdvanceConfigVirtualWnd*>(pUser);
    if (!self || !StoreCompletion(self->m_slotLock, self->*slot, guid, status, std::move(result))) return;
    PostMessageW(self->m_hWnd, message, 0, 0);
}

void CAdvanceConfigVirtualWnd::OnNoticeCompleteAddConfig(std::string guid, int status, stAddConfigResult result,
                                                         void* pUser) {
    Complete(pUser, &CAdvanceConfigVirtualWnd::m_addSlot, guid, status, std::move(result), WM_NoticeCompleteAddConfig);
}

void CAdvanceConfigVirtualWnd::OnNoticeCompleteChangeConfig(std::string guid, int status, stCommonResult result,
                                                            void* pUser) {
    Complete(pUser, &CAdvanceConfigVirtualWnd::m_changeSlot, guid, status, std::move(result),
             WM_NoticeCompleteChangeConfig);
}

template <class Result> void CAdvanceConfigVirtualWnd::OnSaveComplete(stRequestSlot<Result>& slot) {
    int status = 1;
    Result result;
    if (!TakeCompletion(m_slotLock, slot, status, result)) return;
    LogPrintfA("CAdvanceConfigVirtualWnd::OnSaveComplete, status(%d), code(%d)", status, int(result.code));
    if (status != 0 || result.code != 0)
        CToast::ShowToast(m_hWnd, Text(L"config_request_failed_text").c_str(), L"", 0x10, 1500);
    // The list shows what the account holds now, so a row picked later applies the saved profile.
    PostMessageW(m_hWnd, WM_GetConfigList, 0, 0);
}
