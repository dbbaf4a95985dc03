#include "pages/FirmwarePage.h"

#include <skinkit/edit.h>
#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <cwchar>

#include "DeviceList.h"
#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "ProgramNames.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "controls/MsgBox.h"
#include "controls/Toast.h"
#include "controls/UpgradingWnd.h"
#include "controls/UpgradingWnd.h"
#include "core/DoEverythingCenter.h"
#include "core/Global.h"
#include "core/VersionText.h"
#include "core/Global.h"
#include "core/SupportUrls.h"
#include "core/SupportUrls.h"
#include "pages/FirmwareText.h"
#include "pages/PageSupport.h"
#include "web/UpgradeFiles.h"
#include "web/WebServiceAccessCenter.h"

namespace {

// The failure the page reports itself when the device library refuses to start.
const wchar_t* const kLaunchFailText = L"Launch upgrade failed!";

stGlobalParam& Record() {
    return *CGlobal::GetInstance()->GetGlobalParam();
}

bool IsBurnToolModel(int model) {
    return model == VEXO_TORVY2 || model == VEXO_TORVY2_DONGLE;
}

} // namespace

CFirmwarePage::CFirmwarePage(const stFirmwarePageStyle& style, DuiLib::CPaintManagerUI* pm,
                             DuiLib::IDialogBuilderCallback* pCallback)
    : m_uiPathMgr(pm), m_style(style), m_pBuilderCallback(pCallback) {
    m_pPaintManager = pm;
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance())
        m_bRegistered = center->RegisterCallbackNoticeCompleteGetFirmwareList(
            InstanceCallbackName(m_style.pszCallbackName, this), {&CFirmwarePage::OnNoticeCompleteGetFirmwareList, this});
}

CFirmwarePage::~CFirmwarePage() {
    // The completion is withdrawn first: the removal waits for one that runs, so none reaches the page
    // after this; the downloader's destruction then ends its pass.
    if (m_bRegistered)
        if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance())
            center->RemoveCallbackNoticeCompleteGetFirmwareList(InstanceCallbackName(m_style.pszCallbackName, this));
    m_fileDownload.reset();
}

void CFirmwarePage::SetPaintManager(DuiLib::CPaintManagerUI* pm, HWND hWnd) {
    CPageBase::SetPaintManager(pm, hWnd);
    if (m_fileDownload) m_fileDownload->SetWindowHandle(PaintWindow());
}

void CFirmwarePage::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    if (m_fileDownload) m_fileDownload->SetWindowHandle(PaintWindow());
    ShowSearchHint();
}

void CFirmwarePage::ShowSearchHint() {
    if (auto* edit = pages::FindAs<DuiLib::CEditUI>(m_pPaintManager, L"ed_search_version"))
        edit->SetTipValue(pages::Text(L"firmware_search_hint_text").c_str());
}

HWND CFirmwarePage::PaintWindow() const {
    return m_pPaintManager ? m_pPaintManager->GetPaintWindow() : nullptr;
}

DuiLib::CControlUI* CFirmwarePage::Control(const wchar_t* name) const {
    return pages::Find(m_pPaintManager, name);
}

void CFirmwarePage::SetControlVisible(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = Control(name)) control->SetVisible(visible);
}

bool CFirmwarePage::IsControlVisible(const wchar_t* name) const {
    DuiLib::CControlUI* control = Control(name);
    return control && control->IsVisible();
}

void CFirmwarePage::ClickControl(const wchar_t* name, bool bAsync) {
    if (DuiLib::CControlUI* control = Control(name)) m_pPaintManager->SendNotify(control, L"click", 0, 0, bAsync);
}

// ---- the lists

void CFirmwarePage::LoadFwVersionInfo() {
    CScopeLog trace("CFirmwarePage::LoadFwVersionInfo");
    if (m_bUpgrading) return;
    if (auto* list = pages::FindAs<DuiLib::CContainerUI>(m_pPaintManager, L"vl_firmware_upgrade_version_list"))
        list->RemoveAll();
    QueueFirmwareList(false);
    SetControlVisible(L"btnRefreshFirmwareList", false);
    SetControlVisible(L"hlFirmwareListFailed", false);
    SetControlVisible(L"gifAnimLoadingFirmwareList", true);
}

