#pragma once
// The motion page: whether the motion sensor drives a stick and which, the response mode with the
// controller keys that switch the motion on, sensitivity, horizontal-to-vertical ratio, response and
// dead zone with their curve, the simulated axis and the reversal of each axis. The page keeps no
// state: what it shows lives in its controls and in the controller's last report.
#include <skinkit/notify_pump.h>

#include <array>
#include <string>

#include "advanced/AdvancedPage.h"

class CAdvanceConfigMotionVirtualWnd : public CAdvancedPage {
public:
    // The trigger-key options by key code (the index).
    static const std::array<const wchar_t*, 21> kTriggerKeyOptions;

    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    // Shows a profile; nothing for null. Writes nothing: every notification it causes is display-only.
    void LoadProfile(const stProfile* profile);

    SKIN_DECLARE_NOTIFY_MAP(CAdvanceConfigMotionVirtualWnd);
    void OnNothing(DuiLib::TNotifyUI&) {}
    void OnWindowInit(DuiLib::TNotifyUI& msg) { OnWindowInitialized(msg); }
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnValueChanged(DuiLib::TNotifyUI& msg);
    void OnValueChangedMove(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);

private:
    void OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam);
    void OnPageSwitch();

    // A slider moved; `write` when the user let it go.
    void OnSlider(DuiLib::TNotifyUI& msg, int slider, bool write);
    void RefreshResponseDeadzoneLabel();
    void RefreshControlsEnabled();
    void OnSelectChanged_AxisReversal(DuiLib::TNotifyUI& msg, int axis);
    void OnSelectChanged_Axis(DuiLib::TNotifyUI& msg, int axis);
    void OnSelectChanged_TriggerKey(DuiLib::TNotifyUI& msg);
    void OnItemSelect_comboBoxSimulationJoystick();
    void OnItemSelect_comboBoxResponseMode();
    void OnItemSelect_comboBox_MotionAxialSimulation();
    // The selected item of a combo box; false when it is missing.
    bool SelectedItem(const wchar_t* combo, int& item);
    bool IsLoadingData(const wchar_t* combo);
    // Selects a combo box's item as a fill: its handler runs when the item changes, and writes nothing.
    void SelectWhileLoading(const wchar_t* combo, const wchar_t* loadingValue, int item);
    void SetControlEnabled(const std::wstring& name, bool enabled);
    void ShowAxisPicture(const std::wstring& picture, int axis);
};
