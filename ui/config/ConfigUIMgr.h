#pragma once
// The classic window's configuration manager: the list of configurations stored on the web service
// for this computer and controller, the mark of the one the controller holds, and the editor page
// that opens one configuration (the controller's own, a new one or a stored one) and leaves it saved
// or restored.
//
// Threads: the web-service completions run on the request worker; each copies its answer into the
// manager's slot for that request, only for the mission id the slot holds, and posts the request's
// completion message. Everything else runs on the user-interface thread.
#include <skinkit/builder.h>
#include <skinkit/menu.h>
#include <skinkit/option.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/KeyHandlers.h"
#include "core/PageBase.h"
#include "core/UIPathMgr.h"
#include "profile/ConfigRecords.h"
#include "profile/Profile.h"
#include "web/RequestSlot.h"
#include "web/StoredConfigs.h"
#include "web/WebResults.h"

class CBidSliderUI;
class CKeymapBtnUI;

class CConfigUIMgr : public CPageBase, public IKeymapHandler {
public:
    // The tag of the controller's own configuration while it is edited.
    static constexpr const wchar_t* kDeviceConfigTag = L"EditDeviceCurrentConfig";
    static constexpr int kMaxConfigs = kMaxStoredConfigs;

    CConfigUIMgr(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback);
    ~CConfigUIMgr() override;
    CConfigUIMgr(const CConfigUIMgr&) = delete;
    CConfigUIMgr& operator=(const CConfigUIMgr&) = delete;

    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // The first state of the page's controls, once the window's layout is there.
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    // While a key-capture button of the editor is selected: a keyboard key (WM_KEYDOWN, WM_SYSKEYDOWN)
    // or a controller key report (WM_PAD_KEY_DOWN) joins its binding, which goes to the controller.
    void NotifyKeyDown(UINT uMsg, WPARAM key, LPARAM lParam) override;

    // ---- what the main window calls
    CUIPathMgr& GetUIPathMgr() { return m_uiPathMgr; }
    void SetRootPath(LPCTSTR layoutName, int index) { m_uiPathMgr.set_root_path(layoutName, index); }
    void GoPath(LPCTSTR layoutName, int index) { m_uiPathMgr.go_path(layoutName, index); }
    void ResetPath() { m_uiPathMgr.reset_path(); }
    // Empties the configuration area: no rows, no tag, the list page shown, the editor closed.
    void ResetSubUI();
    void SetDefaultProfile(const stProfile& profile) { m_defaultProfile = profile; }
    // The row menu's items; false for any other name.
    bool OnMenuClicked(const std::wstring& name, const std::wstring& userData);
    // ---- the key buttons' notifications
    // "keymapstart": a capture button waits; the controller reports its keys meanwhile.
    void OnKeymapStart(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam);
    // "keymapstop": Esc ended a capture; the controller stops reporting its keys.
    void OnKeymapStop(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam);
    // "keymapchange": a capture button's key was bound to nothing; the profile under edit follows.
    void OnKeymapChange(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam);
    // "keymapsave": a picker button's binding and its turbo box go into the profile under edit, which is
    // sent and read back.
    void OnKeymapSave(DuiLib::CControlUI* sender, WPARAM wParam = 0, LPARAM lParam = 0);
    // The editor's key buttons (capture or picker buttons, as the controller allows) show the profile's
    // bindings and turbo flags, without notifications.
    void InitKeyMap(const stProfile& profile);

    // ---- the controller's profile report (reads the reply block, never releases it)
    void RefreshConfigListStatus_v34(const void* block);
    void RefreshConfigListStatus_v35(const void* block);
    void RefreshConfigListStatus_v36(const void* block);
    void RefreshConfigListStatus_v37(const void* block);
    void LoadProfile_v34(const void* block);
    void LoadProfile_v35(const void* block);
    void LoadProfile_v36(const void* block);
    void LoadProfile_v37(const void* block);
    // The two calls of the report for a protocol code; false (nothing done) for other codes.
    bool OnDeviceProfileReport(const void* block, int protocolCode);
    // Fills the editor's controls from the profile.
    void LoadProfile(const stProfile& profile);

