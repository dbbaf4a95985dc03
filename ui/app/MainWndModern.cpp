#include "app/MainWndModern.h"
#include "controls/Toast.h"

#include <skinkit/layouts.h>

#include "IDevice.h"
#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "app/AnalysisBrowser.h"
#include "app/DeviceBlocks.h"
#include "app/DeviceReplies.h"
#include "app/LanguageSwitch.h"
#include "app/MainMenu.h"
#include "app/MainWndNotify.h"
#include "app/MainWndPages.h"
#include "app/MainWndShared.h"
#include "app/RepairTool.h"
#include "app/SkinSwitch.h"
#include "app/WebServiceSteps.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"

SKIN_BEGIN_NOTIFY_MAP(CMainWndModern, DuiLib::WindowImplBase)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"itemselect", OnItemSelect)
SKIN_ON_NOTIFY(L"mouseenter", OnMouseEnter)
SKIN_ON_NOTIFY(L"mouseleave", OnMouseLeave)
SKIN_END_NOTIFY_MAP()

CMainWndModern::CMainWndModern()
    : CPageControlLookup(m_PaintManager), m_pGlobalParam(CGlobal::GetInstance()->GetGlobalParam()),
      m_pages(kModernPageOrders, *this) {
    CScopeLog trace("CMainWndModern::CMainWndModern");
    // The adaptor writes to and reads from the controller the application record names.
    CProfileAdaptor::GetInstance()->SetGlobalParam(m_pGlobalParam);
    m_pages.Register({&m_PaintManager, this});
    main_wnd::StartWebService(*this, main_wnd::Layout::Modern);
}

CMainWndModern::~CMainWndModern() {
    CScopeLog trace("CMainWndModern::~CMainWndModern");
    main_wnd::StopWebService(*this);
    m_pages.Withdraw();
    main_wnd::NoteDestroyed();
    PostQuitMessage(0);
}

void CMainWndModern::InitWindow() {
    CScopeLog trace("CMainWndModern::InitWindow");
    m_pages.SetHWND(m_hWnd);
    m_pages.InitWindow();
    m_pAnalysisBrowser = FindSkinControlAs<CWebBrowserEx>(m_PaintManager, L"wbAnalysis");
    SetIcon(107);
    main_wnd::SetUpLanguage(*this);
    for (size_t i = 0; i < std::size(kFrameControlNames); ++i)
        m_pFrameControls[i] = FindSkinControl(m_PaintManager, kFrameControlNames[i]);
    m_pTabLayoutMain = FindSkinControlAs<DuiLib::CTabLayoutUI>(m_PaintManager, L"tabLayoutMain");
    m_pTabLayoutMainFunctions =
        FindSkinControlAs<DuiLib::CTabLayoutUI>(m_PaintManager, L"tabLayoutMainFunctions");
    main_wnd::MakeLogFolder();
}

void CMainWndModern::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWndModern::OnWindowInitialized");
    m_pages.OnWindowInitialized(msg);
    const std::wstring skinIni = CStaticPubFunc::GetExeDirectory() + L"Skin.ini";
    LogPrintfW(L"ini file: %s", skinIni.c_str());
    CIni ini(skinIni.c_str());
    DuiLib::CControlUI* themeButton = FindSkinControl(m_PaintManager, L"btnChangeThemeMode");
    if (themeButton && ini.GetInt(L"General", L"ShowChangeThemeMode", 1, 10) == 0)
        themeButton->SetVisible(false);
    SetThemeToolTip();
    main_wnd::SetTitle(m_hWnd);
    main_wnd::HideRepairToolForPartnerEdition(m_PaintManager);
    main_wnd::ShowAnalysisPage(m_pAnalysisBrowser, main_wnd::Layout::Modern);
    for (size_t i = 0; i < std::size(kFunctionOptionNames); ++i)
        m_pFunctionOptions[i] = FindSkinControl(m_PaintManager, kFunctionOptionNames[i]);
    DuiLib::CControlUI* connect = m_PaintManager.FindControl(L"btn_connect_device");
    if (connect && connect->IsVisible()) connect->SetFocus();
    m_bHotKeyRegistered = RegisterHotKey(m_PaintManager.GetPaintWindow(), kShowHideHotKey,
                                         MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, 'D');
    if (!m_bHotKeyRegistered) {
        LogPrintfA("RegisterHotKey(Ctrl+Alt+Shift+D) failed");
        CToast::ShowToast(m_PaintManager.GetPaintWindow(), L"RegisterGlobalHotkeyFailed_tips_text", L"", 0x40, 1500);
    }
    main_wnd::QueueStartupRequests(*this, main_wnd::Layout::Modern);
    m_gamepad = std::make_unique<CModernNavigation>(
        m_PaintManager, [this](LPCTSTR name) { return FindPageControl(name); },
        CModernNavigation::ProgramCurves());
    m_gamepadLink = std::make_unique<CGamepadRegistration>(m_PaintManager.GetPaintWindow(), true);
}

