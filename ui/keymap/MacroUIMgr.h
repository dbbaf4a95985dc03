#pragma once
// The classic window's macro manager: the list of macros stored on the web service for this computer
// and controller (one row per macro, each with a working and a saved copy), the row menu with sharing
// and import by share code, and the controller keys that go into the macro step waiting for them.
//
// Threads: a web-service completion runs on the request worker; it only wraps its answer in a heap
// record {mission id, status, result} and posts it to the window. The user-interface thread takes the
// record, compares its mission id with the one its request stored and frees it. The manager withdraws
// its callbacks when it goes, and frees the records still in flight.
#include <skinkit/builder.h>
#include <skinkit/menu.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/KeyHandlers.h"
#include "core/PageBase.h"
#include "core/UIPathMgr.h"
#include "keymap/MacromapHandler.h"
#include "profile/MacroRecords.h"
#include "web/WebResults.h"

class CMacroUIMgr : public CPageBase, public IKeymapHandler, public IMacromapHandler {
public:
    CMacroUIMgr(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback);
    ~CMacroUIMgr() override;
    CMacroUIMgr(const CMacroUIMgr&) = delete;
    CMacroUIMgr& operator=(const CMacroUIMgr&) = delete;

    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    // A controller key report (WM_PAD_KEY_DOWN) goes into the selected step button and its step.
    void NotifyKeyDown(UINT uMsg, WPARAM key, LPARAM lParam) override;

    // ---- the step buttons' notifications
    void OnMacroMapStart(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam) override;
    void OnMacroMapStop(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam) override;
    // A selected step button was emptied by a right click: its step loses its keys.
    void OnMacroMapChange(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam) override;
    // A picker step button was confirmed: its step takes the picked keys.
    void OnMacroMapSave(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam) override;

    // ---- what the main window calls
    CUIPathMgr& GetUIPathMgr() { return m_uiPathMgr; }
    void SetRootPath(LPCTSTR layoutName, int index) { m_uiPathMgr.set_root_path(layoutName, index); }
    void ResetPath() { m_uiPathMgr.reset_path(); }
    // The row menu's items; false for any other name.
    bool OnMenuClicked(const std::wstring& name, const std::wstring& userData);
    // Empties the list and asks the web service for the stored macros.
    void LoadMacroProfiles();
    // Empties the macro area: no rows, nothing open.
    void ResetSubUI();
    // The rows' mode texts in the current language.
    void RefreshRowTexts();

    // ---- the list
    // A new row under the name, before the add item; null when the row layout cannot be built.
    stMacroCombination* AddItem(const std::wstring& name);
    // The working copy of a row's macro (the new macro for an empty tag); null when no row has the tag.
    stMacroProfile* FindEditMacro(const std::wstring& tag);
    stMacroProfile* FindEditMacroShadow(const std::wstring& tag);
    DuiLib::CControlUI* FindMacroRow(const std::wstring& tag);
    void ClearMacroList();
    const std::vector<stMacroCombination>& Macros() const { return m_rows; }
    int MacroCount() const { return m_nMacroCount; }
    // Whether a row shows its macro as in use (its option selected); what a request says of it.
    static bool RowInUse(DuiLib::CControlUI* row);
    // The add button says when the list is full.
    void RefreshAddMacroButton();
    // The tag of the macro open in the editor; empty for a new macro.
    void SetEditMacroTag(const std::wstring& tag) { m_sEditMacroTag = tag; }

    // ---- server operations; each returns whether the request was queued
    // Stores the macro as a new one of this computer and controller and counts it; nothing is sent
    // while the controller's id is unknown.
    bool AddMacroToServer(const stMacroProfile* macro);
    // Replaces the stored macro; the request names the computer and controller it was added for.
    bool ChangeMacroOnServer(const stMacroProfile* macro);
    bool DeleteMacroOnServer(int64_t id);

