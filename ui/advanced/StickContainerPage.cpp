#include "advanced/StickContainerPage.h"

#include <cwchar>

#include "Log.h"
#include "WindowMessages.h"
#include "win32/text.h"

namespace {

constexpr const char* kClassNames[2] = {"CAdvanceConfigJoystickLeftVirtualWnd", "CAdvanceConfigJoystickRightVirtualWnd"};
constexpr const wchar_t* kTabNames[2] = {L"tabLayoutAdvanceConfigJoystickLeft", L"tabLayoutAdvanceConfigJoystickRight"};

} // namespace

CStickContainerPage::CStickContainerPage(int side) : m_className(kClassNames[side]), m_tabName(kTabNames[side]) {}

SKIN_BEGIN_NOTIFY_MAP(CStickContainerPage, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnNothing)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"setfocus", OnSetFocus)
SKIN_ON_NOTIFY(L"itemselect", OnItemSelect)
SKIN_END_NOTIFY_MAP()

LRESULT CStickContainerPage::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    if (uMsg != WM_DeviceLastConfigReport) return 0;
    CScopeLog trace(m_className + "::OnDeviceLastConfigReport");
    stProfile profile;
    if (LoadReportedProfile(wParam, lParam, m_className, profile)) FillControls(&profile);
    return 0;
}

void CStickContainerPage::OnTabSelect(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender || wcscasecmp(msg.pSender->GetName().GetData(), m_tabName.c_str()) != 0) return;
    if (m_pPaintManager) PostMessageW(m_pPaintManager->GetPaintWindow(), WM_PageSwitch, 0, 0);
    AskForReport();
}


void CStickContainerPage::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(m_className + "::OnSelectChanged");
    LogNotification(m_className + "::OnSelectChanged", msg);
}

void CStickContainerPage::OnSetFocus(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(m_className + "::OnSetFocus");
    LogNotification(m_className + "::OnSetFocus", msg);
}

void CStickContainerPage::OnItemSelect(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(m_className + "::OnItemSelect");
    LogNotification(m_className + "::OnItemSelect", msg);
}