LRESULT CMainWndModern::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    main_wnd::CHandlingScope handling;
    m_pages.HandleMessage(uMsg, wParam, lParam);
    if (uMsg == WM_TIMER) {
        if (wParam == kBatteryPollTimer && m_pGlobalParam->pDevice)
            m_pGlobalParam->pDevice->GetDevicePowerInfo();
        // The pages' capture-end timer ticks once.
        if (wParam == kCaptureEndTimer) KillTimer(m_hWnd, kCaptureEndTimer);
        return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
    }
    if (main_wnd::IsFrequentMessage(uMsg)) return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
    CScopeLog trace("CMainWndModern::HandleMessage");
    main_wnd::LogMessage(L"CMainWndModern::HandleMessage", uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_NCLBUTTONDBLCLK:
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        m_keyHandlers.NotifyKeymapHandlers(uMsg, SideSpecificKey(wParam, lParam), lParam);
        break;
    case WM_HOTKEY:
        if (wParam == kShowHideHotKey) ToggleShown();
        break;
    default:
        break;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void CMainWndModern::ToggleShown() {
    // Process-wide: the window that was in front when the window hid itself comes back in front.
    static HWND s_hRememberedForeground = nullptr;
    const HWND foreground = GetForegroundWindow();
    bool active = false;
    for (HWND hWnd = foreground; hWnd && !active; hWnd = GetParent(hWnd))
        active = hWnd == m_hWnd;
    if (active) {
        s_hRememberedForeground = foreground;
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
        return;
    }
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    SetForegroundWindow(m_hWnd);
    if (s_hRememberedForeground && IsWindow(s_hRememberedForeground)) {
        ::ShowWindow(s_hRememberedForeground, SW_SHOWNORMAL);
        SetForegroundWindow(s_hRememberedForeground);
    }
}

LRESULT CMainWndModern::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // The pages find the record filled when they see the arrival.
    if (uMsg == WM_PLUGDEVICE) OnDeviceConnect(wParam, lParam);
    // Whether a report is the latest asked for is judged once, before any page reads it.
    if (uMsg == WM_DeviceLastConfigReport) CProfileAdaptor::GetInstance()->JudgeArrivingReport();
    if (IsFirstReportAfterConnection(uMsg)) {
        SetConnectButtonReady(true);
        ReleaseDeviceBlock(uMsg, wParam, lParam);
        bHandled = TRUE;
        return 0;
    }
    m_pages.HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    if (!main_wnd::IsFrequentMessage(uMsg)) {
        CScopeLog trace("CMainWndModern::HandleCustomMessage");
        main_wnd::LogMessage(L"CMainWndModern::HandleCustomMessage", uMsg, wParam, lParam);
        if (uMsg == WM_MENUCLICK) {
            if (const wchar_t* name = main_menu::MenuRecordName(wParam)) OnMenuClicked(name);
            DuiLib::CPaintManagerUI::DeleteMenuCmd(reinterpret_cast<DuiLib::MenuCmdRecord*>(wParam));
        } else {
            main_wnd::ActOnPrivateMessage(*this, m_keyHandlers, uMsg, wParam, lParam);
            ActOnDeviceMessage(uMsg, wParam, lParam);
        }
    }
    if (m_gamepad) RouteGamepadMessage(*m_gamepad, uMsg, wParam, lParam, bHandled);
    ReleaseDeviceBlock(uMsg, wParam, lParam);
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

void CMainWndModern::UpdateLanguage() {
    CScopeLog trace("CMainWndModern::UpdateLanguage");
    PostMessageW(m_PaintManager.GetPaintWindow(), WM_LanguageChanged, 0, 0);
    main_wnd::SetTitle(m_hWnd);
    SetThemeToolTip();
}

void CMainWndModern::SetThemeToolTip() {
    DuiLib::CControlUI* themeButton = m_PaintManager.FindControl(L"btnChangeThemeMode");
    if (!themeButton) return;
    const std::wstring skinIni = CStaticPubFunc::GetExeDirectory() + L"Skin.ini";
    const int nTheme = CIni(skinIni.c_str()).GetInt(L"General", L"ThemeMode", 0, 10);
    if (nTheme != 0 && nTheme != 1) return;
    const wchar_t* tip = nTheme == 0 ? L"ChangeSkinToDark_ttp" : L"ChangeSkinToLight_ttp";
    themeButton->SetToolTip(DuiLib::CResourceManager::GetInstance()->GetText(tip).GetData());
}

void CMainWndModern::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType.CompareNoCase(L"setfocus") != 0 && msg.sType.CompareNoCase(L"killfocus") != 0) {
        CScopeLog trace("CMainWndModern::Notify");
        if (msg.sType != L"mouseenter" && msg.sType != L"mouseleave")
            LogPrintfW(L"%s %d, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s)",
                       L"CMainWndModern::Notify", __LINE__, msg.sType.GetData(),
                       msg.pSender ? msg.pSender->GetClass() : L"",
                       msg.pSender ? msg.pSender->GetName().GetData() : L"");
        // The key-binding notifications reach the pages through their own message maps.
        main_wnd::ShowColorValues(m_PaintManager, msg);
    }
    WindowImplBase::Notify(msg);
}

