#pragma once
// The modern window's macro page: the macros the web account keeps for this computer and controller,
// one list row each, loaded when the controller's id is known and on the refresh button.
//
// Threads: the web-service completions run on the request worker; each keeps its answer in its
// request's slot, only for the mission id the slot holds, and posts the request's completion message.
// Everything else runs on the user-interface thread.
#include <mutex>
#include <string>
#include <vector>

#include "core/PageBase.h"
#include "keymap/MacroListElement.h"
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

    static void OnNoticeCompleteGetMacroList(std::string guid, int status, stMacroListInfo info, void* pUser);

    SKIN_DECLARE_NOTIFY_MAP(CMainFunctionsMacroVirtualWnd);
    void OnClick(DuiLib::TNotifyUI& msg);

private:
    void OnListComplete();
    void ClearRows();
    void ShowListState(bool loading);
    void SetVisible(const wchar_t* name, bool visible);
    DuiLib::CControlUI* Control(const wchar_t* name) const;

    stMacroListInfo m_macroListInfo;
    bool m_bListFailed = false;

    std::mutex m_slotLock; // guards the slots against the worker's completions
    stRequestSlot<stMacroListInfo> m_listSlot;
};
