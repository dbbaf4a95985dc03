#pragma once
// The modern window's macro page: the macros the web account keeps for this computer and controller,
// one list row each, loaded when the controller's id is known and on the refresh button; the row's
// item menu (put the macro in use on the controller or take it out, edit, rename, share, delete), adding
// a macro under a name, importing one by share code, and the editor panel: the macro's name, trigger
// key, mode, repeat cycle and steps (typed in or recorded on the controller), kept on the web service
// by its save.
//
// Threads: the web-service completions run on the request worker; each keeps its answer in its
// request's slot, only for the mission id the slot holds, and posts the request's completion message.
// Everything else runs on the user-interface thread.
#include <skinkit/menu.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/PageBase.h"
#include "keymap/MacroListElement.h"
#include "keymap/MacroRecorder.h"
#include "profile/MacroRecords.h"
#include "web/RequestSlot.h"
#include "web/WebResults.h"

namespace DuiLib {
class IDialogBuilderCallback;
}

class CMainFunctionsMacroVirtualWnd : public CPageBase {
public:
    CMainFunctionsMacroVirtualWnd(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback);
    ~CMainFunctionsMacroVirtualWnd() override;
    CMainFunctionsMacroVirtualWnd(const CMainFunctionsMacroVirtualWnd&) = delete;
    CMainFunctionsMacroVirtualWnd& operator=(const CMainFunctionsMacroVirtualWnd&) = delete;

    void InitWindow() override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    // The listed macros in the service's order, each with its row.
    const std::vector<stMacroInfo>& Macros() const { return m_macroListInfo.macroList; }
    bool ListFailed() const { return m_bListFailed; }
    // Asks the web service for the list; the rows shown stay until it answers.
    void LoadMacroList();
    // The item menu's (and the row buttons') commands on the macro of an id; a name that is none of
    // them, or an id no listed macro has (its row went since the menu opened), does nothing.
    void OnMenuClicked(const std::wstring& name, const std::wstring& userData);
    // The last item menu shown; null before the first.
    DuiLib::CMenuWnd* ItemMenu() const { return m_pMacroMenu.get(); }
    // The macro as the editor holds it, and the id of the list macro last opened in it (-1 before).
    const stMacroProfile& EditMacro() const { return m_editMacro; }
    int64_t EditMacroId() const { return m_nEditMacroId; }
    // Rebuilds the editor's step rows from the macro's steps.
    void LoadMacroMap(const stMacroProfile* macro);
    // A recording on the controller fills the editor's macro.
    bool IsRecording() const { return m_recorder.IsRecording(); }

    static void OnNoticeCompleteGetMacroList(std::string guid, int status, stMacroListInfo info, void* pUser);
    static void OnNoticeCompleteDeleteMacro(std::string guid, int status, stCommonResult result, void* pUser);
    static void OnNoticeCompleteChangeMacro(std::string guid, int status, stCommonResult result, void* pUser);
    static void OnNoticeCompleteShareConfig(std::string guid, int status, stShareConfigResult result, void* pUser);
    static void OnNoticeCompleteAddMacro(std::string guid, int status, stAddMacroResult result, void* pUser);
    static void OnNoticeCompleteImportShareConfig(std::string guid, int status, stImportShareConfigResult result,
                                                  void* pUser);

    SKIN_DECLARE_NOTIFY_MAP(CMainFunctionsMacroVirtualWnd);
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);
    void OnEditValueSave(DuiLib::TNotifyUI& msg);
    void OnTextChanged(DuiLib::TNotifyUI& msg);
    void OnMacroMapSave(DuiLib::TNotifyUI& msg);
    void OnMouseEnter(DuiLib::TNotifyUI& msg);
    void OnMouseLeave(DuiLib::TNotifyUI& msg);

