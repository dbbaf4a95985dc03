#pragma once
// The classic main window: the frame of the classic layout ("main.xml" of "skin.dll" and
// "skin_Morvessa.dll"), with its left bar of function options and its tab of pages.
#include <skinkit/layouts.h>
#include <skinkit/menu.h>
#include <skinkit/window_impl.h>

#include <iterator>
#include <memory>
#include <string>

#include "app/DeviceReplies.h"
#include "app/IMainWnd.h"
#include "app/PageHost.h"
#include "controls/WebBrowserEx.h"
#include "core/KeyHandlers.h"

struct stGlobalParam;
class CUpgradeUIMgr;
class CConfigUIMgr;
class CMacroUIMgr;

class CMainWnd : public DuiLib::WindowImplBase, public IMainWnd {
public:
    CMainWnd();
    ~CMainWnd() override;

    LPCTSTR GetWindowClassName() const override { return L"MainWnd_Class"; }
    DuiLib::CDuiString GetSkinFile() override { return L"main.xml"; }

    HWND GetHWND() override { return m_PaintManager.GetPaintWindow(); }
    void UpdateLanguage() override;

    void InitWindow() override;
    DuiLib::CDuiString QueryToolTipText(DuiLib::CControlUI* control, LPCTSTR elementName) override;
    // The layout's "WebBrowserEx" tag becomes the analysis browser; other tags are the kit's.
    DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
    CWebBrowserEx* GetAnalysisBrowser() const { return m_pAnalysisBrowser; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);

    // The main menu ("menubtn") and what its items do.
    void ShowMainMenu(DuiLib::TNotifyUI& msg);
    bool OnMenuClicked(std::wstring name);
    bool OnMenuClicked_Setting();
    bool OnMenuClicked_Test();
    bool ChangeSkin(int nSkin, int nUIType);
    bool ShowUpdateDlg();
    void OnClick_btn_start_setting(DuiLib::TNotifyUI& msg);
    void OnClick_btn_connect_device();
    void OnClick_btnReset(DuiLib::TNotifyUI& msg);
    // The firmware upgrade notes, modal over the window.
    void ShowFirmwareUpgradeTip();

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    bool AddKeymapHandler(IKeymapHandler* handler) { return m_keyHandlers.AddKeymapHandler(handler); }
    void NotifyKeymapHandlers(UINT uMsg, WPARAM key, LPARAM lParam) {
        m_keyHandlers.NotifyKeymapHandlers(uMsg, key, lParam);
    }
    void NotifyKeyTestHandler(UINT uMsg, WPARAM wParam, LPARAM lParam) {
        m_keyHandlers.NotifyKeyTestHandler(uMsg, wParam, lParam);
    }
    // The hosted page registered under the name, or null.
    CPageBase* FindPage(const wchar_t* name) const { return m_pages.Find(name); }

    // The controller's arrival and removal, and the connect view; keepManagers leaves the managers,
    // the device labels and the button as they are.
    void OnDeviceConnect(WPARAM wParam, LPARAM lParam);
    void OnDeviceDisconnect();
    void ResetUI(bool keepManagers);
    // The connected device's pictures, names and version.
    void SwitchDeviceUI();

    LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

protected:
    void OnFinalMessage(HWND hWnd) override;

    // The frame's controls the window keeps, in this order.
    static constexpr const wchar_t* kFrameControlNames[] = {
        L"btn_connect_device", L"btn_start_setting", L"menubtn",       L"corp_name",
        L"opt_light",          L"opt_setting",       L"opt_macro",     L"opt_highlight",
        L"opt_upgrade",        L"btnReset",          L"opt_keystrock", L"opt_calibration",
        L"opt_debug",          L"left_bar",          L"bottom_bar",    L"tabLayoutMain",
    };

private:
    void SetConnectButtonEnabled(bool enabled);
    // The first profile report after a connection only makes the connect button ready.
    bool IsFirstReportAfterConnection(UINT uMsg);
    void ActOnDeviceMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void ShowKeyIndicatorsOfModel();
    // The firmware upgrade manager the window drives, or null when it is not hosted.
    CUpgradeUIMgr* UpgradeManager() const;
    // The configuration manager the window drives, or null when it is not hosted.
    CConfigUIMgr* ConfigManager() const;
    // The macro manager the window drives, or null when it is not hosted.
    CMacroUIMgr* MacroManager() const;
    // The key buttons' notifications to the configuration manager, the macro step buttons' to the
    // macro page; true when the type was one of the eight.
    bool RouteKeyBindingNotify(DuiLib::TNotifyUI& msg);
    void OnMainTabSelected(int index, int previous);
    static constexpr int kStatusTab = 1;
    static constexpr int kConfigTab = 3;
    static constexpr int kMacroTab = 4;
    static constexpr int kFirmwareTab = 6;
    static constexpr int kKeyTestTab = 7;
    static constexpr int kSettingsTab = 9;

    CWebBrowserEventHandlerEx m_browserEvents;   // handed to the browsers the window creates
    CWebBrowserEx* m_pAnalysisBrowser = nullptr; // owned by the control tree
    stGlobalParam* m_pGlobalParam;
    device_replies::CConnectionQuestions m_connection;
    CPageHost m_pages;
    std::unique_ptr<DuiLib::CMenuWnd> m_pMainMenu; // the last menu opened; its window closes by itself
    CKeyHandlers m_keyHandlers;
    DuiLib::CControlUI* m_pFrameControls[std::size(kFrameControlNames)] = {};
    DuiLib::CTabLayoutUI* m_pTabLayoutMain = nullptr;
    DuiLib::CControlUI* m_pBottomBar = nullptr;

    SKIN_DECLARE_NOTIFY_MAP(CMainWnd);
};
