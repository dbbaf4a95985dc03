#pragma once
// The stick settings page of the advanced editor: which stick is shown and which of its curve slots,
// the five options of the chosen stick, the controller keys that switch each stick to its Curve1 and
// Curve2 slots, and the rows of the advanced editor that the connected model has.
//
// Nothing found is kept: the skin holds the stick area once per protocol with the same names, so
// every control is looked up again, in the group of the protocol connected at that moment.
#include <skinkit/notify_pump.h>

#include <string>

#include "advanced/AdvancedPage.h"

class CAdvanceConfigJoystickVirtualWnd : public CAdvancedPage {
public:
    // The curve slots a switch key is set for, with the names the skin gives their buttons.
    struct stCurveKeyButton {
        const wchar_t* name;
        int side, slot;
    };
    static const stCurveKeyButton kCurveKeyButtons[4];

    void InitWindow() override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override { return 1; }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    // Shows the options of the chosen stick and the four switch keys; writes nothing.
    void FillControls(const stProfile* profile);
    // Shows, hides and sizes the rows of the advanced editor for the connected model, image size and
    // protocol.
    void SwitchDeviceUI();
    // The left stick, unless the right one is chosen.
    bool LeftStickChosen();

    // ---- controls by name; each does nothing (or gives the empty text) when the control is missing
    void SetControlBkColor(const std::wstring& name, DWORD colour);
    void SetControlEnabled(const std::wstring& name, bool enabled);
    // Fixed and least height `height`, highest twice that.
    void SetControlHeight(const std::wstring& name, int height);
    void SetControlUserData(const std::wstring& name, const std::wstring& text);
    std::wstring GetControlUserData(const std::wstring& name);

    SKIN_DECLARE_NOTIFY_MAP(CAdvanceConfigJoystickVirtualWnd);

protected:
    void OnNothing(DuiLib::TNotifyUI&) {}
    void OnWindowInit(DuiLib::TNotifyUI& msg) { OnWindowInitialized(msg); }
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnSetFocus(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);

private:
    // The left stick chosen, its combo box enabled, each combo box on a slot.
    void StartWithLeftStick();
    void ChooseStick(int side);
    void ShowCurve(int side);
    void EnableCurveChoice(int shownStick);
    // A stick option's box changed: its caption follows, and unless the change is a fill's refresh
    // the chosen stick's field is written.
    void ApplyOption(int option, const DuiLib::TNotifyUI& msg);
    // Opens the curve key picker for the button and stores the key it returns.
    void PickCurveKey(const stCurveKeyButton& button, const DuiLib::TNotifyUI& msg);
    // The key's caption in the user's language on the button, its picker name in the user data.
    void ShowCurveKey(const wchar_t* button, int number);

    int m_nStartedProtocol = 0; // the protocol whose stick area was last put on the left stick
};