    // ---- the web-service worker's completions (context: the manager)
    static void OnNoticeCompleteGetMacroList(std::string guid, int status, stMacroListInfo info, void* pUser);
    static void OnNoticeCompleteAddMacro(std::string guid, int status, stAddMacroResult result, void* pUser);
    static void OnNoticeCompleteDeleteMacro(std::string guid, int status, stCommonResult result, void* pUser);
    static void OnNoticeCompleteChangeMacro(std::string guid, int status, stCommonResult result, void* pUser);
    static void OnNoticeCompleteShareConfig(std::string guid, int status, stShareConfigResult result,
                                            void* pUser);
    static void OnNoticeCompleteImportShareConfig(std::string guid, int status,
                                                  stImportShareConfigResult result, void* pUser);

    // Another selected row has the same trigger key as this one.
    bool IsTriggerKeyInUse(DuiLib::CControlUI* row);
    // Every row's name in the colour of its option's state.
    void RefreshMacroListStatus();

    SKIN_DECLARE_NOTIFY_MAP(CMacroUIMgr);
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);

    // A completion as the worker hands it over.
    struct stCompletionBase {
        virtual ~stCompletionBase() = default;
        std::string guid;
        int status = 1;
    };
    template <class Result> struct stCompletion : stCompletionBase { Result result; };

private:
    template <class Result>
    static void Post(void* pUser, std::string&& guid, int status, Result&& result, UINT message);
    // The record a completion message carries, taken out of the records in flight; null when the
    // message holds none of this manager's (another receiver's message of the same number).
    template <class Result> std::unique_ptr<stCompletion<Result>> Take(LPARAM lParam);

    void OnGetMacroListComplete(stCompletion<stMacroListInfo>& done);
    void OnShareConfigComplete(stCompletion<stShareConfigResult>& done);
    void OnImportShareConfigComplete(stCompletion<stImportShareConfigResult>& done);
    void ClickRefresh();

    void OnClick_btn_macro_setting(DuiLib::TNotifyUI& msg);
    // A row's macro put in use in its trigger key's slot on the controller, or taken out of it.
    void OnSelectChanged_option_macro_selected(DuiLib::TNotifyUI& msg);
    void ColourRowName(DuiLib::CControlUI* row);
    void OnClick_btn_macro_import(DuiLib::TNotifyUI& msg);
    void OnClick_btn_add_macro(DuiLib::TNotifyUI& msg);
    void OnClick_btn_restore_macro(DuiLib::TNotifyUI& msg);
    bool OnMenuClicked_Delete(const std::wstring& name, const std::wstring& tag);
    bool OnMenuClicked_Share(const std::wstring& name, const std::wstring& tag);
    bool OnMenuClicked_Rename(const std::wstring& name, const std::wstring& tag);

    stMacroCombination* FindRow(const std::wstring& tag);
    // A row shows its macro: name, trigger-key badge, mode text and the in-use option.
    void ShowRow(const stMacroCombination& row, bool inUse);
    // The step (counted from 0) of the macro open in the editor; null when there is none.
    stMacroStep* OpenStep(size_t index);
    // The position of a step button among the step buttons of its group; -1 when it is none of them.
    int StepButtonIndex(const wchar_t* group, DuiLib::CControlUI* button) const;
    void SetControlVisible(const wchar_t* name, bool visible);
    void SetControlEnabled(const wchar_t* name, bool enabled);
    HWND OwnerWindow() const;

    DuiLib::IDialogBuilderCallback* m_pOwner;
    std::vector<stMacroCombination> m_rows;
    CUIPathMgr m_uiPathMgr;
    std::wstring m_sEditMacroTag;
    std::unique_ptr<DuiLib::CMenuWnd> m_pMacroMenu;
    stMacroProfile m_newMacro;
    int m_nMacroCount = 0;
    uint64_t m_nRowCounter = 0;    // row tags are numbered, never addresses
    bool m_bRenamePending = false; // the pending change is a rename, told when it fails

    // The mission each request waits for; written and read on the user-interface thread only.
    std::string m_listMission, m_addMission, m_deleteMission, m_changeMission, m_shareMission,
        m_importMission;
    // The computer and controller the pending list request named, and those the shown rows were
    // listed (so added) for: a change names the same pair.
    std::string m_listPhone, m_listDevice, m_rowsPhone, m_rowsDevice;

    std::mutex m_flightLock; // guards m_inFlight against the worker
    std::vector<std::unique_ptr<stCompletionBase>> m_inFlight;
};