    // ---- lookups and by-name operations
    DuiLib::CControlUI* FindConfigControl(const wchar_t* name) const;
    DuiLib::CControlUI* FindControlInLayout(const wchar_t* section, const wchar_t* name) const;
    void SetControlVisible(const wchar_t* name, bool visible);
    void SetControlEnabled(const wchar_t* name, bool enabled);
    void SetControlHeight(const wchar_t* name, int height);
    void SetControlText(const wchar_t* name, const wchar_t* text);
    std::wstring GetControlText(const wchar_t* name) const;
    void SetControlUserData(const wchar_t* name, const wchar_t* text);
    std::wstring GetControlUserData(const wchar_t* name) const;
    // Lays the editor out for the connected controller and asks it for its profile.
    void SwitchDeviceUI();
    // Reloads the list and rewrites the firmware line in the current language.
    void RefreshDeviceVersion();

    // ---- the list
    stProfile* GetCurConfigProfile(const std::wstring& tag);
    stProfile* GetCurConfigProfileShadow(const std::wstring& tag);
    stProfile* GetConfigProfileByOptionCtrl(DuiLib::CControlUI* option);
    stConfigCombination* AddItem(const std::wstring& name, const std::wstring& firmwareVersion, int unused,
                                 int dataIndex);
    void ClearConfigList();
    // Replaces the rows by the listed entries. A row's stored image is decoded when the row is first
    // looked up or compared with the controller's profile, not here: the rows show only names.
    void FillConfigList(stConfigListInfo info);
    void RefreshConfigNameColor();
    void RequestDeviceBaseProfile();
    const std::vector<stConfigCombination>& Configs() const { return m_vecConfigs; }
    int ConfigCount() const { return m_nConfigCount; }
    const std::wstring& LastProfileTag() const { return m_sLastProfileTag; }

    // ---- server operations
    bool LoadBaseProfiles();
    bool AddBaseProfile(const stProfile* profile, std::string firmwareVersion, int kvzrVersion);
    bool AddBaseProfile(const std::string& name, const std::string& configJson,
                        const std::string& firmwareVersion, int kvzrVersion);
    bool ChangeBaseProfile(const stProfile* profile);
    bool RemoveBaseProfile(const stProfile* profile);
    void ResetDefaultProfile();
    void RefreshAddConfigButton();

    // ---- opening the editor
    void EditDeviceCurrentConfig();
    bool OnMenuClicked_Edit(const std::wstring& name, const std::wstring& tag);

    // ---- the web-service worker's completions
    static void OnNoticeCompleteGetConfigList(std::string guid, int status, stConfigListInfo info,
                                              void* pUser);
    static void OnNoticeCompleteAddConfig(std::string guid, int status, stAddConfigResult result,
                                          void* pUser);
    static void OnNoticeCompleteChangeConfig(std::string guid, int status, stCommonResult result,
                                             void* pUser);
    static void OnNoticeCompleteDeleteConfig(std::string guid, int status, stCommonResult result,
                                             void* pUser);
    static void OnNoticeCompleteRenameConfig(std::string guid, int status, stCommonResult result,
                                             void* pUser);
    static void OnNoticeCompleteShareConfig(std::string guid, int status, stShareConfigResult result,
                                            void* pUser);
    static void OnNoticeCompleteImportShareConfig(std::string guid, int status,
                                                  stImportShareConfigResult result, void* pUser);

    SKIN_DECLARE_NOTIFY_MAP(CConfigUIMgr);
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnValueChanged(DuiLib::TNotifyUI& msg);
    void OnValueChangedMove(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);
    void OnTextChanged(DuiLib::TNotifyUI& msg);
    // "configqueued": the manager's own notifications, queued behind the ones a fill or a restore
    // caused (the code in wParam).
    void OnQueued(DuiLib::TNotifyUI& msg);
    // The simulated stick as the motion section's four options have it: 0 off, 1 left, 2 right, 3 right
    // with trigger keys (-1 none of them), read from (and, by the section, written to) the fields of the
    // connected protocol.
    static int SimulationModeOf(const stMotion& motion);
    // Whether the editor is being filled from a profile; no handler writes or sends meanwhile.
    bool Loading() const { return m_nLoading > 0; }

private:
    template <class Result> using stSlot = stRequestSlot<Result>;
    template <class Result>
    static void Complete(void* pUser, stSlot<Result> CConfigUIMgr::*slot, const std::string& guid, int status,
                         Result&& result, UINT message);
    // The answer waiting in the slot, taken out; false when none is.
    template <class Result> bool Take(stSlot<Result>& slot, int& status, Result& result);
    void RegisterCallbacks();
    void RemoveCallbacks();

    // ---- message handlers of the completions
    void OnGetConfigListComplete();
    void OnShareConfigComplete();
    void OnImportShareConfigComplete();
    void ClickRefresh(bool bAsync);

