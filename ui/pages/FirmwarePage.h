#pragma once
// The firmware upgrade page, shared by the modern window's page and the classic window's manager: the
// versions the web service offers for the connected model, the search by test serial number, and one
// upgrade at a time — the files downloaded by the page's downloader, then written by the device
// library step by step, with the upgrading window showing the progress and the result shown at the end.
//
// Threads: the firmware-list completion runs on the web-service worker; everything else, the
// downloader's SetUpgradeFileNum and ReadyForUpgrade included, on the user-interface thread. The list
// results wait under a lock until the window's thread takes them, and message boxes open on the
// user-interface thread only.
#include <skinkit/builder.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "UpgradeFileInfo.h"
#include "core/PageBase.h"
#include "core/UIPathMgr.h"
#include "web/FileDownload.h"
#include "web/IFirmwareUpgradeWnd.h"
#include "web/WebResults.h"

// What the two layouts' pages differ in.
struct stFirmwarePageStyle {
    const char* pszCallbackName;  // the firmware-list completion's registration name
    const wchar_t* pszItemLayout; // layout file of one version
    bool bNoteColourFromSkin;     // release notes in "labelSkinConfig"'s "firmwareinfotextcolor"
    bool bClassicItemButtons;     // "upgrade_with_number_text" where calibration is offered; the
                                  // latest mark is set on the first item but never shown or hidden
    const wchar_t* pszCalibrationOption; // the option that opens the calibration
    const wchar_t* pszCalibrationStart;  // a button clicked or a tab's option chosen after it, or null
};

class CFirmwarePage : public CPageBase, public DuiLib::IDialogBuilderCallback, public IFirmwareUpgradeWnd {
public:
    CFirmwarePage(const stFirmwarePageStyle& style, DuiLib::CPaintManagerUI* pm,
                  DuiLib::IDialogBuilderCallback* pCallback);
    ~CFirmwarePage() override;

    DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override { return nullptr; }
    void SetPaintManager(DuiLib::CPaintManagerUI* pm, HWND hWnd) override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;

    // ---- the downloader's reports (download thread)
    void SetUpgradeFileNum(int nNum) override;
    void ReadyForUpgrade(std::vector<stNetUpgradeFile*>& vFiles) override;

    // ---- the device library's reports, as the window hands them on
    void StartUpgrade();
    void SetUpgradeSteps(int nSteps);
    void SetUpgradeCurrentStep(WPARAM wParam, LPARAM lParam);
    void UpdateProgress(LPARAM lParam, WPARAM wParam);
    // Closes the upgrading window and shows the result. Only the first result of an upgrade counts:
    // a second report of the same end (a refusal also reported by message) is dropped.
    void SetUpgradeState(bool bSucc, const std::wstring& info);
    // Calls the operation of an upgrade message (the six of the device library); false for others.
    bool ActOnUpgradeMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Reloads the version list; nothing while an upgrade runs.
    void LoadFwVersionInfo();
    // Asks for the model's whole list, for the version list or the search.
    void QueueFirmwareList(bool bQuery);
    // The device's version line, then the shown list loaded again (for the new language).
    void RefreshDeviceVersion();
    // Builds the items of a list reply; true.
    bool SetFirmwareListInfoToUI(const stFirmwareListInfo* pInfo, bool bQuery);
    // Takes the list replies that arrived since the last call and shows those still wanted.
    void OnGetFirmwareListComplete();

    bool IsUpgrading() const { return m_bUpgrading; }
    // The entries handed to the device library for the upgrade that started at `tick`, or null.
    const std::vector<UpgradeFileInfo>* UpgradeFileInfos(DWORD tick) const;
    DWORD UpgradeStartTick() const { return m_dwUpgradeStartTick; }

    // The web-service worker's completion.
    static void OnNoticeCompleteGetFirmwareList(std::string stringMissionGUID, int nMissionResult,
                                                stFirmwareListInfo info, void* pUser);

protected:
    // Click handlers by sender name; true when the name is one of the page's.
    bool OnClickByName(DuiLib::TNotifyUI& msg);

    void OnClick_btnFirmwareUpgradeTutorial();
    void OnClick_btnRefreshFirmwareQueryList();
    void OnClick_btnGotoCalibration();
    void OnClick_btnGotoCalibrationFromQueryList();
    void OnClick_btn_back_upgrade();
    void OnClick_btn_version_search();
    void OnClick_btn_upgrade(DuiLib::TNotifyUI& msg);

    // Sends a click notification to a control of the page, when it is there.
    void ClickControl(const wchar_t* name, bool bAsync);
    DuiLib::CControlUI* Control(const wchar_t* name) const;
    void SetControlVisible(const wchar_t* name, bool visible);
    bool IsControlVisible(const wchar_t* name) const;

    CUIPathMgr m_uiPathMgr;

private:
    struct stListReply {
        std::string guid;
        int nResult = 1;
        stFirmwareListInfo info;
    };

    // Whether the checks of the connection, the system and the burn tool let the upgrade start;
    // otherwise the refusal is shown.
    bool MayUpgrade();
    void UpdateVersionItemButtons(DuiLib::CControlUI* item, bool bLatest);
    void SetUpgradingWndTitle(const std::wstring& title);
    void ShowResult(bool bSucc, const std::wstring& info);
    void ShowMessage(const std::wstring& text, UINT type);
    HWND PaintWindow() const;
    // The search box's hint in the current language.
    void ShowSearchHint();
    DWORD SkinTextColour() const;

    const stFirmwarePageStyle& m_style;
    DuiLib::IDialogBuilderCallback* m_pBuilderCallback;
    std::map<DWORD, std::vector<UpgradeFileInfo>> m_mapUpgradeFileInfos;
    DWORD m_dwUpgradeStartTick = 0;
    std::wstring m_str_CurentUpgradeFirmwareVersion;
    int m_nUpgradeSteps = 0;
    std::atomic<int> m_nUpgradeFileNum{0};
    std::unique_ptr<CFileDownload> m_fileDownload;
    INet* m_pDownloadNet = nullptr;
    HWND m_hUpgradingWnd = nullptr;
    std::wstring m_strSearchVersion;
    bool m_bUpgrading = false;
    bool m_bResultShown = false;
    bool m_bRegistered = false;

    // Guards the mission ids and the replies waiting for the window's thread.
    mutable std::mutex m_listLock;
    std::string m_strFirmwareListMissionGUID;
    std::string m_strQueryListMissionGUID;
    std::vector<stListReply> m_pendingReplies;
};
