#include "app/MainWnd.h"

#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include <cwchar>

#include "IDevice.h"
#include "Log.h"
#include "WindowMessages.h"
#include "StaticPubFunc.h"
#include "app/AnalysisBrowser.h"
#include "app/DeviceBlocks.h"
#include "app/DeviceReplies.h"
#include "app/LanguageSwitch.h"
#include "app/MainMenu.h"
#include "app/MainWndNotify.h"
#include "app/MainWndPages.h"
#include "app/MainWndShared.h"
#include "keymap/MacromapHandler.h"
#include "app/RepairTool.h"
#include "app/SkinSwitch.h"
#include "app/WebServiceSteps.h"
#include "config/ConfigUIMgr.h"
#include "keymap/MacroUIMgr.h"
#include "controls/FirmwareUpgradeTipDlg.h"
#include "controls/XinputMonitorCenter.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "pages/DevicePages.h"
#include "pages/FirmwarePages.h"
#include "pages/KeyTestPages.h"
#include "pages/SettingPages.h"
#include "profile/ProfileAdaptor.h"

namespace {

// The classic left bar's options and the page of "tabLayoutMain" each shows.
struct stTabOption {
    const wchar_t* name;
    int index;
};
const stTabOption kTabOptions[] = {
    {L"opt_light", 2},     {L"opt_setting", 3},     {L"opt_macro", 4}, {L"opt_upgrade", 6},
    {L"opt_keystrock", 7}, {L"opt_calibration", 8}, {L"opt_debug", 9},
};

// What the start button opens: the first visible of these options, with its page.
const stTabOption kStartOptions[] = {
    {L"opt_light", 2}, {L"opt_setting", 3}, {L"opt_macro", 4}, {L"opt_debug", 9}, {L"opt_upgrade", 6},
};

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CMainWnd, DuiLib::WindowImplBase)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_END_NOTIFY_MAP()

CMainWnd::CMainWnd()
    : m_pGlobalParam(CGlobal::GetInstance()->GetGlobalParam()), m_pages(kClassicPageOrders, *this) {
    CScopeLog trace("CMainWnd::CMainWnd");
    // The adaptor writes to and reads from the controller the application record names.
    CProfileAdaptor::GetInstance()->SetGlobalParam(m_pGlobalParam);
    m_pages.Register({&m_PaintManager, this});
    main_wnd::StartWebService(*this, main_wnd::Layout::Classic);
}

CMainWnd::~CMainWnd() {
    CScopeLog trace("CMainWnd::~CMainWnd");
    main_wnd::StopWebService(*this);
    m_keyHandlers.Clear();
    m_pages.Withdraw();
    main_wnd::NoteDestroyed();
    PostQuitMessage(0);
}

void CMainWnd::InitWindow() {
    CScopeLog trace("CMainWnd::InitWindow");
    m_pages.SetHWND(m_hWnd);
    m_pages.InitWindow();
    m_pAnalysisBrowser = FindSkinControlAs<CWebBrowserEx>(m_PaintManager, L"wbAnalysis");
    SetIcon(107);
    main_wnd::SetUpLanguage(*this);
    for (size_t i = 0; i < std::size(kFrameControlNames); ++i)
        m_pFrameControls[i] = FindSkinControl(m_PaintManager, kFrameControlNames[i]);
    // The calibration page is reached from the settings, not from the left bar.
    if (DuiLib::CControlUI* calibration = m_PaintManager.FindControl(L"opt_calibration"))
        calibration->SetVisible(false);
    m_pBottomBar = m_PaintManager.FindControl(L"bottom_bar");
    m_pTabLayoutMain = FindSkinControlAs<DuiLib::CTabLayoutUI>(m_PaintManager, L"tabLayoutMain");
    m_keyHandlers.AddKeymapHandler(m_pages.FindAs<IKeymapHandler>(L"ConfigVirtualWnd"));
    m_keyHandlers.AddKeymapHandler(m_pages.FindAs<IKeymapHandler>(L"MacroVirtualWnd"));
    m_keyHandlers.SetKeyTestHandler(m_pages.FindAs<IKeyTestHandler>(L"TestKeyVirtualWnd"));
    if (CPageBase* keyTest = m_pages.Find(L"TestKeyVirtualWnd")) keyTest->InitWindow();
    main_wnd::MakeLogFolder();
}

