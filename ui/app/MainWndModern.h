#pragma once
// The modern main window: the frame of the modern layout ("main.xml" of the four modern archives),
// with its start page and its tab of function pages.
#include <skinkit/layouts.h>
#include <skinkit/menu.h>
#include <skinkit/window_impl.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DeviceReplies.h"
#include "app/IMainWnd.h"
#include "app/ModernNavigation.h"
#include "core/PageControlLookup.h"
#include "app/PageHost.h"
#include "controls/GamepadRegistration.h"
#include "controls/WebBrowserEx.h"
#include "core/KeyHandlers.h"

struct stGlobalParam;
class IDevice;

class CMainWndModern : public DuiLib::WindowImplBase, public IMainWnd, public CPageControlLookup {
public:
    CMainWndModern();
    ~CMainWndModern() override;

    LPCTSTR GetWindowClassName() const override { return L"MainWndModern_Class"; }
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
    void OnClick_btnReset(DuiLib::TNotifyUI& msg);
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);
    void OnMouseEnter(DuiLib::TNotifyUI& msg);
    void OnMouseLeave(DuiLib::TNotifyUI& msg);

    // The main menu ("menubtn") and what its items do.
    void ShowMainMenu(DuiLib::TNotifyUI& msg);
    bool OnMenuClicked(std::wstring name);
    bool OnMenuClicked_Setting();
    bool OnMenuClicked_Test();
    bool ChangeSkin(int nSkin, int nUIType);
    bool ShowUpdateDlg();
    void OnClick_btnChangeThemeMode(DuiLib::TNotifyUI& msg);

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    void NotifyKeymapHandlers(UINT uMsg, WPARAM key, LPARAM lParam) {
        m_keyHandlers.NotifyKeymapHandlers(uMsg, key, lParam);
    }
    void NotifyKeyTestHandler(UINT uMsg, WPARAM wParam, LPARAM lParam) {
        m_keyHandlers.NotifyKeyTestHandler(uMsg, wParam, lParam);
    }
    // The hosted page registered under the name, or null.
    CPageBase* FindPage(const wchar_t* name) const { return m_pages.Find(name); }
    using CPageControlLookup::FindControl;

    // The controller's arrival and removal, and the connect view.
    void OnDeviceConnect(WPARAM wParam, LPARAM lParam);
    void OnDeviceDisconnect();
    void ResetUI();
    void OnGoToConnectDeviceUI();
    void OnClick_btn_connect_device();
    // The connected device's pictures, names and version.
    void SwitchDeviceUI();
    // The controls of a subtree the controller's D-pad can move the focus to, depth first.
    void CollectFocusableControls(DuiLib::CControlUI* control, std::vector<DuiLib::CControlUI*>& list);

    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

protected:
    void OnFinalMessage(HWND hWnd) override;

    // The frame's controls the window keeps, in this order.
    static constexpr const wchar_t* kFrameControlNames[] = {
        L"btn_connect_device", L"btn_start_setting",      L"menubtn",         L"corp_name", L"bottom_bar",
        L"tabLayoutMain",      L"tabLayoutMainFunctions", L"comboDeviceList",
    };
    static constexpr UINT_PTR kBatteryPollTimer = 40000;
    static constexpr UINT_PTR kKeyCaptureTimer = 40001;
    static constexpr UINT_PTR kCaptureEndTimer = 40002;
    static constexpr int kShowHideHotKey = 1;

    // The function options, in the order of the pages of "tabLayoutMainFunctions" they show.
    static constexpr const wchar_t* kFunctionOptionNames[] = {
        L"optionMainFunctionTest",  L"optionMainFunctionConfig",   L"optionMainFunctionLight",
        L"optionMainFunctionMacro", L"optionMainFunctionFirmware", L"optionMainFunctionSetting",
    };

private:
    // Enabled with the text "connect_device_text", or disabled with "Device_is_not_connected_text".
    void SetConnectButtonReady(bool ready);
    // The recorded device has only the firmware page (and the key test).
    bool IsUpgradeOnlyDevice() const;
    // The first profile report after a connection only makes the connect button ready.
    bool IsFirstReportAfterConnection(UINT uMsg);
    void ActOnDeviceMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam);
    void OnGetDeviceUUIDResponse(WPARAM wParam);
    void OnGetProfileSizeResponse(WPARAM wParam);
    void OnGetWirelessFlagResponse(WPARAM wParam);
    void OnGetKVZRVersionResponse(WPARAM wParam);
    void OnMainTabSelected(int index);
    void OnPageSwitch();
    void AddDeviceListEntry(const wchar_t* name);
    void ShowKeyGroups();
    void ShowConnectionMode(bool wireless);
    void ShowBatteryLevel(int percent);
    // A control the layout must hold: a missing one is noted for the skin checks.
    void SetRequiredText(const wchar_t* name, const wchar_t* text);
    void SetDeviceNameText(DuiLib::CControlUI* label, const wchar_t* name);

    // Ctrl+Alt+Shift+D shows the window, or minimises it when it is active.
    void ToggleShown();
    // The theme button's tooltip names the theme it switches to, in the current language.
    void SetThemeToolTip();

    CWebBrowserEventHandlerEx m_browserEvents;   // handed to the browsers the window creates
    CWebBrowserEx* m_pAnalysisBrowser = nullptr; // owned by the control tree
    stGlobalParam* m_pGlobalParam;
    device_replies::CConnectionQuestions m_connection;
    CPageHost m_pages;
    std::unique_ptr<DuiLib::CMenuWnd> m_pMainMenu; // the last menu opened; its window closes by itself
    CKeyHandlers m_keyHandlers; // nothing registers here: the pages capture keys themselves
    bool m_bHotKeyRegistered = false;
    // Controller input: the navigation, and the window's place with the input monitor from its
    // initialisation to its close.
    std::unique_ptr<CModernNavigation> m_gamepad;
    std::unique_ptr<CGamepadRegistration> m_gamepadLink;
    DuiLib::CControlUI* m_pFrameControls[std::size(kFrameControlNames)] = {};
    DuiLib::CControlUI* m_pFunctionOptions[std::size(kFunctionOptionNames)] = {};
    DuiLib::CTabLayoutUI* m_pTabLayoutMain = nullptr;
    DuiLib::CTabLayoutUI* m_pTabLayoutMainFunctions = nullptr;

    SKIN_DECLARE_NOTIFY_MAP(CMainWndModern);
};
