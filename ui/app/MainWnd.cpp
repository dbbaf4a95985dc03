#include "app/MainWnd.h"

#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include <cwchar>

#include "Log.h"
#include "StaticPubFunc.h"
#include "app/ControlLookup.h"
#include "app/Global.h"
#include "app/MainWndShared.h"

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

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CMainWnd, DuiLib::WindowImplBase)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_END_NOTIFY_MAP()

CMainWnd::CMainWnd() : m_pGlobalParam(CGlobal::GetInstance()->GetGlobalParam()) {
    CScopeLog trace("CMainWnd::CMainWnd");
}

CMainWnd::~CMainWnd() {
    CScopeLog trace("CMainWnd::~CMainWnd");
    main_wnd::NoteDestroyed();
    PostQuitMessage(0);
}

void CMainWnd::InitWindow() {
    CScopeLog trace("CMainWnd::InitWindow");
    SetIcon(107);
    main_wnd::SetUpLanguage(*this);
    for (size_t i = 0; i < std::size(kFrameControlNames); ++i)
        m_pFrameControls[i] = FindSkinControl(m_PaintManager, kFrameControlNames[i]);
    // The calibration page is reached from the settings, not from the left bar.
    if (DuiLib::CControlUI* calibration = m_PaintManager.FindControl(L"opt_calibration"))
        calibration->SetVisible(false);
    m_pBottomBar = m_PaintManager.FindControl(L"bottom_bar");
    m_pTabLayoutMain = FindSkinControlAs<DuiLib::CTabLayoutUI>(m_PaintManager, L"tabLayoutMain");
    CreateDirTree(CStaticPubFunc::GetExeDirectory() + L"log\\");
}

void CMainWnd::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMainWnd::OnWindowInitialized");
    main_wnd::SetTitle(m_hWnd);
}

void CMainWnd::UpdateLanguage() {
    CScopeLog trace("CMainWnd::UpdateLanguage");
    main_wnd::SetTitle(m_hWnd);
}

void CMainWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType == L"selectchanged" && msg.pSender && m_pTabLayoutMain) {
        for (const stTabOption& option : kTabOptions) {
            if (msg.pSender->GetName().CompareNoCase(option.name) == 0) {
                m_pTabLayoutMain->SelectItem(option.index);
                break;
            }
        }
    }
    WindowImplBase::Notify(msg);
}

void CMainWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"closebtn") == 0) {
        main_wnd::Quit(*this);
        return;
    }
    if (msg.pSender && m_pBottomBar) {
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
            option && wcscmp(option->GetGroup(), L"category") == 0)
            m_pBottomBar->SetVisible(option->GetName() != L"opt_keystrock");
    }
    WindowImplBase::OnClick(msg);
}

void CMainWnd::OnTabSelect(DuiLib::TNotifyUI& msg) {
    main_wnd::LogNotify(L"CMainWnd::OnTabSelect", msg);
}

DuiLib::CDuiString CMainWnd::QueryToolTipText(DuiLib::CControlUI* control, LPCTSTR elementName) {
    return main_wnd::ToolTipText(control, elementName);
}

LRESULT CMainWnd::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    CScopeLog trace("CMainWnd::OnDestroy");
    bHandled = FALSE;
    PostQuitMessage(0);
    return 0;
}

LRESULT CMainWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    return main_wnd::OnSysCommand(m_hWnd, wParam, lParam, bHandled);
}

void CMainWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}