void CMainWndModern::OnClick(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWndModern::OnClick");
    main_wnd::LogNotify(L"CMainWndModern::OnClick", msg);
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"closebtn") == 0) {
        main_wnd::Quit(*this);
        return;
    }
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"menubtn") == 0) {
        ShowMainMenu(msg);
        return;
    }
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"btnChangeThemeMode") == 0) {
        OnClick_btnChangeThemeMode(msg);
        return;
    }
    if (msg.pSender) {
        const DuiLib::CDuiString name = msg.pSender->GetName();
        if (name == L"btn_connect_device") OnClick_btn_connect_device();
        if (name == L"btn_add_custom_effect") main_wnd::AddCustomLightEffectRow(m_PaintManager, this);
        if (name == L"btnReset") OnClick_btnReset(msg);
        if (name == L"btnMendrelDownload") main_wnd::OpenRepairToolPage();
    }
    WindowImplBase::OnClick(msg);
}

void CMainWndModern::OnClick_btnReset(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWndModern::OnClick_btnReset");
    main_wnd::ConfirmDeviceReset(m_hWnd, m_pGlobalParam->pDevice);
}

void CMainWndModern::CollectFocusableControls(DuiLib::CControlUI* control,
                                              std::vector<DuiLib::CControlUI*>& list) {
    main_wnd::CollectFocusableControls(m_PaintManager, control, list);
}

void CMainWndModern::ShowMainMenu(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWndModern::ShowMainMenu");
    // Under the menu button.
    RECT window{0, 0, 0, 0};
    GetWindowRect(m_PaintManager.GetPaintWindow(), &window);
    const RECT button = msg.pSender ? msg.pSender->GetPos() : RECT{0, 0, 0, 0};
    main_menu::ShowMainMenu(m_PaintManager, POINT{window.left + button.left, window.top + button.bottom},
                            m_pMainMenu);
}

bool CMainWndModern::OnMenuClicked(std::wstring name) {
    return main_menu::RunMenuAction(*this, name.c_str());
}

bool CMainWndModern::OnMenuClicked_Setting() {
    return language_switch::OnMenuClicked_Setting(*this, *this);
}

bool CMainWndModern::OnMenuClicked_Test() {
    return main_menu::ToggleTestMode();
}

bool CMainWndModern::ChangeSkin(int nSkin, int nUIType) {
    return skin_switch::ChangeSkin(*this, nSkin, nUIType);
}

