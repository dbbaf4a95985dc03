#pragma once
// The settings pages: the classic debug page's settings and the modern settings page. Both show the
// controller's settings form; the modern page also holds the two calibration pages in its own tabs.
#include "core/PageBase.h"
#include "pages/SettingsForm.h"

class CDebugSettingVirtualWnd : public CPageBase {
public:
    void SetPaintManager(DuiLib::CPaintManagerUI* pm, HWND hWnd) override;
    void InitWindow() override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // Shows the rows of the connected controller and asks it for their values.
    void SwitchDeviceUI();

    SKIN_DECLARE_NOTIFY_MAP(CDebugSettingVirtualWnd);
    void OnWindowInit(DuiLib::TNotifyUI& msg);
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnNothing(DuiLib::TNotifyUI&) {}

private:
    CSettingsForm m_form;
};

class CMainFunctionsSettingVirtualWnd : public CPageBase {
public:
    void SetPaintManager(DuiLib::CPaintManagerUI* pm, HWND hWnd) override;
    void InitWindow() override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    SKIN_DECLARE_NOTIFY_MAP(CMainFunctionsSettingVirtualWnd);
    void OnWindowInit(DuiLib::TNotifyUI& msg);
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnNothing(DuiLib::TNotifyUI&) {}

private:
    bool IsShown() const;

    CSettingsForm m_form;
    DuiLib::CControlUI* m_pRoot = nullptr;
    bool m_bWasShown = false;
};
