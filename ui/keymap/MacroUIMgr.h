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
#include <unordered_map>
#include <vector>

#include "core/KeyHandlers.h"
#include "core/PageBase.h"
#include "core/UIPathMgr.h"
#include "keymap/MacroRecorder.h"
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
    void GoPath(LPCTSTR layoutName, int index) { m_uiPathMgr.go_path(layoutName, index); }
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
    // The macro keys of the connected controller (2 or 4); 0 without a controller that tells.
    static int TriggerKeyCount();
    // The tag of the macro open in the editor; empty for a new macro.
    void SetEditMacroTag(const std::wstring& tag) { m_sEditMacroTag = tag; }
    const std::wstring& EditMacroTag() const { return m_sEditMacroTag; }
    const stMacroProfile& NewMacro() const { return m_newMacro; }

    // ---- the editor of one macro. Every change goes to the controller's slot of the macro's trigger
    // key at once; the service hears of it when the macro is saved.
    // Shows the macro's trigger key, mode and repeat time and one row per step.
    void LoadMacroMap(stMacroProfile* macro);
    // Gives the open macro, which has no step, a default one with its row.
    void AddDefaultStepItem();
    // No step rows, and the open macro without steps.
    void ClearStepItems();
    // Drops steps from the end until the open macro fits the controller's macro area (never the last
    // one); true when steps were dropped.
    bool TrimMacroToCapacity();
    void ShowTriggerKey(int key);
    // "M1" to "M4" for keys 0 to 3; empty otherwise.
    static std::wstring GetTriggerKeyName(int key);
    // Ends a running capture of controller keys into a step.
    void StopStepKeyCapture();
    // Every trigger key's slot on the controller gets the first selected row's macro on that key, or is
    // emptied; the macros written are saved on the controller.
    void ApplySelectedMacros();
    // A recording on the controller runs.
    bool IsRecording() const;
    // One frame report of a recording (the block stays the main window's).
    void OnReceiveMacroRecordDataPerFrame(const uint8_t* block);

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
    void OnItemSelect(DuiLib::TNotifyUI& msg);
    void OnTextChanged(DuiLib::TNotifyUI& msg);
    void OnEditValueSave(DuiLib::TNotifyUI& msg);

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
    void OnClick_btn_save_macro(DuiLib::TNotifyUI& msg);
    void OnClick_btn_back_macro(DuiLib::TNotifyUI& msg);
    bool OnMenuClicked_Edit(const std::wstring& name, const std::wstring& tag);

    // ---- the editor (MacroEditor.cpp)
    void OnClick_btn_add_macro_item(DuiLib::TNotifyUI& msg);
    void OnClick_btn_delete_macro_item(DuiLib::TNotifyUI& msg);
    void OnClick_btn_macro_clear(DuiLib::TNotifyUI& msg);
    void OnClick_btnTriggerKey(DuiLib::TNotifyUI& msg);
    void OnItemSelect_combo_trigger_mode(DuiLib::TNotifyUI& msg);
    void OnClick_btnStartMacroRecord(DuiLib::TNotifyUI& msg);
    void OnClick_btnStopMacroRecord(DuiLib::TNotifyUI& msg);
    void ArrangeIndex();
    // Refuses with a toast while a recording runs.
    bool RecordingLocked();
    DuiLib::CContainerUI* StepList() const;
    int MarkerIndex() const;
    // A step row showing the step as step `number`; null when the row layout cannot be built.
    DuiLib::CControlUI* BuildStepRow(stMacroStep& step, int number);
    // The row of the step list that holds the control; null when it is in none.
    DuiLib::CControlUI* StepRowOf(DuiLib::CControlUI* control) const;
    // The 1-based number the row of the control shows; 0 when it is in no step row.
    int StepNumberOf(DuiLib::CControlUI* control) const;
    DuiLib::CControlUI* RowControl(DuiLib::CControlUI* row, const wchar_t* name) const;
    // The last row ends without a pause, and its step can be deleted only while another one remains.
    void FinishLastRow(size_t stepCount);
    // Removes the step rows, leaving the steps.
    void RemoveStepRows();
    // Writes the open macro to its trigger key's slot, unless the macro area is not known.
    void ApplyOpenMacro();
    // True, and the user told, while the controller has not told how long its macro area is: a
    // macro written then would reach it without frames and take the place of the slot's macro.
    bool RefuseWithoutMacroArea();
    void AppendRecordedStepItem(stMacroStep& step);
    void RefreshLastStepItem();
    void EndRecordingControls();
    // Opens the editor on the open macro under the name; closes it.
    void OpenEditor(const std::wstring& name);
    void CloseEditorHeader();
    // Asks for the new macro's name and stores it as a new row.
    enum class NewMacroOutcome { Stored, Cancelled, Failed };
    NewMacroOutcome StoreNewMacro();
    // The badge of the row again, and its option cleared when another selected row has its key.
    void AfterRowChanged(stMacroCombination& row);
    void SelectPathPage(const stUIPath& entry);
    bool OnMenuClicked_Delete(const std::wstring& name, const std::wstring& tag);
    bool OnMenuClicked_Share(const std::wstring& name, const std::wstring& tag);
    bool OnMenuClicked_Rename(const std::wstring& name, const std::wstring& tag);

    stMacroCombination* FindRow(const std::wstring& tag);
    // A row shows its macro: name, trigger-key badge, mode text and the in-use option.
    void ShowRow(const stMacroCombination& row, bool inUse);
    // The step (counted from 0) of the macro open in the editor; null when there is none.
    stMacroStep* OpenStep(size_t index);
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
    bool m_bFilling = false;       // the editor shows a macro: its controls' notifications write nothing
    bool m_bReloadDeferred = false; // a list load waits for the editor of a stored macro to close
    // The steps the step rows' edits stand for, by the serial number in the edits' tags.
    std::unordered_map<UINT_PTR, stMacroStep*> m_stepTags;
    UINT_PTR m_nStepSerial = 0;
    CMacroRecorder m_recorder;

    // The mission each request waits for; written and read on the user-interface thread only.
    std::string m_listMission, m_addMission, m_deleteMission, m_changeMission, m_shareMission,
        m_importMission;
    // The computer and controller the pending list request named, and those the shown rows were
    // listed (so added) for: a change names the same pair.
    std::string m_listPhone, m_listDevice, m_rowsPhone, m_rowsDevice;

    std::mutex m_flightLock; // guards m_inFlight against the worker
    std::vector<std::unique_ptr<stCompletionBase>> m_inFlight;
};
