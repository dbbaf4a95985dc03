#pragma once
// The modal dialog that checks for a newer version of the application, shows the release notes in the
// user-interface language and downloads and starts the installer. With a mandatory update, closing it
// (its buttons or the window manager's close alike) ends the application.
#include <mutex>
#include <string>

#include <skinkit/window_impl.h>

#include "web/WebService.h"

class CUpdateDlg : public DuiLib::WindowImplBase {
public:
    CUpdateDlg();
    ~CUpdateDlg() override;

    // Creates the dialog owned by the main window, centres and runs it; true once it is gone.
    static bool ShowUpdateDlg(HWND hMainWnd);

    HWND m_hMainWnd = nullptr;

    LPCTSTR GetWindowClassName() const override { return L"UpdateDlg_Wnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"UpdateDlg.xml"; }
    void OnClick(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    bool ResponseDefaultKeyEvent(WPARAM wParam) override { return wParam == VK_ESCAPE; }

    // Completion callbacks of the request worker (its thread): a mission of this dialog is recorded
    // and handed to the dialog's thread by a posted message; any other is ignored.
    static void OnNoticeCompleteGetUpdateInfo(std::string stringMissionGUID, int nMissionResult,
                                              stUpdateInfo info, void* pUser);
    static void OnNoticeCompleteDownloadInstall(std::string stringMissionGUID, int nMissionResult, void* pUser);

    std::string GetUpdateInfoMission();
    std::string DownloadInstallMission();

    // The release notes for a language number (1 Simplified Chinese … 5 Traditional Chinese; others
    // English); the stand-in text when there are no Simplified Chinese notes.
    static std::wstring ReleaseNotesFor(const stUpdateInfo& info, int nLanguage);

private:
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnNoticeCompleteGetUpdateInfo();
    void OnNoticeCompleteDownloadInstall();
    void OnClick_btnUpdate();
    void OnClick_btnClose();
    void SetTips(const std::wstring& text, bool centred);

    std::mutex m_lock; // the mission ids and results, written on the worker thread
    std::string m_strGetUpdateInfoGUID;
    int m_nGetUpdateInfoResult = 0;
    stUpdateInfo m_stUpdateInfo;
    std::string m_strDownloadInstallGUID;
    int m_nDownloadInstallResult = -1;

    SKIN_DECLARE_NOTIFY_MAP(CUpdateDlg);
};