void CMainWnd::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWnd::OnWindowInitialized");
    main_wnd::SetTitle(m_hWnd);
    m_pages.OnWindowInitialized(msg);
    main_wnd::HideRepairToolForPartnerEdition(m_PaintManager);
    main_wnd::ShowAnalysisPage(m_pAnalysisBrowser, main_wnd::Layout::Classic);
    main_wnd::QueueStartupRequests(*this, main_wnd::Layout::Classic);
    if (CXinputMonitorCenter* monitor = CXinputMonitorCenter::GetInstance()) {
        monitor->AddWindow(m_PaintManager.GetPaintWindow());
        LogPrintfA("%s %d, call pCXinputMonitorCenter->Start(), launch thread...",
                   "CMainWnd::OnWindowInitialized", __LINE__);
        monitor->StartMonitoring();
    }
}

LRESULT CMainWnd::OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (CXinputMonitorCenter* monitor = CXinputMonitorCenter::GetInstance())
        monitor->RemoveWindow(m_PaintManager.GetPaintWindow());
    return WindowImplBase::OnClose(uMsg, wParam, lParam, bHandled);
}

void CMainWnd::UpdateLanguage() {
    CScopeLog trace("CMainWnd::UpdateLanguage");
    main_wnd::SetTitle(m_hWnd);
    if (CConfigUIMgr* config = ConfigManager()) config->RefreshDeviceVersion();
    if (CMacroUIMgr* macro = MacroManager()) macro->RefreshRowTexts();
    if (CUpgradeUIMgr* upgrade = UpgradeManager()) upgrade->RefreshDeviceVersion();
}

void CMainWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType.CompareNoCase(L"setfocus") != 0 && msg.sType.CompareNoCase(L"killfocus") != 0) {
        if (msg.sType == L"selectchanged" && msg.pSender && m_pTabLayoutMain) {
            for (const stTabOption& option : kTabOptions) {
                if (msg.pSender->GetName().CompareNoCase(option.name) != 0) continue;
                m_pTabLayoutMain->SelectItem(option.index);
                auto* upgradeOption = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
                if (option.index == kFirmwareTab && upgradeOption && upgradeOption->IsSelected())
                    ShowFirmwareUpgradeTip();
                // The manager's back button returns from its page to the root entry.
                if (option.index == kFirmwareTab)
                    if (CUpgradeUIMgr* upgrade = UpgradeManager()) upgrade->GoPath(L"tabLayoutUpgrade", 0);
                if (option.index == kConfigTab)
                    if (CConfigUIMgr* config = ConfigManager()) config->GoPath(L"config_tab_switch", 0);
                if (option.index == kMacroTab)
                    if (CMacroUIMgr* macro = MacroManager()) macro->GoPath(L"macro_tab_switch", 0);
                break;
            }
        }
        RouteKeyBindingNotify(msg);
        main_wnd::ShowColorValues(m_PaintManager, msg);
    }
    WindowImplBase::Notify(msg);
}

bool CMainWnd::RouteKeyBindingNotify(DuiLib::TNotifyUI& msg) {
    using ConfigHandler = void (CConfigUIMgr::*)(DuiLib::CControlUI*, WPARAM, LPARAM);
    using MacroHandler = void (IMacromapHandler::*)(DuiLib::CControlUI*, WPARAM, LPARAM);
    static const std::pair<const wchar_t*, ConfigHandler> kKeymap[] = {
        {L"keymapchange", &CConfigUIMgr::OnKeymapChange},
        {L"keymapstart", &CConfigUIMgr::OnKeymapStart},
        {L"keymapstop", &CConfigUIMgr::OnKeymapStop},
        {L"keymapsave", &CConfigUIMgr::OnKeymapSave},
    };
    static const std::pair<const wchar_t*, MacroHandler> kMacromap[] = {
        {L"macromapchange", &IMacromapHandler::OnMacroMapChange},
        {L"macromapstart", &IMacromapHandler::OnMacroMapStart},
        {L"macromapstop", &IMacromapHandler::OnMacroMapStop},
        {L"macromapsave", &IMacromapHandler::OnMacroMapSave},
    };
    for (const auto& [type, handler] : kKeymap)
        if (msg.sType == type) {
            if (CConfigUIMgr* config = ConfigManager()) (config->*handler)(msg.pSender, msg.wParam, msg.lParam);
            return true;
        }
    for (const auto& [type, handler] : kMacromap)
        if (msg.sType == type) {
            if (auto* macro = m_pages.FindAs<IMacromapHandler>(L"MacroVirtualWnd"))
                (macro->*handler)(msg.pSender, msg.wParam, msg.lParam);
            return true;
        }
    return false;
}

void CMainWnd::ShowFirmwareUpgradeTip() {
    CScopeLog trace("CMainWnd::ShowFirmwareUpgradeTip");
    CFirmwareUpgradeTipDlg dialog;
    if (!dialog.Create(m_hWnd, L"", WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_STATICEDGE))
        return;
    dialog.CenterWindow();
    dialog.ShowModal();
}