bool CMainWndModern::ShowUpdateDlg() {
    return main_wnd::ShowUpdateDlg(m_hWnd);
}

void CMainWndModern::OnClick_btnChangeThemeMode(DuiLib::TNotifyUI& msg) {
    skin_switch::ChangeThemeMode(*this);
}

void CMainWndModern::OnTabSelect(DuiLib::TNotifyUI& msg) {
    main_wnd::LogNotify(L"CMainWndModern::OnTabSelect", msg);
    if (!msg.pSender) return;
    const DuiLib::CDuiString name = msg.pSender->GetName();
    if (name.CompareNoCase(L"tabLayoutMain") == 0) {
        OnMainTabSelected(int(msg.wParam));
    } else if (name.CompareNoCase(L"tabLayoutMainFunctions") != 0) {
        return;
    }
    PostMessageW(m_PaintManager.GetPaintWindow(), WM_PageSwitch, 0, 0);
}

void CMainWndModern::OnMainTabSelected(int index) {
    if (index == 0) SetControlFocus(L"btn_connect_device");
    if (index <= 2) SetControlVisible(L"btnMendrelDownload", index == 0);
    if (index == 2) SetControlText(L"labelOperationTips", L"");
}

void CMainWndModern::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWndModern::OnSelectChanged");
    LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s), msg.wParam(%d)",
               L"CMainWndModern::OnSelectChanged", msg.sType.GetData(),
               msg.pSender ? msg.pSender->GetClass() : L"",
               msg.pSender ? msg.pSender->GetName().GetData() : L"", int(msg.wParam));
    if (!msg.pSender || msg.wParam == 0 || !m_pTabLayoutMainFunctions) return;
    for (int index = 0; index < static_cast<int>(std::size(kFunctionOptionNames)); ++index) {
        if (msg.pSender->GetName().CompareNoCase(kFunctionOptionNames[index]) != 0) continue;
        m_pTabLayoutMainFunctions->SelectItem(index);
        if (index == 1) CProfileAdaptor::GetInstance()->RequestReport();
        return;
    }
}

void CMainWndModern::OnItemSelect(DuiLib::TNotifyUI& msg) {}

void CMainWndModern::OnMouseEnter(DuiLib::TNotifyUI& msg) {
    if (msg.pSender && msg.pSender->GetName() == L"btnMendrelDownload")
        main_wnd::SetRepairToolButtonWidth(msg.pSender, true);
}

void CMainWndModern::OnMouseLeave(DuiLib::TNotifyUI& msg) {
    if (msg.pSender && msg.pSender->GetName() == L"btnMendrelDownload")
        main_wnd::SetRepairToolButtonWidth(msg.pSender, false);
}

DuiLib::CControlUI* CMainWndModern::CreateControl(LPCTSTR pstrClass) {
    CWebBrowserEx* browser =
        main_wnd::CreateBrowserControl("CMainWndModern::CreateControl", pstrClass, m_browserEvents);
    if (browser) m_pAnalysisBrowser = browser;
    return browser;
}

DuiLib::CDuiString CMainWndModern::QueryToolTipText(DuiLib::CControlUI* control, LPCTSTR elementName) {
    return main_wnd::ToolTipText(control, elementName);
}

LRESULT CMainWndModern::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    CScopeLog trace("CMainWndModern::OnDestroy");
    m_pMainMenu.reset();
    m_gamepadLink.reset();
    KillTimer(m_PaintManager.GetPaintWindow(), kBatteryPollTimer);
    KillTimer(m_PaintManager.GetPaintWindow(), kKeyCaptureTimer);
    if (m_bHotKeyRegistered) UnregisterHotKey(m_PaintManager.GetPaintWindow(), kShowHideHotKey);
    m_bHotKeyRegistered = false;
    main_wnd::OnDestroy(bHandled);
    return 0;
}

LRESULT CMainWndModern::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    return main_wnd::OnSysCommand(*this, wParam, lParam, bHandled);
}

void CMainWndModern::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    ReleaseQueuedDeviceBlocks(hWnd);
    main_wnd::DeleteAfterHandling([this] { delete this; });
}