void CFirmwarePage::QueueFirmwareList(bool bQuery) {
    const std::string name = UnicodeToAnsi(CGlobal::GetInstance()->GetDeviceWebName());
    // The id is stored before the worker can answer: its completion waits for this lock, so a fast
    // reply is never taken for another page's.
    std::lock_guard<std::mutex> lock(m_listLock);
    CWebServiceAccessCenter::GetFirmwareList(name, bQuery ? m_strQueryListMissionGUID : m_strFirmwareListMissionGUID,
                                             "");
}

void CFirmwarePage::OnNoticeCompleteGetFirmwareList(std::string stringMissionGUID, int nMissionResult,
                                                    stFirmwareListInfo info, void* pUser) {
    auto* page = static_cast<CFirmwarePage*>(pUser);
    if (!page) return;
    HWND target = nullptr;
    {
        std::lock_guard<std::mutex> lock(page->m_listLock);
        if (stringMissionGUID != page->m_strFirmwareListMissionGUID &&
            stringMissionGUID != page->m_strQueryListMissionGUID)
            return;
        page->m_pendingReplies.push_back({stringMissionGUID, nMissionResult, std::move(info)});
        target = page->PaintWindow();
    }
    // The reply travels with the page, not with the message: the window's thread takes it from there.
    PostMessageW(target, WM_NoticeCompleteGetFirmwareList, 0, 0);
}

void CFirmwarePage::OnGetFirmwareListComplete() {
    CScopeLog trace("CFirmwarePage::OnGetFirmwareListComplete");
    std::vector<stListReply> replies;
    std::string versionGuid, queryGuid;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        replies.swap(m_pendingReplies);
        versionGuid = m_strFirmwareListMissionGUID;
        queryGuid = m_strQueryListMissionGUID;
    }
    for (const stListReply& reply : replies) {
        const bool bQuery = reply.guid == queryGuid;
        // A reply overtaken by a newer request of its list is not shown.
        if (!bQuery && reply.guid != versionGuid) continue;
        LogPrintfA("nMissionResult(%d), bQuery(%s)", reply.nResult, bQuery ? "true" : "false");
        if (reply.nResult == 0) SetFirmwareListInfoToUI(&reply.info, bQuery);
        SetControlVisible(bQuery ? L"gifAnimLoadingFirmwareQueryList" : L"gifAnimLoadingFirmwareList", false);
        // A list that could not be fetched says so and offers to try again; either way the refresh
        // button is back for the next load.
        SetControlVisible(bQuery ? L"hlFirmwareQueryListFailed" : L"hlFirmwareListFailed", reply.nResult != 0);
        SetControlVisible(bQuery ? L"btnRefreshFirmwareQueryList" : L"btnRefreshFirmwareList", true);
    }
}

DWORD CFirmwarePage::SkinTextColour() const {
    auto* label = pages::FindAs<DuiLib::CLabelUI>(m_pPaintManager, L"labelSkinConfig");
    return label ? label->GetTextColor() : 0xFF000000;
}