void CMainWnd::OnClick(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWnd::OnClick");
    main_wnd::LogNotify(L"CMainWnd::OnClick", msg);
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"closebtn") == 0) {
        main_wnd::Quit(*this);
        return;
    }
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"menubtn") == 0) {
        ShowMainMenu(msg);
        return;
    }
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"btn_start_setting") == 0) {
        OnClick_btn_start_setting(msg);
        return;
    }
    if (msg.pSender && msg.pSender->GetName() == L"btnMendrelDownload") main_wnd::OpenRepairToolPage();
    if (msg.pSender && m_pBottomBar) {
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
            option && wcscmp(option->GetGroup(), L"category") == 0)
            m_pBottomBar->SetVisible(option->GetName() != L"opt_keystrock");
    }
    // A page's link may lead away while the left bar keeps its option: a click on that option brings
    // the option's page back instead of doing nothing.
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
        option && option->IsSelected() && m_pTabLayoutMain)
        for (const stTabOption& tab : kTabOptions)
            if (option->GetName().CompareNoCase(tab.name) == 0 && m_pTabLayoutMain->GetCurSel() != tab.index)
                m_pTabLayoutMain->SelectItem(tab.index);
    if (msg.pSender) {
        const DuiLib::CDuiString name = msg.pSender->GetName();
        if (name == L"btn_connect_device") OnClick_btn_connect_device();
        if (name == L"btn_add_custom_effect") main_wnd::AddCustomLightEffectRow(m_PaintManager, this);
        if (name == L"btnReset") OnClick_btnReset(msg);
    }
    WindowImplBase::OnClick(msg);
}

void CMainWnd::OnClick_btnReset(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWnd::OnClick_btnReset");
    main_wnd::ConfirmDeviceReset(m_hWnd, m_pGlobalParam->pDevice);
}

void CMainWnd::ShowMainMenu(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWnd::ShowMainMenu");
    POINT anchor{0, 0};
    GetCursorPos(&anchor);
    main_menu::ShowMainMenu(m_PaintManager, anchor, m_pMainMenu);
}

bool CMainWnd::OnMenuClicked(std::wstring name) {
    return main_menu::RunMenuAction(*this, name.c_str());
}

bool CMainWnd::OnMenuClicked_Setting() {
    return language_switch::OnMenuClicked_Setting(*this, *this);
}

bool CMainWnd::OnMenuClicked_Test() {
    return main_menu::ToggleTestMode();
}

bool CMainWnd::ChangeSkin(int nSkin, int nUIType) {
    return skin_switch::ChangeSkin(*this, nSkin, nUIType);
}

bool CMainWnd::ShowUpdateDlg() {
    return main_wnd::ShowUpdateDlg(m_hWnd);
}

void CMainWnd::OnClick_btn_start_setting(DuiLib::TNotifyUI& msg) {
    // On the start view the options are in the closed left bar: a ready controller opens it first, as
    // the connect button does.
    const DuiLib::CControlUI* leftBar = m_PaintManager.FindControl(L"left_bar");
    const DuiLib::CControlUI* connect = m_PaintManager.FindControl(L"btn_connect_device");
    if (leftBar && !leftBar->IsVisible() && connect && connect->IsEnabled()) OnClick_btn_connect_device();
    if (CConfigUIMgr* config = ConfigManager()) config->SetRootPath(L"tabLayoutMain", 1);
    if (CMacroUIMgr* macro = MacroManager()) macro->SetRootPath(L"tabLayoutMain", 1);
    if (CUpgradeUIMgr* upgrade = UpgradeManager()) upgrade->SetRootPath(L"tabLayoutMain", 1);
    for (const stTabOption& start : kStartOptions) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(m_PaintManager.FindControl(start.name));
        if (!option || !option->IsVisible()) continue;
        option->Selected(true, true);
        if (m_pTabLayoutMain) m_pTabLayoutMain->SelectItem(start.index);
        break;
    }
    if (m_pBottomBar) m_pBottomBar->SetVisible(true);
}

void CMainWnd::OnTabSelect(DuiLib::TNotifyUI& msg) {
    main_wnd::LogNotify(L"CMainWnd::OnTabSelect", msg);
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"tabLayoutMain") == 0)
        OnMainTabSelected(int(msg.wParam), int(msg.lParam));
}

