#include "pages/SettingPages.h"

#include <skinkit/option.h>

#include "WindowMessages.h"
#include "pages/PageSupport.h"

namespace {

// The modern page's tabs: the settings, then stick and motion calibration.
constexpr const wchar_t* kSettingTabs[] = {L"optionDeviceSetting", L"optionRockerCalibration",
                                           L"optionGyroscopeCalibration"};

} // namespace

// ---- classic

SKIN_BEGIN_NOTIFY_MAP(CDebugSettingVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_END_NOTIFY_MAP()

void CDebugSettingVirtualWnd::SetPaintManager(DuiLib::CPaintManagerUI* pm, HWND hWnd) {
    CPageBase::SetPaintManager(pm, hWnd);
    m_form.Attach(pm);
}

void CDebugSettingVirtualWnd::InitWindow() {
    pages::Find(m_pPaintManager, L"vlDebugSetting");
}

void CDebugSettingVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    SwitchDeviceUI();
}

void CDebugSettingVirtualWnd::OnWindowInit(DuiLib::TNotifyUI& msg) {}

void CDebugSettingVirtualWnd::SwitchDeviceUI() {
    m_form.RequestAll();
}

LRESULT CDebugSettingVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                                     BOOL& bHandled) {
    if (uMsg == WM_PLUGDEVICE) SwitchDeviceUI();
    m_form.OnReply(uMsg, wParam);
    return 0;
}

void CDebugSettingVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    m_form.OnClick(msg);
}
void CDebugSettingVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    m_form.OnSelectChanged(msg);
}

// ---- modern

SKIN_BEGIN_NOTIFY_MAP(CMainFunctionsSettingVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"itemselect", OnNothing)
SKIN_ON_NOTIFY(L"dropdown", OnNothing)
SKIN_END_NOTIFY_MAP()

void CMainFunctionsSettingVirtualWnd::SetPaintManager(DuiLib::CPaintManagerUI* pm, HWND hWnd) {
    CPageBase::SetPaintManager(pm, hWnd);
    m_form.Attach(pm);
}

void CMainFunctionsSettingVirtualWnd::InitWindow() {
    m_pRoot = pages::Find(m_pPaintManager, L"vlMainFunctionsSetting");
}

void CMainFunctionsSettingVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    // The settings tab first; each tab option moves the focus down to the page below it.
    if (auto* first = pages::FindAs<DuiLib::COptionUI>(m_pPaintManager, kSettingTabs[0]))
        first->Selected(true, false);
    const wchar_t* below[] = {L"optionDeviceMode_0", L"btnStartRockerCalibration",
                              L"btnStartGyroscopeCalibration"};
    for (int i = 0; i < int(std::size(kSettingTabs)); ++i)
        pages::SetCustom(pages::Find(m_pPaintManager, kSettingTabs[i]), L"strNextFocusControlName_Down",
                         below[i]);
}

void CMainFunctionsSettingVirtualWnd::OnWindowInit(DuiLib::TNotifyUI& msg) {}

bool CMainFunctionsSettingVirtualWnd::IsShown() const {
    return m_pRoot && m_pRoot->IsVisible();
}

LRESULT CMainFunctionsSettingVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                                             BOOL& bHandled) {
    switch (uMsg) {
    case WM_PLUGDEVICE:
        if (IsShown()) m_form.RequestAll();
        break;
    case WM_PageSwitch: {
        // The values are read again each time the page comes into view.
        const bool shown = IsShown();
        if (shown && !m_bWasShown) m_form.RequestAll();
        m_bWasShown = shown;
        break;
    }
    default:
        m_form.OnReply(uMsg, wParam);
    }
    return 0;
}

void CMainFunctionsSettingVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    m_form.OnClick(msg);
}

void CMainFunctionsSettingVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    for (int i = 0; i < int(std::size(kSettingTabs)); ++i)
        if (pages::SenderIs(msg, kSettingTabs[i])) {
            pages::SelectTab(m_pPaintManager, L"tabLayoutSetting", i);
            return;
        }
    m_form.OnSelectChanged(msg);
}