bool CFirmwarePage::SetFirmwareListInfoToUI(const stFirmwareListInfo* pInfo, bool bQuery) {
    CScopeLog trace("CFirmwarePage::SetFirmwareListInfoToUI");
    if (!pInfo) return true;
    const std::wstring language = DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData();
    auto* list = pages::FindAs<DuiLib::CContainerUI>(
        m_pPaintManager, bQuery ? L"vl_firmware_upgrade_query_version_list" : L"vl_firmware_upgrade_version_list");
    LogPrintfA("structFirmwareListInfoThis.vector_structFirmwareInfo.size(%d)",
               int(pInfo->vector_structFirmwareInfo.size()));
    if (!list) return true;

    DWORD noteColour = 0xFF000000;
    if (m_style.bNoteColourFromSkin)
        if (auto* label = pages::FindAs<DuiLib::CLabelUI>(m_pPaintManager, L"labelSkinConfig"))
            if (LPCTSTR custom = label->GetCustomAttribute(L"firmwareinfotextcolor"))
                noteColour = firmware_text::ParseColour(custom, noteColour);
    const std::wstring webName = CGlobal::GetInstance()->GetDeviceWebName();

    bool first = true;
    const auto& entries = pInfo->vector_structFirmwareInfo;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const stFirmwareInfo& entry = *it;
        if (bQuery ? entry.wstring_testSerialNo != m_strSearchVersion : entry.bool_isPriv) continue;
        DuiLib::CDialogBuilder builder;
        DuiLib::CControlUI* item = builder.Create(m_style.pszItemLayout, nullptr, m_pBuilderCallback, m_pPaintManager);
        if (!item) continue;
        list->Add(item);
        auto sub = [&](const wchar_t* name) { return m_pPaintManager->FindSubControlByName(item, name); };
        pages::SetPlainText(sub(L"device_firmware_version"), webName + L" " + FirmwareVersionText(entry.wstring_versions));
        pages::SetPlainText(sub(L"device_firmware_date"), entry.wstring_releaseDate);
        if (DuiLib::CControlUI* upgrade = sub(L"btn_upgrade")) {
            upgrade->SetEnabled(true);
            upgrade->SetResourceText(true);
            upgrade->SetText(m_style.bClassicItemButtons ? L"upgrade_with_number_text" : L"upgrade_text");
            upgrade->SetUserData(entry.wstring_versions.c_str());
        }
        DuiLib::CControlUI* latest = sub(L"device_version_latest");
        if (first) {
            if (latest) {
                latest->SetResourceText(true);
                latest->SetText(L"latest_text");
                if (auto* label = dynamic_cast<DuiLib::CLabelUI*>(latest)) label->SetTextColor(SkinTextColour());
                if (!m_style.bClassicItemButtons) latest->SetVisible(true);
            }
            UpdateVersionItemButtons(item, true);
            first = false;
        } else {
            if (latest && !m_style.bClassicItemButtons) latest->SetVisible(false);
            UpdateVersionItemButtons(item, false);
        }
        if (auto* notes = dynamic_cast<DuiLib::CContainerUI*>(sub(L"detail_info_list"))) {
            for (const std::wstring& line : firmware_text::NoteLines(entry, language)) {
                DuiLib::CControlUI* text = firmware_text::MakeNoteLine(line);
                if (m_style.bNoteColourFromSkin)
                    if (auto* label = dynamic_cast<DuiLib::CLabelUI*>(text)) label->SetTextColor(noteColour);
                notes->Add(text);
            }
        }
    }
    // The notes change the items' heights: the list lays its items out again.
    list->NeedUpdate();
    return true;
}

void CFirmwarePage::UpdateVersionItemButtons(DuiLib::CControlUI* item, bool bLatest) {
    const stGlobalParam& record = Record();
    const firmware_text::stItemButtons buttons = firmware_text::ItemButtons(
        record.nDeviceType, record.nDeviceSubType, record.nBaseProfileSize, record.nProtocolCode,
        m_style.bClassicItemButtons);
    auto sub = [&](const wchar_t* name) { return m_pPaintManager->FindSubControlByName(item, name); };
    if (buttons.calibration != firmware_text::Keep)
        if (DuiLib::CControlUI* calibration = sub(L"btnGotoCalibration"))
            calibration->SetVisible(buttons.calibration == firmware_text::Show);
    if (buttons.upgradeKey)
        if (DuiLib::CControlUI* upgrade = sub(L"btn_upgrade")) {
            upgrade->SetResourceText(true);
            upgrade->SetText(buttons.upgradeKey);
        }
    DuiLib::CControlUI* latest = sub(L"device_version_latest");
    if (!latest) return;
    if (bLatest && buttons.latestKey) {
        latest->SetResourceText(true);
        latest->SetText(buttons.latestKey);
    }
    if (auto* label = dynamic_cast<DuiLib::CLabelUI*>(latest)) label->SetTextColor(SkinTextColour());
}

void CFirmwarePage::RefreshDeviceVersion() {
    CScopeLog trace("CFirmwarePage::RefreshDeviceVersion");
    ShowSearchHint();
    pages::SetPlainText(Control(L"label_upgrade_device_version"),
                        CurrentVersionText(CGlobal::GetInstance()->GetDeviceVer()));
    auto* tab = pages::FindAs<DuiLib::CTabLayoutUI>(m_pPaintManager, L"tabLayoutFirmware");
    ClickControl(tab && tab->GetCurSel() != 0 ? L"btnRefreshFirmwareQueryList" : L"btnRefreshFirmwareList", true);
}

// ---- clicks