    // ---- the report
    template <class Image> void RefreshConfigListStatus(const void* block);
    template <class Image> void LoadProfileOf(const void* block);

    // ---- select, save, leave
    void OnSelectChanged_opt_config_selected(DuiLib::TNotifyUI& msg);
    void OnClick_btn_back_config(DuiLib::TNotifyUI& msg);
    void OnClick_btn_save_config(DuiLib::TNotifyUI& msg);
    void OnClick_btn_restore_config(DuiLib::TNotifyUI& msg);
    void RestoreLastConfig();
    void RestoreDeviceConfigBeforeEdit();
    DuiLib::COptionUI* GetSelectedProfile() const;
    void StopKeymapCapture();
    // The selected key-capture button of the editor, or null.
    CKeymapBtnUI* CapturingKeymapButton() const;
    // The capture button's binding into the profile under edit, sent without read-back.
    void StoreCapturedBinding(CKeymapBtnUI* button);
    // The editor has a key button for the first 21 keys (M1 … View).
    static constexpr int kEditorKeyCount = 21;
    // The name dialog of a new configuration; true when a name was confirmed.
    bool AskConfigName(std::wstring& name);
    // A new row for the profile under the name, stored on the web service.
    void StoreNewConfig(const stProfile& profile, const std::wstring& name,
                        const std::wstring& firmwareVersion);
    // Asks for a name and, when one is given, stores the profile as a new row; true when stored.
    bool SaveAsNewConfig(const stProfile& profile, const std::wstring& firmwareVersion);
    // The editor's header back to the list's look (without the capture stop and the profile request).
    void CloseEditorHeader();
    // Whether a listed configuration fits the controller; the user may accept another firmware.
    bool ConfigFitsDevice(int dataIndex);

    // ---- the stick section (ConfigStick.cpp); each returns whether the sender was one of its controls
    bool StickClick(DuiLib::TNotifyUI& msg);
    bool StickSelectChanged(DuiLib::TNotifyUI& msg);
    bool StickValueChanged(DuiLib::TNotifyUI& msg, bool released);
    bool StickTextChanged(DuiLib::TNotifyUI& msg);
    void LoadStickSection(const stProfile& profile);
    // The profile under edit for a handler that writes it; none while the editor is being filled.
    stProfile* EditedProfile();
    // Sends the profile under edit to the controller, unless the editor is being filled.
    void ApplyEdited(bool readBack);
    // The codes of "configqueued": the fill is over; a slot restore's profile goes out.
    static constexpr WPARAM kNoticeFillDone = 1;
    static constexpr WPARAM kNoticeRestoreSend = 2;
    // Queues a "configqueued" notification behind those already queued; false when the page is missing.
    bool QueueNotice(WPARAM code);
    // The stick of the page "tablayout_joystick" shows: 0 left, 1 right.
    int CurrentStickPage() const;
    void DragCurvePoint(DuiLib::TNotifyUI& msg);
    void ReleaseCustomCurve(DuiLib::TNotifyUI& msg);
    void MovePointSlider(DuiLib::TNotifyUI& msg, int side, bool margin, bool released);
    void MoveDeadZone(DuiLib::TNotifyUI& msg, bool released);
    void MovePresetSlider(DuiLib::TNotifyUI& msg, int preset, bool released);
    void RestoreCustomCurve(int side);
    void MoveSlotSlider(DuiLib::TNotifyUI& msg, int side, int slot, int kind, bool released);
    void MoveSlotCurve(DuiLib::TNotifyUI& msg, int side, int slot, bool released);
    void RestoreSlot(int side, int slot);
    void ChangeCentreOffset(DuiLib::TNotifyUI& msg, int side, int slot, bool yAxis);
    void StepCentreOffset(int side, int slot, bool yAxis, int step);
    void ChooseDirectionalPercent(DuiLib::TNotifyUI& msg, int side, int slot, int direction);
    void StepSlider(DuiLib::TNotifyUI& msg, int step);
    // Runs the list reload that came while the editor was open, once it has closed.
    void RunDeferredReload();

    // ---- the key-mapping section (ConfigKeymap.cpp); returns whether the sender was one of its controls
    bool KeymapSelectChanged(DuiLib::TNotifyUI& msg);
    // A turbo box's tick into `bTurbo` of the key its button names, sent without read-back.
    void ToggleTurbo(DuiLib::TNotifyUI& msg);

