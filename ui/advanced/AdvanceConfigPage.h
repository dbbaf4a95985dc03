#pragma once
// The advanced editor's frame: switches between its areas (sticks, motion, trigger, button remap,
// vibration), shows the trigger area only for models that have one, and leaves the editor through
// its back button, offering to keep the edits on the web account.
//
// Threads: the add and change completions run on the request worker; each keeps its answer in its
// slot, only for the mission id the slot holds, and posts its completion message. Everything else
// runs on the user-interface thread.
#include <skinkit/layouts.h>
#include <skinkit/notify_pump.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "core/PageBase.h"
#include "web/RequestSlot.h"
#include "web/WebResults.h"

class CAdvanceConfigVirtualWnd : public CPageBase {
public:
    CAdvanceConfigVirtualWnd();
    ~CAdvanceConfigVirtualWnd() override;
    CAdvanceConfigVirtualWnd(const CAdvanceConfigVirtualWnd&) = delete;
    CAdvanceConfigVirtualWnd& operator=(const CAdvanceConfigVirtualWnd&) = delete;

    void InitWindow() override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnDeviceConnect(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // The trigger area only where the model has triggers to set; then the sticks, chosen anew.
    void SwitchDeviceUI();

    static void OnNoticeCompleteAddConfig(std::string guid, int status, stAddConfigResult result, void* pUser);
    static void OnNoticeCompleteChangeConfig(std::string guid, int status, stCommonResult result, void* pUser);

    SKIN_DECLARE_NOTIFY_MAP(CAdvanceConfigVirtualWnd);
    void OnNothing(DuiLib::TNotifyUI&) {}
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnClick_btnBackFromAdvanceConfig();

private:
    template <class Result>
    static void Complete(void* pUser, stRequestSlot<Result> CAdvanceConfigVirtualWnd::*slot, const std::string& guid,
                         int status, Result&& result, UINT message);
    template <class Result> void OnSaveComplete(stRequestSlot<Result>& slot);

    // Shows the area whose container has this name.
    void SelectArea(const wchar_t* container);
    // Of the two stick areas, the one of the connected protocol is shown.
    void ShowStickArea();
    // Queues the edited profile as a new configuration or over a stored one; false when nothing
    // could be queued.
    bool QueueAdd(const std::wstring& name);
    bool QueueChange(int64_t id);
    // Leaves for the function pages, the configuration page told whether the edits were kept.
    void Leave(bool kept);
    int Ask(const wchar_t* textId);
    void RegisterCallbacks();

    DuiLib::CTabLayoutUI* m_pTabLayoutMain = nullptr;
    DuiLib::CTabLayoutUI* m_pTabLayoutAdvanceConfig = nullptr;
    std::mutex m_slotLock; // guards the slots against the worker's completions
    stRequestSlot<stAddConfigResult> m_addSlot;
    stRequestSlot<stCommonResult> m_changeSlot;
};