bool CFirmwarePage::OnClickByName(DuiLib::TNotifyUI& msg) {
    if (pages::SenderIs(msg, L"btnFirmwareUpgradeTutorial")) {
        OnClick_btnFirmwareUpgradeTutorial();
    } else if (pages::SenderIs(msg, L"btnRefreshFirmwareList") || pages::SenderIs(msg, L"btnRetryFirmwareList")) {
        LoadFwVersionInfo();
    } else if (pages::SenderIs(msg, L"btnRefreshFirmwareQueryList") ||
               pages::SenderIs(msg, L"btnRetryFirmwareQueryList")) {
        OnClick_btnRefreshFirmwareQueryList();
    } else if (pages::SenderIs(msg, L"btnGotoCalibration")) {
        OnClick_btnGotoCalibration();
    } else if (pages::SenderIs(msg, L"btnGotoCalibrationFromQueryList")) {
        OnClick_btnGotoCalibrationFromQueryList();
    } else if (pages::SenderIs(msg, L"btn_back_upgrade")) {
        OnClick_btn_back_upgrade();
    } else if (pages::SenderIs(msg, L"btn_version_search")) {
        OnClick_btn_version_search();
    } else if (pages::SenderIs(msg, L"btn_upgrade")) {
        OnClick_btn_upgrade(msg);
    } else {
        return false;
    }
    return true;
}

void CFirmwarePage::OnClick_btnFirmwareUpgradeTutorial() {
    CScopeLog trace("CFirmwarePage::OnClick_btnFirmwareUpgradeTutorial");
    const std::wstring language = DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData();
    const std::string key = UnicodeToAnsi(std::wstring(CGlobal::GetInstance()->GetDeviceWebName()) +
                                          L"_FirmwareUpgradeTutorial_" + language);
    std::string address;
    if (CGlobal::GetInstance()->GetDeviceWebName()[0]) address = ReadSupportUrl("Devices_URLs", key);
    if (address.empty()) {
        const stGlobalParam& record = Record();
        address = firmware_text::BuiltInTutorialAddress(record.nDeviceType, record.nDeviceSubType, language);
    }
    std::string guid;
    if (address.empty() || !CDoEverythingCenter::LaunchWebAddressNoWait(address, &guid))
        CToast::ShowToast(PaintWindow(), L"no_tutorials_available_text", L"", 0x40, 3000);
}

void CFirmwarePage::OnClick_btnRefreshFirmwareQueryList() {
    ClickControl(L"btn_version_search", false);
}

void CFirmwarePage::OnClick_btnGotoCalibration() {
    auto* option = pages::FindAs<DuiLib::COptionUI>(m_pPaintManager, m_style.pszCalibrationOption);
    if (!option) return;
    m_pPaintManager->SendNotify(option, L"selectchanged", 1, 0, true);
    m_pPaintManager->SendNotify(option, L"click", 0, 0, false);
    option->Selected(true, true);
    if (!m_style.pszCalibrationStart) return;
    // A tab's option is chosen with its events; a button is clicked.
    DuiLib::CControlUI* start = m_pPaintManager->FindControl(m_style.pszCalibrationStart);
    if (auto* tab = dynamic_cast<DuiLib::COptionUI*>(start))
        tab->Selected(true, true);
    else
        ClickControl(m_style.pszCalibrationStart, false);
}

void CFirmwarePage::OnClick_btnGotoCalibrationFromQueryList() {
    ClickControl(L"btnGotoCalibration", false);
}

void CFirmwarePage::OnClick_btn_back_upgrade() {
    if (!m_uiPathMgr.back_path()) return;
    const stUIPath path = m_uiPathMgr.cur_path();
    auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(path.layout);
    if (!tab) return;
    if (path.itemName == L"root_path") LeaveToTopLevel();
    tab->SelectItem(path.selectIndex);
}

void CFirmwarePage::OnClick_btn_version_search() {
    CScopeLog trace("CFirmwarePage::OnClick_btn_version_search");
    DuiLib::CControlUI* edit = Control(L"ed_search_version");
    m_strSearchVersion = firmware_text::Trim(edit ? edit->GetText().GetData() : L"");
    if (m_strSearchVersion.empty()) {
        pages::SelectTab(m_pPaintManager, L"tabLayoutFirmware", 0);
        return;
    }
    if (auto* list = pages::FindAs<DuiLib::CContainerUI>(m_pPaintManager, L"vl_firmware_upgrade_query_version_list"))
        list->RemoveAll();
    QueueFirmwareList(true);
    pages::SelectTab(m_pPaintManager, L"tabLayoutFirmware", 1);
    SetControlVisible(L"btnRefreshFirmwareQueryList", false);
    SetControlVisible(L"hlFirmwareQueryListFailed", false);
    SetControlVisible(L"gifAnimLoadingFirmwareQueryList", true);
}

// ---- one upgrade

void CFirmwarePage::ShowMessage(const std::wstring& text, UINT type) {
    CMsgBox::ShowMsgBox(PaintWindow(), text.c_str(), L"tip_text", type, 0, nullptr, kMsgBoxNoPreset);
}

