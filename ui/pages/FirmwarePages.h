#pragma once
// The firmware page of each layout. The modern window hands its page every private message and the
// page acts on the upgrade messages itself; the classic window drives its manager: it calls the
// upgrade operations, the list load on a connection and the version refresh on a language change.
#include "pages/FirmwarePage.h"

class CMainFunctionsFirmwareVirtualWnd : public CFirmwarePage {
public:
    CMainFunctionsFirmwareVirtualWnd(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback);
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    SKIN_DECLARE_NOTIFY_MAP(CMainFunctionsFirmwareVirtualWnd);
    void OnWindowInit(DuiLib::TNotifyUI& msg);
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);

private:
    LRESULT OnDeviceConnect(BOOL& bHandled);
    void OnPageSwitch();
};

class CUpgradeUIMgr : public CFirmwarePage {
public:
    CUpgradeUIMgr(DuiLib::CPaintManagerUI* pm, DuiLib::IDialogBuilderCallback* pCallback);
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // The root of the manager's path and the upgrade page above it.
    void SetRootPath(LPCTSTR layoutName, int index) { m_uiPathMgr.set_root_path(layoutName, index); }
    void GoPath(LPCTSTR layoutName, int index) { m_uiPathMgr.go_path(layoutName, index); }
    void ResetPath() { m_uiPathMgr.reset_path(); }
    void OnPageShow() {}
    // The lists keep their items until the next load.
    void ResetSubUI();

    SKIN_DECLARE_NOTIFY_MAP(CUpgradeUIMgr);
    void OnWindowInit(DuiLib::TNotifyUI& msg);
    void OnClick(DuiLib::TNotifyUI& msg);
};
