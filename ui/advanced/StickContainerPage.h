#pragma once
// The page behind a stick's curve tab (its Default, Curve1 and Curve2 pages): a change of the shown
// curve page announces the page switch and asks the controller for its profile, so that the page now
// shown is filled from what the controller holds. It shows no profile value of its own.
#include <skinkit/notify_pump.h>

#include <string>

#include "advanced/AdvancedPage.h"

class CStickContainerPage : public CAdvancedPage {
public:
    // side: 0 left, 1 right.
    explicit CStickContainerPage(int side);

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override { return 1; }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // Nothing to show: the curve pages show the slots.
    void FillControls(const stProfile* profile) {}
    const std::wstring& TabName() const { return m_tabName; }

    SKIN_DECLARE_NOTIFY_MAP(CStickContainerPage);

protected:
    void OnNothing(DuiLib::TNotifyUI&) {}
    void OnTabSelect(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnSetFocus(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);

private:

    const std::string m_className;
    const std::wstring m_tabName;
};

class CAdvanceConfigJoystickLeftVirtualWnd : public CStickContainerPage {
public:
    CAdvanceConfigJoystickLeftVirtualWnd() : CStickContainerPage(0) {}
};
class CAdvanceConfigJoystickRightVirtualWnd : public CStickContainerPage {
public:
    CAdvanceConfigJoystickRightVirtualWnd() : CStickContainerPage(1) {}
};