bool CFirmwarePage::MayUpgrade() {
    const stGlobalParam& record = Record();
    if (record.nDeviceType != DT_VORBO_SERIES) return true;
    CGlobal& global = *CGlobal::GetInstance();
    const bool burnTool = IsBurnToolModel(record.nDeviceSubType);
    const wchar_t* refusal = nullptr;
    if (global.GetConnectionMode() != CGlobal::kXInputConnectionMode)
        refusal = L"firmware_upgrade_only_support_xinput_text";
    else if (global.GetWirelessFlag())
        refusal = L"The_firmware_upgrade_only_supports_USB_cable_connection_pls_switch_to_usb_connection_text";
    else if (burnTool && !CStaticPubFunc::IsOS64Bit())
        refusal = L"Win32NoSupportForCurrentDeviceFirmwareUpgrade_text";
    else if (burnTool && GetNearLinkDeviceCount() > 1)
        refusal = L"OnlyOneNearLinkDeviceConnectRequiredForCurrentDeviceFirmwareUpgrade_text";
    else if (burnTool && !IsFileExistByFind(CStaticPubFunc::GetExeDirectory() + kBurnToolProgram))
        refusal = L"Upgrade_Tool_Is_Not_Exsit_Tip_text";
    if (!refusal) return true;
    ShowMessage(pages::Text(refusal), 0x30);
    return false;
}

void CFirmwarePage::OnClick_btn_upgrade(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CFirmwarePage::OnClick_btn_upgrade");
    if (!msg.pSender || m_bUpgrading) return;
    DuiLib::CControlUI* sender = msg.pSender;
    sender->SetEnabled(false);
    if (!MayUpgrade()) {
        sender->SetEnabled(true);
        return;
    }
    m_bUpgrading = true;
    m_bResultShown = false;
    m_nUpgradeSteps = 0;
    m_nUpgradeFileNum = 0;
    m_dwUpgradeStartTick = GetTickCount();
    m_str_CurentUpgradeFirmwareVersion = sender->GetUserData().GetData();
    LogPrintfW(L"m_str_CurentUpgradeFirmwareVersion：%s", m_str_CurentUpgradeFirmwareVersion.c_str());

    // The network object may have changed since the last upgrade; a pass left over is ended first.
    INet* net = Record().pNet;
    if (!m_fileDownload || m_pDownloadNet != net || m_fileDownload->IsRunning()) {
        m_fileDownload.reset();
        m_fileDownload = std::make_unique<CFileDownload>(this, PaintWindow(), net);
        m_pDownloadNet = net;
    }
    m_fileDownload->SetWindowHandle(PaintWindow());
    m_fileDownload->Download(CGlobal::GetInstance()->GetDeviceWebName(), m_str_CurentUpgradeFirmwareVersion);
    CUpgradingWnd::ShowUpgradingWnd(PaintWindow(), &m_hUpgradingWnd);
    m_bUpgrading = false;
}

void CFirmwarePage::SetUpgradeFileNum(int nNum) {
    LogPrintfA("nNum(%d)", nNum);
    m_nUpgradeFileNum = nNum;
}

void CFirmwarePage::ReadyForUpgrade(std::vector<stNetUpgradeFile*>& vFiles) {
    CScopeLog trace("CFirmwarePage::ReadyForUpgrade");
    LogPrintfA("vFiles.size(%d)", int(vFiles.size()));
    SetUpgradingWndTitle(pages::Text(L"upgrading_text"));
    for (size_t i = 0; i < vFiles.size(); ++i)
        LogPrintfW(L"vFiles[%d]->strFileType(%s), vFiles[%d]->nChipType(%d), vFiles[%d]->strFileURL(%s)", int(i),
                   vFiles[i]->strFileType, int(i), vFiles[i]->nChipType, int(i), vFiles[i]->strFileURL);
    UpgradeFileInfo* entries = nullptr;
    int32_t count = 0;
    {
        // The device library reads the entries while the upgrade runs: they stay until the page goes.
        std::lock_guard<std::mutex> lock(m_listLock);
        std::vector<UpgradeFileInfo>& stored = m_mapUpgradeFileInfos[m_dwUpgradeStartTick];
        stored = BuildUpgradeFileInfos(vFiles);
        entries = stored.empty() ? nullptr : stored.data();
        count = int32_t(stored.size());
    }
    IDevice* device = Record().pDevice;
    // The device library decides which entries it can use; with none it reports the failure itself.
    if (device && device->FirmwareUpgrade(entries, count)) return;
    // Posted, so the result opens on the window's thread; a failure already reported is not repeated.
    PostMessageW(PaintWindow(), WM_UPGRADE_FAIL, 0, reinterpret_cast<LPARAM>(kLaunchFailText));
}