private:
    template <class Result>
    static void Complete(void* pUser, stRequestSlot<Result> CMainFunctionsMacroVirtualWnd::*slot,
                         const std::string& guid, int status, Result&& result, UINT message);

    // ---- completions on the user-interface thread
    void OnListComplete();
    void OnAddComplete();
    void OnDeleteComplete();
    void OnChangeComplete();
    void OnShareComplete();
    void OnImportComplete();

    // ---- the list
    void ClearRows();
    void ShowListState(bool loading);
    const stMacroInfo* FindMacro(int64_t id) const;
    bool ListFull() const { return int(Macros().size()) >= kMaxStoredMacros; }

    // ---- commands
    void OnClick_btn_macro_setting(DuiLib::CControlUI* sender);
    void OnClick_btn_add_macro();
    void OnClick_btn_macro_import();
    void OnMenuClicked_Active(int64_t id);
    void OnMenuClicked_Deactive(int64_t id);
    void OnMenuClicked_Delete(int64_t id);
    void OnMenuClicked_Share(int64_t id);
    void OnMenuClicked_Rename(int64_t id);
    void OnMenuClicked_Edit(int64_t id);

    // ---- the editor panel
    bool OnEditorClick(const DuiLib::CDuiString& name, DuiLib::CControlUI* sender, WPARAM msgParam);
    void OnClick_btnMacroNameForEdit();
    void OnClick_btn_macro_clear();
    void OnClick_btn_delete_macro_item(DuiLib::CControlUI* sender);
    void OnClick_btn_add_macro_item(DuiLib::CControlUI* sender);
    void OnClick_btnMacroEditCancel();
    void OnClick_btnMacroEditSave();
    // Selects an item of one of the mode combos, as the user would.
    void SelectComboItem(const wchar_t* combo, int item);
    void OnPageSwitch();
    // Refuses an edit with a toast while a recording runs.
    bool RecordingLocked();

    // ---- recording on the controller
    void OnClick_btnStartMacroRecord();
    // wParam -1: the controller ended the recording itself and is not told to stop.
    void OnClick_btnStopMacroRecord(WPARAM wParam);
    void ShowRecordingControls(bool recording);
    void OnReceiveMacroRecordDataPerFrame(const uint8_t* block);
    bool AppendRecordedStepRow();
    bool RefreshLastStepTimes();
    void ShowRecordedCount();
    void ShowEditorName(const std::wstring& name);
    void UpdateTriggerMode();
    // The step a row control names by its "StepIndex"; null when it names none.
    stMacroStep* StepOf(DuiLib::CControlUI* sender);
    void ShowStepHover(DuiLib::CControlUI* sender, bool hovered);

    // Stores the record's macro again with another in-use state or name (UTF-8), the mission waited
    // for in the slot; false when nothing could be queued.
    bool SendChange(const stMacroInfo& macro, int inUse, const std::string& utf8Name,
                    stRequestSlot<stCommonResult>& slot);
    bool AddMacroToServer(const stMacroProfile& macro);

    void ShowToast(const wchar_t* textId, UINT type = 0x40, int milliseconds = 1500);
    void SetVisible(const wchar_t* name, bool visible);
    void SetEnabled(const wchar_t* name, bool enabled);
    DuiLib::CControlUI* Control(const wchar_t* name) const;
    void RegisterCallbacks();

    stMacroListInfo m_macroListInfo;
    bool m_bListFailed = false;
    bool m_bListLoading = false;
    // The last item menu; the kit leaves a closed root menu for its owner to delete.
    std::unique_ptr<DuiLib::CMenuWnd> m_pMacroMenu;
    // The macro last opened in the editor: its id (-1 before the first), its list record as it was
    // then, and the macro as edited.
    int64_t m_nEditMacroId = -1;
    stMacroInfo m_editMacroInfo;
    stMacroProfile m_editMacro;
    // Turns the controller's frames into the editor's steps while a recording runs.
    CMacroRecorder m_recorder;
    int m_nRecordLimit = 0;
    int m_nRecordedFrames = 0;

    std::mutex m_slotLock; // guards the slots against the worker's completions
    stRequestSlot<stMacroListInfo> m_listSlot;
    stRequestSlot<stCommonResult> m_deleteSlot;
    stRequestSlot<stCommonResult> m_changeSlot; // the row commands' changes
    stRequestSlot<stCommonResult> m_saveSlot;   // the editor's save
    stRequestSlot<stShareConfigResult> m_shareSlot;
    stRequestSlot<stAddMacroResult> m_addSlot;
    stRequestSlot<stImportShareConfigResult> m_importSlot;
};
