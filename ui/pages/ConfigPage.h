#pragma once
// The modern window's configuration page: the configurations the web account keeps for this computer
// and controller, the mark of the one equal to the controller's profile, applying one, the server
// operations (add under a name, rename, delete, share, import by code), and opening the advanced
// editor on a configuration, whose leaving this page completes by restoring the controller.
//
// Threads: the web-service completions run on the request worker; each keeps its answer in its
// request's slot, only for the mission id the slot holds, and posts the request's completion message.
// Everything else runs on the user-interface thread.
#include <skinkit/builder.h>
#include <skinkit/menu.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/PageBase.h"
#include "profile/Profile.h"
#include "web/RequestSlot.h"
#include "web/StoredConfigs.h"
#include "web/WebResults.h"

class CMainFunctionsConfigVirtualWnd : public CPageBase {
public:
    CMainFunctionsConfigVirtualWnd(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback);
    ~CMainFunctionsConfigVirtualWnd() override;
    CMainFunctionsConfigVirtualWnd(const CMainFunctionsConfigVirtualWnd&) = delete;
    CMainFunctionsConfigVirtualWnd& operator=(const CMainFunctionsConfigVirtualWnd&) = delete;

    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    // One listed configuration and its row. The profile is decoded from the entry when first asked
    // for (a mark, an apply, an edit), not when the row is added.
    struct stRow {
        stConfigInfo entry;
        DuiLib::CControlUI* pElement = nullptr;
        const stProfile& Profile() const;

    private:
        mutable std::optional<stProfile> m_profile;
    };
    const std::vector<stRow>& Rows() const { return m_rows; }
    bool ListFailed() const { return m_bListFailed; }
    // The id of the row equal to the controller's reported profile, or -1.
    int64_t MarkedId() const;
    // The profile the controller held when the advanced editor opened.
    const stProfile& ProfileBeforeEdit() const { return m_profileBeforeEdit; }

    // Clears the list and asks the web service for it again.
    void LoadConfigList();
    // Opens the advanced editor on a stored configuration (by id), or on the controller's own
    // configuration (-1); false when the configuration does not fit the controller.
    bool OpenAdvancedEditor(int64_t id);
    // The item menu's commands on the row of an id; false for a name that is not one of them.
    bool OnMenuCommand(const std::wstring& name, int64_t id);

    static void OnNoticeCompleteGetConfigList(std::string guid, int status, stConfigListInfo info, void* pUser);
    static void OnNoticeCompleteAddConfig(std::string guid, int status, stAddConfigResult result, void* pUser);
    static void OnNoticeCompleteDeleteConfig(std::string guid, int status, stCommonResult result, void* pUser);
    static void OnNoticeCompleteRenameConfig(std::string guid, int status, stCommonResult result, void* pUser);
    static void OnNoticeCompleteShareConfig(std::string guid, int status, stShareConfigResult result, void* pUser);
    static void OnNoticeCompleteImportShareConfig(std::string guid, int status, stImportShareConfigResult result,
                                                  void* pUser);

    SKIN_DECLARE_NOTIFY_MAP(CMainFunctionsConfigVirtualWnd);
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);

private:
    template <class Result>
    static void Complete(void* pUser, stRequestSlot<Result> CMainFunctionsConfigVirtualWnd::*slot,
                         const std::string& guid, int status, Result&& result, UINT message);

    // ---- completions on the user-interface thread
    void OnListComplete();
    void OnAddComplete();
    void OnDeleteComplete();
    void OnRenameComplete();
    void OnShareComplete();
    void OnImportComplete();
    void OnDeviceProfileReport(const void* block, int protocolCode);
    void OnRestoreConfigBeforeEdit(WPARAM wParam);
    void SaveControllerConfig();

    // ---- the list
    void ClearRows();
    void AddRow(const stConfigInfo& entry);
    void MarkRows();
    void ShowListState(bool loading);
    stRow* FindRow(int64_t id);
    // Whether the user may apply or edit the row: another protocol is refused, another firmware asked.
    bool MayUse(const stRow& row);
    void ApplyRow(int64_t id);
    bool ListFull() const { return int(m_rows.size()) >= kMaxStoredConfigs; }

    // ---- commands
    void AskNameAndAdd();
    void AskCodeAndImport();
    void ShowItemMenu(DuiLib::CControlUI* sender);
    bool Rename(int64_t id);
    bool Delete(int64_t id);
    bool Share(int64_t id);
    void ShowToast(const wchar_t* textId, UINT icon);
    void ShowTip(const wchar_t* textId);

    DuiLib::CControlUI* Control(const wchar_t* name) const;
    void SetVisible(const wchar_t* name, bool visible);
    void SetEnabled(const wchar_t* name, bool enabled);
    void RegisterCallbacks();

    DuiLib::IDialogBuilderCallback* m_pBuilderCallback;
    std::vector<stRow> m_rows;
    bool m_bListFailed = false;
    bool m_bListLoading = false;
    // The controller's profile as last reported, and whether a report came since the connection.
    stProfile m_deviceProfile;
    bool m_bDeviceProfileKnown = false;
    stProfile m_profileBeforeEdit;
    // The name the user gave the controller's configuration, until its add request is queued.
    std::wstring m_strPendingName;
    // The last item menu; the kit leaves a closed root menu for its owner to delete.
    std::unique_ptr<DuiLib::CMenuWnd> m_pItemMenu;

    std::mutex m_slotLock; // guards the slots against the worker's completions
    stRequestSlot<stConfigListInfo> m_listSlot;
    stRequestSlot<stAddConfigResult> m_addSlot;
    stRequestSlot<stCommonResult> m_deleteSlot;
    stRequestSlot<stCommonResult> m_renameSlot;
    stRequestSlot<stShareConfigResult> m_shareSlot;
    stRequestSlot<stImportShareConfigResult> m_importSlot;
};