void CMainWnd::OnMainTabSelected(int index, int previous) {
    // The status page is built before any controller is there: it shows the one stored by now.
    if (index == kStatusTab)
        if (auto* status = m_pages.FindAs<CDeviceStatusVirtualWnd>(L"DeviceStatusVirtualWnd"))
            status->SwitchDeviceUI();
    if (index == kConfigTab)
        if (CConfigUIMgr* config = ConfigManager()) config->SwitchDeviceUI();
    // Results of an earlier visit are not this visit's.
    if (previous == kKeyTestTab && index != kKeyTestTab)
        if (auto* keyTest = m_pages.FindAs<CTestKeysUIMgr>(L"TestKeyVirtualWnd")) keyTest->ResetUI();
    IDevice* device = m_pGlobalParam->pDevice;
    if (!device) return;
    if (index == kKeyTestTab) device->SetTestMode(1);
    if (index == kSettingsTab) {
        // Through the page's form once it is there, which tells its answers from older ones by the
        // requests it sent.
        if (auto* settings = m_pages.FindAs<CDebugSettingVirtualWnd>(L"DebugSettingVirtualWnd")) {
            settings->SwitchDeviceUI();
        } else {
            device->GetDeviceModeInfo();
            device->GetStepAccuracy();
            device->GetRateOfReturn();
            device->Get_SmartStartStop_SmartTriggerLock_Info();
        }
    }
    // Leaving the key test always ends the controller's test mode.
    if (previous == kKeyTestTab) device->SetTestMode(0);
}

DuiLib::CControlUI* CMainWnd::CreateControl(LPCTSTR pstrClass) {
    CWebBrowserEx* browser =
        main_wnd::CreateBrowserControl("CMainWnd::CreateControl", pstrClass, m_browserEvents);
    if (browser) m_pAnalysisBrowser = browser;
    return browser;
}

DuiLib::CDuiString CMainWnd::QueryToolTipText(DuiLib::CControlUI* control, LPCTSTR elementName) {
    return main_wnd::ToolTipText(control, elementName);
}

LRESULT CMainWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    main_wnd::CHandlingScope handling;
    m_pages.HandleMessage(uMsg, wParam, lParam);
    if (main_wnd::IsFrequentMessage(uMsg)) return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
    // A double click on the caption does not maximise the window.
    if (uMsg == WM_NCLBUTTONDBLCLK) return 0;
    if (uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN)
        m_keyHandlers.NotifyKeymapHandlers(uMsg, SideSpecificKey(wParam, lParam), lParam);
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CMainWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // Each report answers one request: the count of those still out stays true.
    if (uMsg == WM_DeviceLastConfigReport) CProfileAdaptor::GetInstance()->JudgeArrivingReport();
    if (IsFirstReportAfterConnection(uMsg)) {
        SetConnectButtonEnabled(true);
        ReleaseDeviceBlock(uMsg, wParam, lParam);
        bHandled = TRUE;
        return 0;
    }
    m_pages.HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    if (uMsg == WM_MENUCLICK) {
        // The configuration page's row menu gets the names this menu does not take.
        if (const wchar_t* name = main_menu::MenuRecordName(wParam))
            if (!OnMenuClicked(name)) {
                const std::wstring userData =
                    reinterpret_cast<DuiLib::MenuCmdRecord*>(wParam)->szUserData.GetData();
                CConfigUIMgr* config = ConfigManager();
                if (!(config && config->OnMenuClicked(name, userData)))
                    if (CMacroUIMgr* macro = MacroManager()) macro->OnMenuClicked(name, userData);
            }
        DuiLib::CPaintManagerUI::DeleteMenuCmd(reinterpret_cast<DuiLib::MenuCmdRecord*>(wParam));
    } else if (!main_wnd::IsFrequentMessage(uMsg)) {
        main_wnd::ActOnPrivateMessage(*this, m_keyHandlers, uMsg, wParam, lParam);
        ActOnDeviceMessage(uMsg, wParam, lParam);
    }
    ReleaseDeviceBlock(uMsg, wParam, lParam);
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

LRESULT CMainWnd::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    m_pages.MessageHandler(uMsg, wParam, lParam, bHandled);
    return WindowImplBase::MessageHandler(uMsg, wParam, lParam, bHandled);
}

LRESULT CMainWnd::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    CScopeLog trace("CMainWnd::OnDestroy");
    m_pMainMenu.reset();
    if (CXinputMonitorCenter* monitor = CXinputMonitorCenter::GetInstance()) {
        LogPrintfA("call pCXinputMonitorCenter->Stop(), terminate thread...");
        monitor->StopMonitoring(1000);
    }
    main_wnd::OnDestroy(bHandled);
    return 0;
}

LRESULT CMainWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    return main_wnd::OnSysCommand(*this, wParam, lParam, bHandled);
}

void CMainWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    ReleaseQueuedDeviceBlocks(hWnd);
    main_wnd::DeleteAfterHandling([this] { delete this; });
}
