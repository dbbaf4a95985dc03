#include "app/UpdateDlg.h"

#include <skinkit/label.h>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "Version.h"
#include "WindowMessages.h"
#include "core/ControlLookup.h"
#include "web/WebServiceAccessCenter.h"

namespace {

constexpr const char* kUpdateInfoName = "CUpdateDlg::OnNoticeCompleteGetUpdateInfo";
constexpr const char* kInstallName = "CUpdateDlg::OnNoticeCompleteDownloadInstall";

std::wstring Text(LPCWSTR id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

// A language text used as a format: shown unformatted when its conversions do not match.
template <typename... A> std::wstring FormatText(LPCWSTR id, const A&... args) {
    const std::wstring format = Text(id);
    DuiLib::CDuiString out;
    return out.Format(format.c_str(), args...) < 0 ? format : std::wstring(out.GetData());
}

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CUpdateDlg, DuiLib::WindowImplBase)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

CUpdateDlg::CUpdateDlg() {
    CScopeLog trace("CUpdateDlg::CUpdateDlg");
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance()) {
        center->RegisterCallbackNoticeCompleteGetUpdateInfo(InstanceCallbackName(kUpdateInfoName, this), {&CUpdateDlg::OnNoticeCompleteGetUpdateInfo, this});
        center->RegisterCallbackNoticeCompleteDownloadInstall(InstanceCallbackName(kInstallName, this), {&CUpdateDlg::OnNoticeCompleteDownloadInstall, this});
    }
}

CUpdateDlg::~CUpdateDlg() {
    CScopeLog trace("CUpdateDlg::~CUpdateDlg");
    // Waits for a running callback: none reaches the dialog after this.
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance()) center->RemoveCallbacksOf(this);
}

bool CUpdateDlg::ShowUpdateDlg(HWND hMainWnd) {
    CScopeLog trace("CUpdateDlg::ShowUpdateDlg");
    CUpdateDlg dialog;
    dialog.m_hMainWnd = hMainWnd;
    if (!dialog.Create(hMainWnd, L"", 0x96C80000, 0)) return false;
    dialog.CenterWindow();
    dialog.ShowModal();
    return true;
}

std::string CUpdateDlg::GetUpdateInfoMission() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_strGetUpdateInfoGUID;
}

std::string CUpdateDlg::DownloadInstallMission() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_strDownloadInstallGUID;
}

void CUpdateDlg::SetTips(const std::wstring& text, bool centred) {
    if (DuiLib::CControlUI* tips = FindSkinControl(m_PaintManager, L"labelTips")) {
        tips->SetText(text.c_str());
        tips->SetAttribute(L"align", centred ? L"center" : L"left");
        tips->SetPadding(centred ? RECT{0, 80, 0, 0} : RECT{0, 0, 0, 0});
    }
}

void CUpdateDlg::OnWindowInitialized(DuiLib::TNotifyUI&) {
    CScopeLog trace("CUpdateDlg::OnWindowInitialized");
    SetWindowTextW(GetHWND(), Text(L"upgrade_online_text").c_str());
    if (auto* update = FindSkinControl(m_PaintManager, L"btnUpdate")) update->SetVisible(false);
    if (auto* ok = FindSkinControl(m_PaintManager, L"btnOK")) {
        ok->SetVisible(true);
        ok->SetEnabled(false);
    }
    if (auto* notes = FindSkinControl(m_PaintManager, L"richeditVersionInfo")) notes->SetVisible(false);
    if (auto* heading = FindSkinControl(m_PaintManager, L"labelVersionInfo")) heading->SetVisible(false);
    FindSkinControl(m_PaintManager, L"labelTitle");
    FindSkinControl(m_PaintManager, L"labelPrompt");
    FindSkinControl(m_PaintManager, L"btnClose");
    SetTips(FormatText(L"getting_version_information_please_wait_text"), true);
    std::lock_guard<std::mutex> lock(m_lock);
    CWebServiceAccessCenter::GetUpdateInfo(m_strGetUpdateInfoGUID);
}

void CUpdateDlg::OnNoticeCompleteGetUpdateInfo(std::string stringMissionGUID, int nMissionResult, stUpdateInfo info,
                                               void* pUser) {
    auto* self = static_cast<CUpdateDlg*>(pUser);
    if (!self) return;
    HWND hwnd;
    {
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (stringMissionGUID != self->m_strGetUpdateInfoGUID) return;
        self->m_nGetUpdateInfoResult = nMissionResult;
        self->m_stUpdateInfo = info;
        hwnd = self->GetHWND();
    }
    PostMessageW(hwnd, WM_NoticeCompleteGetUpdateInfo, 0, 0);
}

void CUpdateDlg::OnNoticeCompleteDownloadInstall(std::string stringMissionGUID, int nMissionResult, void* pUser) {
    auto* self = static_cast<CUpdateDlg*>(pUser);
    if (!self) return;
    HWND hwnd;
    {
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (stringMissionGUID != self->m_strDownloadInstallGUID) return;
        self->m_nDownloadInstallResult = nMissionResult;
        hwnd = self->GetHWND();
    }
    PostMessageW(hwnd, WM_NoticeCompleteDownloadInstall, 0, 0);
}

