#include "advanced/MotionPage.h"

#include <skinkit/combo.h>
#include <skinkit/option.h>

#include <algorithm>
#include <cwchar>

#include "Log.h"
#include "WindowMessages.h"
#include "controls/GyroscopeCurveUI.h"
#include "controls/MySliderUI.h"
#include "win32/format.h"

namespace {

constexpr const char* kClass = "CAdvanceConfigMotionVirtualWnd";
constexpr const wchar_t* kStickCombo = L"comboBoxSimulationJoystick";
constexpr const wchar_t* kResponseCombo = L"comboBoxResponseMode";
constexpr const wchar_t* kAxisCombo = L"comboBox_MotionAxialSimulation";
constexpr const wchar_t* kAxisPicture = L"motion_axis_gif";
constexpr const wchar_t* kLoading = L"IsLoadingData";
constexpr const wchar_t* kTriggerKeyValue = L"iTriggerKeyValue";
constexpr const wchar_t* kResponseLabel = L"gyroscope_response_value";
constexpr const wchar_t* kDeadzoneLabel = L"gyroscope_deadzone_value";
constexpr const wchar_t* kAxisOptions[2] = {L"opt_axis_z", L"opt_axis_y"};
constexpr const wchar_t* kReversalBoxes[2] = {L"checkBox_axis_reversal_x", L"checkBox_axis_reversal_y"};
constexpr const wchar_t* kReversalTexts[2][2] = {{L"axis_reversal_x_Close_text", L"axis_reversal_x_Open_text"},
                                                 {L"axis_reversal_y_Close_text", L"axis_reversal_y_Open_text"}};

enum { kSensitivity, kRatio, kResponse, kDeadzone };
struct stSlider {
    const wchar_t* name;
    int stMotion::*field;
};
constexpr stSlider kSliders[] = {
    {L"myslider_gyroscope_sens", &stMotion::nSensitivity},
    {L"myslider_gyroscope_hvratio", &stMotion::nHVRatio},
    {L"myslider_gyroscope_response", &stMotion::nResponse},
    {L"myslider_gyroscope_deadzone", &stMotion::nDeadzone},
};

// The buttons that pick an item of a combo box.
struct stPickButton {
    const wchar_t* button;
    const wchar_t* combo;
    int item;
};
constexpr stPickButton kPickButtons[] = {
    {L"btnSimulationJoystick_Close", kStickCombo, 0},
    {L"btnSimulationJoystick_Left", kStickCombo, 1},
    {L"btnSimulationJoystick_Right", kStickCombo, 2},
    {L"btnResponseMode_AlwaysOpen", kResponseCombo, 0},
    {L"btnResponseMode_OpenClose", kResponseCombo, 1},
    {L"btnResponseMode_KeepPressing", kResponseCombo, 2},
    {L"btnMotionAxialSimulation_Z", kAxisCombo, 0},
    {L"btnMotionAxialSimulation_Y", kAxisCombo, 1},
};

// What the simulated stick shows: each layout per stick item 0, 1, 2.
struct stStickLayout {
    const wchar_t* layout;
    bool shown[3];
};
constexpr stStickLayout kStickLayouts[] = {
    {L"vlMotionResponseMode", {false, true, true}},  {L"controlMotionSeperator", {false, false, true}},
    {L"vlMotionOptions2", {false, false, true}},     {L"vlMotionAxialSimulation", {false, false, true}},
    {L"vlMotionAxialRollback", {false, true, true}},
};

std::string Trace(const char* method) {
    return std::string(kClass) + "::" + method;
}

constexpr LPARAM kDisplayOnly = -1;

} // namespace

const std::array<const wchar_t*, 21> CAdvanceConfigMotionVirtualWnd::kTriggerKeyOptions = {
    L"option_LB",    L"option_LT",   L"option_RB",     L"option_RT",     L"option_A",      L"option_B",
    L"option_X",     L"option_Y",    L"option_M1",     L"option_M2",     L"option_M3",     L"option_M4",
    L"option_Up",    L"option_Down", L"option_Left",   L"option_Right",  L"option_L3",     L"option_R3",
    L"option_Capture", L"option_Select", L"option_Start",
};

SKIN_BEGIN_NOTIFY_MAP(CAdvanceConfigMotionVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_ON_NOTIFY(L"valuechanged", OnValueChanged)
SKIN_ON_NOTIFY(L"movevaluechanged", OnValueChangedMove)
SKIN_ON_NOTIFY(L"textchanged", OnNothing)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"itemselect", OnItemSelect)
SKIN_END_NOTIFY_MAP()

void CAdvanceConfigMotionVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI&) {
    CScopeLog trace(Trace("OnWindowInitialized"));
    for (size_t code = 0; code < kTriggerKeyOptions.size(); ++code)
        SetControlAttribute(kTriggerKeyOptions[code], kTriggerKeyValue, std::to_wstring(code), true);
}

LRESULT CAdvanceConfigMotionVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    if (uMsg == WM_DeviceLastConfigReport) OnDeviceLastConfigReport(wParam, lParam);
    if (uMsg == WM_PageSwitch) OnPageSwitch();
    return 0;
}

void CAdvanceConfigMotionVirtualWnd::OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam) {
    CScopeLog trace(Trace("OnDeviceLastConfigReport"));
    stProfile profile;
    if (TakeReportedProfile(kClass, wParam, lParam, profile)) LoadProfile(&profile);
}

void CAdvanceConfigMotionVirtualWnd::OnPageSwitch() {
    if (IsControlVisible(kStickCombo)) SetControlFocus(kStickCombo);
}

// ---- helpers

void CAdvanceConfigMotionVirtualWnd::SetControlEnabled(const std::wstring& name, bool enabled) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetEnabled(enabled);
}

bool CAdvanceConfigMotionVirtualWnd::SelectedItem(const wchar_t* combo, int& item) {
    auto* box = FindPageControlAs<DuiLib::CComboUI>(combo);
    if (!box) return false;
    item = box->GetCurSel();
    return true;
}

bool CAdvanceConfigMotionVirtualWnd::IsLoadingData(const wchar_t* combo) {
    DuiLib::CControlUI* box = FindPageControl(combo);
    return box && box->GetCustomAttribute(kLoading) != nullptr;
}

void CAdvanceConfigMotionVirtualWnd::SelectWhileLoading(const wchar_t* combo, const wchar_t* loadingValue, int item) {
    auto* box = FindPageControlAs<DuiLib::CComboUI>(combo);
    if (!box) return;
    SetControlAttribute(combo, kLoading, loadingValue, true);
    box->SelectItem(item, false);
    RemoveControlCustomAttribute(combo, kLoading);
}

void CAdvanceConfigMotionVirtualWnd::ShowAxisPicture(const std::wstring& picture, int axis) {
    if (picture.empty() || !FindPageControl(picture)) return;
    SetControlAttribute(picture, L"bkimage", axis ? L"file='UI\\y1.gif'" : L"file='UI\\z1.gif'", false);
    SetControlText(picture, LanguageText(axis ? L"axisy_text" : L"axisz_text"));
}

// ---- the fill

void CAdvanceConfigMotionVirtualWnd::LoadProfile(const stProfile* profile) {
    CScopeLog trace(Trace("LoadProfile"));
    if (!profile || !m_pPaintManager) return;
    const stMotion& motion = profile->motion;
    const auto inItems = [](int value) { return value >= 0 && value <= 2; };
    LogPrintfA("%s call pcomboBoxSimulationJoystick->SelectItemNoMsg before", Trace("LoadProfile").c_str());
    if (inItems(motion.enumSensorModeThis)) SelectWhileLoading(kStickCombo, L"true", motion.enumSensorModeThis);
    LogPrintfA("%s call pcomboBoxResponseMode->SelectItemNoMsg before", Trace("LoadProfile").c_str());
    if (inItems(motion.enumResponseMode)) SelectWhileLoading(kResponseCombo, L"true", motion.enumResponseMode);

    for (const wchar_t* option : kTriggerKeyOptions)
        if (auto* box = FindPageControlAs<DuiLib::COptionUI>(option)) box->Selected(false, false);
    const int stick = motion.enumSensorModeThis;
    const bool shown = !(stick == 0 || (inItems(stick) && motion.enumResponseMode == 0));
    for (int code : motion.vecTriggerKeys) {
        if (code < 0 || code >= int(kTriggerKeyOptions.size())) continue;
        if (auto* box = FindPageControlAs<DuiLib::COptionUI>(kTriggerKeyOptions[code])) box->Selected(shown, false);
    }

    for (int s = 0; s < 4; ++s) {
        auto* slider = FindPageControlAs<CMySliderUI>(kSliders[s].name);
        if (!slider) continue;
        slider->SetSlideValue(motion.*kSliders[s].field, false);
        // Display only: the labels and the curve follow, nothing is written.
        if (s == kDeadzone) m_pPaintManager->SendNotify(slider, L"movevaluechanged", 0, 0, false);
        else m_pPaintManager->SendNotify(slider, L"valuechanged", WPARAM(-1), 0, false);
    }

    const int reversed[2] = {motion.bAxisReversal_x, motion.bAxisReversal_y};
    for (int a = 0; a < 2; ++a) {
        auto* box = FindPageControlAs<DuiLib::COptionUI>(kReversalBoxes[a]);
        if (!box) continue;
        box->Selected(reversed[a] != 0, false);
        m_pPaintManager->SendNotify(box, L"selectchanged", reversed[a] != 0 ? 1 : 0, kDisplayOnly, true);
    }

    const int axis = motion.nAxialSimulation != 0 ? 1 : 0;
    if (auto* option = FindPageControlAs<DuiLib::COptionUI>(kAxisOptions[axis])) {
        option->Selected(true, false);
        m_pPaintManager->SendNotify(option, L"selectchanged", 1, kDisplayOnly, true);
    }
    SelectWhileLoading(kAxisCombo, L"True", axis);
    RefreshControlsEnabled();
}