const std::vector<UpgradeFileInfo>* CFirmwarePage::UpgradeFileInfos(DWORD tick) const {
    std::lock_guard<std::mutex> lock(m_listLock);
    auto it = m_mapUpgradeFileInfos.find(tick);
    return it == m_mapUpgradeFileInfos.end() ? nullptr : &it->second;
}

void CFirmwarePage::SetUpgradingWndTitle(const std::wstring& title) {
    const HWND upgrading = m_hUpgradingWnd;
    if (!PaintWindow() || !upgrading || !IsWindow(upgrading)) return;
    SendMessageW(upgrading, WM_UPDATE_TITLE, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

void CFirmwarePage::StartUpgrade() {
    CScopeLog trace("CFirmwarePage::StartUpgrade");
}

void CFirmwarePage::SetUpgradeSteps(int nSteps) {
    LogPrintfA("nSteps(%d)", nSteps);
    m_nUpgradeSteps = nSteps;
}

void CFirmwarePage::SetUpgradeCurrentStep(WPARAM wParam, LPARAM lParam) {
    PostMessageW(m_hUpgradingWnd, WM_NOTIFY_FIRMWARE_UPGRADE_CURRENT_STEP, wParam, lParam);
    SetUpgradingWndTitle(pages::Text(L"upgrading_text") + L"(" + std::to_wstring(int(wParam)) + L")");
}

void CFirmwarePage::UpdateProgress(LPARAM lParam, WPARAM wParam) {
    // A progress message before its count is known shows nothing.
    const int overall = UpgradeOverallPercent(wParam, lParam, m_nUpgradeFileNum, m_nUpgradeSteps);
    if (overall < 0) return;
    PostMessageW(m_hUpgradingWnd, WM_UPGRADE_PROGRESS, WPARAM(overall), 0);
}

void CFirmwarePage::SetUpgradeState(bool bSucc, const std::wstring& info) {
    CScopeLog trace("CFirmwarePage::SetUpgradeState");
    LogPrintfW(L"bSucc(%s), info(%s)", bSucc ? L"true" : L"false", info.c_str());
    if (!m_bUpgrading || m_bResultShown) return;
    m_bResultShown = true;
    PostMessageW(m_hUpgradingWnd, WM_CLOSE, 0, 0);
    ShowResult(bSucc, info);
}

void CFirmwarePage::ShowResult(bool bSucc, const std::wstring& info) {
    const stGlobalParam& record = Record();
    const bool dongle = record.nDeviceType == DT_VORBO_SERIES && record.nDeviceSubType == VEXO_TORVY2_DONGLE;
    const std::wstring complete = pages::Text(L"Firmware_upgrade_complete_tip_text");
    if (firmware_text::ResultInMessageBox(record.nDeviceType)) {
        if (bSucc) {
            ShowMessage(dongle ? firmware_text::FirstLine(complete) : firmware_text::WithLineBreaks(complete), 0x40);
        } else {
            const std::wstring failed = pages::Text(dongle ? L"upgrade_fail_text" : L"Firmware_upgrade_failed_tip_text");
            // A failure shows the error icon: the information icon read as a success.
            ShowMessage(failed + L"\r\n\r\n" + info, 0x10);
        }
        return;
    }
    if (bSucc)
        ShowMessage(firmware_text::FirstLine(complete), 0x40);
    else
        CUpgradeResultWnd::ShowUpgradeResultWnd(PaintWindow(), L"upgrade_fail_text", info.c_str());
}

bool CFirmwarePage::ActOnUpgradeMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_UPGRADE_START:
        StartUpgrade();
        return true;
    case WM_NOTIFY_UPGRADE_STEPS:
        SetUpgradeSteps(int(wParam));
        return true;
    case WM_NOTIFY_FIRMWARE_UPGRADE_CURRENT_STEP:
        SetUpgradeCurrentStep(wParam, lParam);
        return true;
    case WM_UPGRADE_PROGRESS:
        UpdateProgress(lParam, wParam);
        return true;
    case WM_UPGRADE_SUCCESS:
        SetUpgradeState(true, L"");
        return true;
    case WM_UPGRADE_FAIL:
        SetUpgradeState(false, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return true;
    default:
        return false;
    }
}
