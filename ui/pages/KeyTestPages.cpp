#include "pages/KeyTestPages.h"

#include <skinkit/option.h>

#include "IDevice.h"
#include "WindowMessages.h"
#include "pages/NavigationPages.h"
#include "pages/PageSupport.h"

// ---- classic

CTestKeysUIMgr::CTestKeysUIMgr(DuiLib::CPaintManagerUI* pPaintManager) : m_pathMgr(pPaintManager) {
    m_pPaintManager = pPaintManager;
}

void CTestKeysUIMgr::InitWindow() {
    m_view.Attach(m_pPaintManager, L"keyTest_");
}

void CTestKeysUIMgr::ResetUI() {
    m_view.Reset();
}

void CTestKeysUIMgr::NotifyGamepadKey(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (auto state = ReadKeyRecord(lParam)) m_view.Show(*state);
}

void CTestKeysUIMgr::OnClick(DuiLib::TNotifyUI& msg) {
    if (pages::SenderIs(msg, L"btn_back_keystrock")) {
        ResetUI();
        pages::SelectTab(m_pPaintManager, L"tabLayoutMain", 0);
    } else if (pages::SenderIs(msg, L"btn_goto_keymap")) {
        // Through the left bar's option, so that the bar follows and the key test's option is free.
        if (auto* keymap = pages::FindAs<DuiLib::COptionUI>(m_pPaintManager, L"opt_setting"))
            keymap->Selected(true, true);
        else
            pages::SelectTab(m_pPaintManager, L"tabLayoutMain", 3);
    }
}

SKIN_BEGIN_NOTIFY_MAP(CTestKeysUIMgr, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

// ---- modern

void CMainFunctionsTestVirtualWnd::InitWindow() {
    m_pRoot = pages::Find(m_pPaintManager, L"vlMainFunctionsTest");
    m_view.Attach(m_pPaintManager, L"keyTest_");
}

void CMainFunctionsTestVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    FollowVisibility(false);
}

void CMainFunctionsTestVirtualWnd::OnWindowInit(DuiLib::TNotifyUI& msg) {
    m_pTabTester = pages::Find(m_pPaintManager, L"tabLayoutGamepadTester");
}

LRESULT CMainFunctionsTestVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                                          BOOL& bHandled) {
    switch (uMsg) {
    case WM_PLUGDEVICE:
        FollowVisibility(true);
        break;
    case WM_PageSwitch:
        FollowVisibility(false);
        break;
    case WM_GamepadKeyReport:
        if (m_bTestMode)
            if (auto state = ReadKeyReport(wParam)) m_view.Show(*state);
        break;
    default:
        break;
    }
    return 0;
}

void CMainFunctionsTestVirtualWnd::FollowVisibility(bool reconnected) {
    const bool shown = m_pRoot && m_pRoot->IsVisible();
    IDevice* device = pages::Device();
    // A controller plugged in while the page is shown starts outside test mode.
    if (shown == m_bTestMode && !(reconnected && shown)) return;
    if (!shown) m_view.Reset();
    m_bTestMode = shown;
    if (device) device->SetTestMode(shown ? 1 : 0);
}

SKIN_BEGIN_NOTIFY_MAP(CMainFunctionsTestVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnNothing)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_END_NOTIFY_MAP()
