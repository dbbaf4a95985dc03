#include "pages/FirmwarePages.h"

#include "Log.h"
#include "WindowMessages.h"
#include "pages/PageSupport.h"

namespace {

const stFirmwarePageStyle kModernStyle = {
    "CMainFunctionsFirmwareVirtualWnd::OnNoticeCompleteGetFirmwareList",
    L"ListItemFirmware.xml",
    true,
    false,
    L"optionMainFunctionSetting",
    L"optionRockerCalibration", // the settings page opens on its settings tab otherwise
};

const stFirmwarePageStyle kClassicStyle = {
    "CUpgradeUIMgr::OnNoticeCompleteGetFirmwareList",
    L"feature\\add_more_upgradeinfo.xml",
    false,
    true,
    L"opt_debug",
    L"btnStartCalibration",
};

} // namespace

// ---- modern

SKIN_BEGIN_NOTIFY_MAP(CMainFunctionsFirmwareVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_END_NOTIFY_MAP()

CMainFunctionsFirmwareVirtualWnd::CMainFunctionsFirmwareVirtualWnd(DuiLib::CPaintManagerUI* pm,
                                                                   DuiLib::IDialogBuilderCallback* pCallback)
    : CFirmwarePage(kModernStyle, pm, pCallback) {
    LogPrintfA("pm(0x%08X), pCallback(0x%08X)", unsigned(reinterpret_cast<uintptr_t>(pm)),
               unsigned(reinterpret_cast<uintptr_t>(pCallback)));
}

void CMainFunctionsFirmwareVirtualWnd::OnWindowInit(DuiLib::TNotifyUI& msg) {
    OnWindowInitialized(msg);
}

void CMainFunctionsFirmwareVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (pages::SenderIs(msg, L"btnCheckFirmwareUpdates")) {
        ClickControl(IsControlVisible(L"vl_firmware_upgrade_version_list") ? L"btnRefreshFirmwareList"
                                                                             : L"btnRefreshFirmwareQueryList",
                     true);
        return;
    }
    OnClickByName(msg);
}

void CMainFunctionsFirmwareVirtualWnd::OnTabSelect(DuiLib::TNotifyUI& msg) {
    if (!pages::SenderIs(msg, L"tabLayoutFirmware")) return;
    const int index = int(msg.wParam);
    if (index == 0 || index == 1) {
        SetControlVisible(L"labelFirmwareList", index == 0);
        SetControlVisible(L"hlButtons_FirmwareList", index == 0);
        SetControlVisible(L"labelFirmwareListQuery", index == 1);
        SetControlVisible(L"hlButtons_FirmwareListQuery", index == 1);
    }
    PostMessageW(m_pPaintManager->GetPaintWindow(), WM_PageSwitch, 0, 0);
}

LRESULT CMainFunctionsFirmwareVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                                              BOOL& bHandled) {
    if (ActOnUpgradeMessage(uMsg, wParam, lParam)) {
        bHandled = TRUE;
        return 0;
    }
    switch (uMsg) {
    case WM_PLUGDEVICE:
        return OnDeviceConnect(bHandled);
    case WM_NoticeCompleteGetFirmwareList:
        OnGetFirmwareListComplete();
        break;
    case WM_PageSwitch:
        OnPageSwitch();
        break;
    case WM_LanguageChanged:
        RefreshDeviceVersion();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CMainFunctionsFirmwareVirtualWnd::OnDeviceConnect(BOOL& bHandled) {
    CScopeLog trace("CMainFunctionsFirmwareVirtualWnd::OnDeviceConnect");
    // The window has filled the record before the pages see the arrival; the list loads on a later turn.
    ClickControl(L"btnRefreshFirmwareList", true);
    bHandled = FALSE;
    return 1;
}

void CMainFunctionsFirmwareVirtualWnd::OnPageSwitch() {
    if (!IsControlVisible(L"btnRefreshFirmwareList")) return;
    if (DuiLib::CControlUI* refresh = Control(L"btnRefreshFirmwareList")) refresh->SetFocus();
    pages::SetPlainText(Control(L"labelOperationTips"), L"");
}

// ---- classic

SKIN_BEGIN_NOTIFY_MAP(CUpgradeUIMgr, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

CUpgradeUIMgr::CUpgradeUIMgr(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback)
    : CFirmwarePage(kClassicStyle, pm, pCallback) {
    CScopeLog trace("CUpgradeUIMgr::CUpgradeUIMgr");
}

void CUpgradeUIMgr::OnWindowInit(DuiLib::TNotifyUI& msg) {
    OnWindowInitialized(msg);
}

void CUpgradeUIMgr::OnClick(DuiLib::TNotifyUI& msg) {
    OnClickByName(msg);
}

LRESULT CUpgradeUIMgr::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (uMsg == WM_NoticeCompleteGetFirmwareList) OnGetFirmwareListComplete();
    return 0;
}

void CUpgradeUIMgr::ResetSubUI() {
    CScopeLog trace("CUpgradeUIMgr::ResetSubUI");
}