    // ---- the section pages (ConfigPages.cpp)
    // A page option's selection shows its page for the connected protocol; true for a page option.
    bool SectionPageSelectChanged(DuiLib::TNotifyUI& msg);
    // The page shown sets the pages' height and the picture of the part of the controller it is about.
    void OnTabSelect_tablayout_sub_config(DuiLib::TNotifyUI& msg);
    // ---- the motion section (ConfigMotion.cpp); each returns whether the sender was one of its controls
    bool MotionValueChanged(DuiLib::TNotifyUI& msg, bool released);
    bool MotionSelectChanged(DuiLib::TNotifyUI& msg);
    void LoadMotionSection(const stProfile& profile);
    static void SetSimulationMode(stMotion& motion, int mode);
    // The axis picture and its text for the Z or the Y axis.
    static void ShowAxis(DuiLib::CControlUI* picture, bool yAxis);
    // Ticks or unticks, without notification, the trigger-key options of the listed codes.
    void TickTriggerKeys(const std::vector<int>& codes, bool ticked);
    // ---- the vibration section (ConfigVibration.cpp); each returns whether the sender was one of its
    // controls
    bool VibrationClick(DuiLib::TNotifyUI& msg);
    bool VibrationValueChanged(DuiLib::TNotifyUI& msg, bool released);
    void LoadVibrationSection(const stProfile& profile);
    // Shows the range on a two-thumb slider whatever range it showed before.
    static void SetBidRange(CBidSliderUI& slider, int low, int high);
    // ---- the trigger section (ConfigTrigger.cpp); each returns whether the sender was one of its controls
    bool TriggerValueChanged(DuiLib::TNotifyUI& msg, bool released);
    bool TriggerSelectChanged(DuiLib::TNotifyUI& msg);
    void LoadTriggerSection(const stProfile& profile);

    // ---- area commands and the row menu
    void OnClick_btn_config_shortcut(DuiLib::TNotifyUI& msg);
    void OnClick_btn_config_import(DuiLib::TNotifyUI& msg);
    void OnClick_btn_add_config(DuiLib::TNotifyUI& msg);
    void OnClick_btn_config_setting(DuiLib::TNotifyUI& msg);
    void OnClick_btn_keymap_restore(DuiLib::TNotifyUI& msg);
    bool OnMenuClicked_Delete(const std::wstring& name, const std::wstring& tag);
    bool OnMenuClicked_Rename(const std::wstring& name, const std::wstring& tag);
    bool OnMenuClicked_Share(const std::wstring& name, const std::wstring& tag);
    // Shows the editor page on a profile under the header name (a language id or the user's text).
    void OpenEditor(const stProfile& profile, const std::wstring& headerName, bool languageId);
    stConfigCombination* FindConfig(const std::wstring& tag);
    // Decodes the row's listed entry into its profile and shadow the first time it is asked.
    void DecodeRow(stConfigCombination& config);
    // Whether a configuration is open in the editor.
    bool EditorOpen() const;
    DuiLib::CControlUI* RowLabel(const stConfigCombination& config, const wchar_t* name) const;
    HWND OwnerWindow() const;

    DuiLib::IDialogBuilderCallback* m_pBuilderCallback;
    std::vector<stConfigCombination> m_vecConfigs;
    CUIPathMgr m_uiPathMgr;
    std::wstring m_sLastProfileTag;
    stProfile m_defaultProfile;
    stProfile m_deviceProfile;
    stProfile m_profileBeforeEdit;
    int m_nConfigCount = 0;
    bool m_bListFailed = false;
    int m_nLoading = 0;
    // A list reload asked for while the editor was open waits for it to close.
    bool m_bReloadDeferred = false;
    // The last row menu; the kit leaves a closed root menu for its owner to delete.
    std::unique_ptr<DuiLib::CMenuWnd> m_pConfigMenu;
    // The list the rows were built from: the fit of a picked row is read from it.
    stConfigListInfo m_configList;
    // The rows filled from m_configList whose entries are not decoded yet.
    std::set<const DuiLib::CControlUI*> m_undecodedRows;

    std::mutex m_slotLock; // guards the slots against the worker's completions
    stSlot<stConfigListInfo> m_listSlot;
    stSlot<stAddConfigResult> m_addSlot;
    stSlot<stCommonResult> m_changeSlot;
    stSlot<stCommonResult> m_deleteSlot;
    stSlot<stCommonResult> m_renameSlot;
    stSlot<stShareConfigResult> m_shareSlot;
    stSlot<stImportShareConfigResult> m_importSlot;
};