// ---- notifications

void CAdvanceConfigMotionVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    for (const stPickButton& pick : kPickButtons) {
        if (!SenderIs(msg, pick.button)) continue;
        // The combo box notifies only when its item changes; its item handler does the rest.
        if (auto* combo = FindPageControlAs<DuiLib::CComboUI>(pick.combo)) combo->SelectItem(pick.item, false);
        return;
    }
}

void CAdvanceConfigMotionVirtualWnd::OnValueChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnValueChanged"));
    LogNotifyAs(Trace("OnValueChanged"), msg, false);
    for (int s = 0; s < 4; ++s)
        if (SenderIs(msg, kSliders[s].name)) return OnSlider(msg, s, msg.wParam != WPARAM(-1));
}

void CAdvanceConfigMotionVirtualWnd::OnValueChangedMove(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnValueChangedMove"));
    LogNotifyAs(Trace("OnValueChangedMove"), msg, false);
    for (int s = 0; s < 4; ++s)
        if (SenderIs(msg, kSliders[s].name)) return OnSlider(msg, s, false);
}

void CAdvanceConfigMotionVirtualWnd::OnSlider(DuiLib::TNotifyUI& msg, int s, bool write) {
    auto* slider = static_cast<CMySliderUI*>(msg.pSender->GetInterface(L"MySlider"));
    if (!slider) return;
    const int value = slider->GetValue();
    const std::wstring text =
        s == kRatio ? platform::win32::FormatW(L"%.1f", value / 10.0) : platform::win32::FormatW(L"%d", value);
    const std::wstring label = slider->GetUserData().GetData();
    DuiLib::CControlUI* valueLabel = label.empty() ? nullptr : FindPageControl(label);
    if (valueLabel) SetControlText(label, text);
    if (s == kResponse || s == kDeadzone) {
        if (valueLabel) {
            const std::wstring curveName = valueLabel->GetUserData().GetData();
            auto* curve = curveName.empty() ? nullptr : FindPageControlAs<CGyroscopeCurveUI>(curveName);
            if (curve && s == kResponse) curve->SetMoveResp(value);
            if (curve && s == kDeadzone) curve->SetDeadZoneComp(value);
        }
        RefreshResponseDeadzoneLabel();
    }
    if (!write) return;
    int stMotion::*field = kSliders[s].field;
    WriteBack([&](stProfile& profile) { profile.motion.*field = value; }, false);
}

void CAdvanceConfigMotionVirtualWnd::RefreshResponseDeadzoneLabel() {
    SetControlText(L"label_gyroscope_response_deadzone_value",
                   GetControlText(kResponseLabel) + L"," + GetControlText(kDeadzoneLabel));
}

void CAdvanceConfigMotionVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnSelectChanged"));
    LogNotifyAs(Trace("OnSelectChanged"), msg, true);
    for (int a = 0; a < 2; ++a)
        if (SenderIs(msg, kReversalBoxes[a])) return OnSelectChanged_AxisReversal(msg, a);
    for (int a = 0; a < 2; ++a)
        if (SenderIs(msg, kAxisOptions[a])) return OnSelectChanged_Axis(msg, a);
    for (const wchar_t* option : kTriggerKeyOptions)
        if (SenderIs(msg, option)) return OnSelectChanged_TriggerKey(msg);
}

void CAdvanceConfigMotionVirtualWnd::OnSelectChanged_AxisReversal(DuiLib::TNotifyUI& msg, int axis) {
    const bool checked = msg.wParam != 0;
    SetControlText(kReversalBoxes[axis], LanguageText(kReversalTexts[axis][checked ? 1 : 0]));
    if (msg.lParam == kDisplayOnly) return;
    WriteBack(
        [&](stProfile& profile) { (axis ? profile.motion.bAxisReversal_y : profile.motion.bAxisReversal_x) = checked; },
        false);
}