std::wstring CUpdateDlg::ReleaseNotesFor(const stUpdateInfo& info, int nLanguage) {
    if (info.UpdateInfo_zh_cn.empty()) return Text(L"Software_release_text");
    const std::string* notes = &info.UpdateInfo_en_us;
    switch (nLanguage) {
    case 1: notes = &info.UpdateInfo_zh_cn; break;
    case 3: notes = &info.UpdateInfo_ja_JP; break;
    case 4: notes = &info.UpdateInfo_ko_KR; break;
    case 5: notes = &info.UpdateInfo_zh_tw; break;
    default: break;
    }
    return AnsiToUnicode(*notes);
}

void CUpdateDlg::OnNoticeCompleteGetUpdateInfo() {
    CScopeLog trace("CUpdateDlg::OnNoticeCompleteGetUpdateInfo");
    int result;
    stUpdateInfo info;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        result = m_nGetUpdateInfoResult;
        info = m_stUpdateInfo;
    }
    const std::wstring current = GetExeFileVersion();
    auto* update = FindSkinControl(m_PaintManager, L"btnUpdate");
    auto* ok = FindSkinControl(m_PaintManager, L"btnOK");
    auto* notes = FindSkinControl(m_PaintManager, L"richeditVersionInfo");
    auto* heading = FindSkinControl(m_PaintManager, L"labelVersionInfo");
    if (!update || !ok || !notes || !heading) return;
    if (result == 2) {
        update->SetVisible(false);
        ok->SetVisible(true);
        ok->SetEnabled(true);
        notes->SetVisible(false);
        heading->SetVisible(false);
        SetTips(FormatText(L"current_version_already_the_latest_version_text", current.c_str()), true);
    } else if (result == 3 || result == 4) {
        update->SetVisible(true);
        ok->SetVisible(false);
        ok->SetEnabled(true);
        notes->SetVisible(true);
        heading->SetVisible(true);
        SetTips(FormatText(L"Current_version_Latest_version_text", current.c_str(), AnsiToUnicode(info.LastVersion).c_str()),
                false);
        if (result == 3) {
            if (auto* prompt = FindSkinControl(m_PaintManager, L"labelPrompt")) {
                const std::wstring tooLow =
                    Text(L"The_current_version_is_too_low_and_is_no_longer_available_please_upgrade_text");
                prompt->SetText(tooLow.c_str());
                prompt->SetToolTip(tooLow.c_str());
            }
        }
        CIni ini(GetProgramIniPath().c_str());
        notes->SetText(ReleaseNotesFor(info, ini.GetInt(L"General", L"Language", 1, 10)).c_str());
    }
}

void CUpdateDlg::OnNoticeCompleteDownloadInstall() {
    CScopeLog trace("CUpdateDlg::OnNoticeCompleteDownloadInstall");
    int result, check;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        result = m_nDownloadInstallResult;
        check = m_nGetUpdateInfoResult;
    }
    if (result == 0) {
        OnClick_btnClose();
        return;
    }
    if (result != 1 && result != 2) return;
    // Said in the dialog itself; with a mandatory update the dialog and the application then end.
    if (auto* prompt = FindSkinControl(m_PaintManager, L"labelPrompt")) {
        const std::wstring text = Text(result == 1 ? L"Failed_to_download_the_online_upgrade_installation_package"
                                                   : L"Failed_to_verify_the_online_upgrade_installation_package_file");
        prompt->SetText(text.c_str());
        prompt->SetToolTip(text.c_str());
    }
    if (check == 3) OnClick_btnClose();
}

void CUpdateDlg::OnClick(DuiLib::TNotifyUI& msg) {
    const DuiLib::CDuiString name = msg.pSender ? msg.pSender->GetName() : DuiLib::CDuiString();
    if (name == L"btnUpdate")
        OnClick_btnUpdate();
    else if (name == L"btnOK" || name == L"btnClose")
        OnClick_btnClose();
    WindowImplBase::OnClick(msg);
}

void CUpdateDlg::OnClick_btnUpdate() {
    CScopeLog trace("CUpdateDlg::OnClick_btnUpdate");
    if (auto* prompt = FindSkinControl(m_PaintManager, L"labelPrompt")) {
        const std::wstring text = Text(L"upgrading_please_wait_text");
        prompt->SetText(text.c_str());
        prompt->SetToolTip(text.c_str());
    }
    if (auto* update = FindSkinControl(m_PaintManager, L"btnUpdate")) update->SetEnabled(false);
    std::lock_guard<std::mutex> lock(m_lock);
    CWebServiceAccessCenter::DownloadInstall(m_strDownloadInstallGUID);
}

void CUpdateDlg::OnClick_btnClose() {
    CScopeLog trace("CUpdateDlg::OnClick_btnClose");
    int check;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        check = m_nGetUpdateInfoResult;
    }
    PostMessageW(GetHWND(), WM_CLOSE, 0, 0);
    if (check == 3 && m_hMainWnd) PostMessageW(m_hMainWnd, WM_QuitApp, 0, 0);
}

LRESULT CUpdateDlg::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // The window manager's close takes the close button's path (a mandatory update quits).
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        OnClick_btnClose();
        bHandled = TRUE;
        return 0;
    }
    return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

LRESULT CUpdateDlg::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    if (uMsg == WM_NoticeCompleteGetUpdateInfo) {
        OnNoticeCompleteGetUpdateInfo();
        bHandled = TRUE;
    } else if (uMsg == WM_NoticeCompleteDownloadInstall) {
        OnNoticeCompleteDownloadInstall();
        bHandled = TRUE;
    }
    return 0;
}