void CAdvanceConfigMotionVirtualWnd::OnSelectChanged_Axis(DuiLib::TNotifyUI& msg, int axis) {
    if (msg.wParam == 0) return;
    ShowAxisPicture(msg.pSender->GetUserData().GetData(), axis);
    if (msg.lParam == kDisplayOnly) return;
    WriteBack([&](stProfile& profile) { profile.motion.nAxialSimulation = axis; }, true);
}

void CAdvanceConfigMotionVirtualWnd::OnSelectChanged_TriggerKey(DuiLib::TNotifyUI& msg) {
    const bool selected = msg.wParam != 0;
    const wchar_t* value = msg.pSender->GetCustomAttribute(kTriggerKeyValue);
    const int code = value ? advanced::ReadInt(value) : -1;
    WriteBack(
        [&](stProfile& profile) {
            std::vector<int>& keys = profile.motion.vecTriggerKeys;
            if (selected) keys.push_back(code);
            else keys.erase(std::remove(keys.begin(), keys.end(), code), keys.end());
        },
        true);
}

void CAdvanceConfigMotionVirtualWnd::OnItemSelect(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnItemSelect"));
    LogNotifyAs(Trace("OnItemSelect"), msg, true);
    if (SenderIs(msg, kStickCombo)) return OnItemSelect_comboBoxSimulationJoystick();
    if (SenderIs(msg, kResponseCombo)) return OnItemSelect_comboBoxResponseMode();
    if (SenderIs(msg, kAxisCombo)) return OnItemSelect_comboBox_MotionAxialSimulation();
}

void CAdvanceConfigMotionVirtualWnd::OnItemSelect_comboBoxSimulationJoystick() {
    CScopeLog trace(Trace("OnItemSelect_comboBoxSimulationJoystick"));
    RefreshControlsEnabled();
    int item = -1;
    if (!SelectedItem(kStickCombo, item)) return;
    const bool known = item >= 0 && item <= 2;
    if (known)
        for (const stStickLayout& layout : kStickLayouts) SetControlVisible(layout.layout, layout.shown[item]);
    if (IsLoadingData(kStickCombo)) return;
    for (const wchar_t* name : kReversalBoxes) {
        auto* box = FindPageControlAs<DuiLib::COptionUI>(name);
        if (!box) continue;
        // Shown cleared at once; the controller's report that follows shows what it holds.
        m_pPaintManager->SendNotify(box, L"selectchanged", 0, kDisplayOnly, false);
        box->Selected(false, false);
    }
    const int value = known ? item : 0;
    WriteBack([&](stProfile& profile) { profile.motion.enumSensorModeThis = value; }, true);
}

void CAdvanceConfigMotionVirtualWnd::OnItemSelect_comboBoxResponseMode() {
    CScopeLog trace(Trace("OnItemSelect_comboBoxResponseMode"));
    RefreshControlsEnabled();
    int item = -1;
    if (!SelectedItem(kResponseCombo, item)) return;
    const bool known = item >= 0 && item <= 2;
    if (known) SetControlVisible(L"tileLayoutMotionResponseKey", item != 0);
    if (IsLoadingData(kResponseCombo)) return;
    const int value = known ? item : 0;
    WriteBack([&](stProfile& profile) { profile.motion.enumResponseMode = value; }, true);
}

void CAdvanceConfigMotionVirtualWnd::OnItemSelect_comboBox_MotionAxialSimulation() {
    CScopeLog trace(Trace("OnItemSelect_comboBox_MotionAxialSimulation"));
    int item = -1;
    if (!SelectedItem(kAxisCombo, item)) return;
    const bool known = item == 0 || item == 1;
    if (known) ShowAxisPicture(kAxisPicture, item);
    if (IsLoadingData(kAxisCombo)) return;
    const int value = known ? item : 0;
    WriteBack([&](stProfile& profile) { profile.motion.nAxialSimulation = value; }, true);
}

void CAdvanceConfigMotionVirtualWnd::RefreshControlsEnabled() {
    int stick = -1, mode = -1;
    if (!SelectedItem(kStickCombo, stick) || !SelectedItem(kResponseCombo, mode)) return;
    if (stick < 0 || stick > 2) return;
    SetControlEnabled(kResponseCombo, stick != 0);
    if (stick == 0 || mode == 0 || mode == 1 || mode == 2) {
        const bool keys = stick != 0 && mode != 0;
        for (const wchar_t* option : kTriggerKeyOptions) SetControlEnabled(option, keys);
    }
    for (const stSlider& slider : kSliders) SetControlEnabled(slider.name, stick == 2);
    SetControlEnabled(kAxisCombo, stick == 2);
    for (const wchar_t* box : kReversalBoxes) SetControlEnabled(box, stick != 0);
}
