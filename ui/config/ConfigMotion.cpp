// The editor's motion section: the four gyroscope sliders and the curve that follows response and dead
// zone, the simulated stick (off, left, right, right with trigger keys) and its 21 trigger keys, the
// simulated axis with its picture, and the axis reversals of the motion sensor and of both sticks.
//
// The simulated stick is one choice of four here. The 240-byte forms keep it as it stands; the 280- and
// 484-byte forms keep the stick and the response mode apart (and the raw mode byte besides), so the
// choice is read from and written to those two fields on their protocols.
#include <skinkit/gif_anim.h>
#include <skinkit/option.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "Log.h"
#include "config/ConfigUIMgr.h"
#include "controls/GyroscopeCurveUI.h"
#include "controls/MySliderUI.h"
#include "core/Global.h"

namespace {

enum class Curve { None, Response, DeadZone };

struct stGyroSlider {
    const wchar_t* name;
    int stMotion::*field;
    bool tenths; // shown divided by ten
    Curve curve;
};
const stGyroSlider kGyroSliders[] = {
    {L"myslider_gyroscope_sens", &stMotion::nSensitivity, false, Curve::None},
    {L"myslider_gyroscope_hvratio", &stMotion::nHVRatio, true, Curve::None},
    {L"myslider_gyroscope_response", &stMotion::nResponse, false, Curve::Response},
    {L"myslider_gyroscope_deadzone", &stMotion::nDeadzone, false, Curve::DeadZone},
};

const wchar_t* const kSimulation[4] = {L"option_joystick_sim_close", L"option_joystick_sim_left",
                                       L"option_joystick_sim_right", L"option_joystick_sim_responsive_right"};
constexpr int kKeysMode = 3;

// The trigger-key options by trigger-key code.
const wchar_t* const kTriggerKeys[] = {
    L"option_LB", L"option_LT",   L"option_RB",    L"option_RT",      L"option_A",      L"option_B",
    L"option_X",  L"option_Y",    L"option_M1",    L"option_M2",      L"option_M3",     L"option_M4",
    L"option_Up", L"option_Down", L"option_Left",  L"option_Right",   L"option_L3",     L"option_R3",
    L"option_Capture", L"option_Select", L"option_Start"};
constexpr int kTriggerKeyCount = int(std::size(kTriggerKeys));

struct stReversal {
    const wchar_t* name;
    int stick; // -1: the motion sensor
    bool y;
};
const stReversal kReversals[] = {
    {L"option_axis_reversal_x", -1, false},
    {L"option_axis_reversal_y", -1, true},
    {L"opt_left_joystick_axis_reversal_x", 0, false},
    {L"opt_left_joystick_axis_reversal_y", 0, true},
    {L"opt_right_joystick_axis_reversal_x", 1, false},
    {L"opt_right_joystick_axis_reversal_y", 1, true},
};

constexpr const wchar_t* kAxisZ = L"opt_axis_z";
constexpr const wchar_t* kAxisY = L"opt_axis_y";

bool Named(const DuiLib::TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender && msg.pSender->GetName().CompareNoCase(name) == 0;
}

template <class T> T* As(DuiLib::CControlUI* control, const wchar_t* iface) {
    return control ? static_cast<T*>(control->GetInterface(iface)) : nullptr;
}

bool LargeForm() {
    const int code = CGlobal::GetInstance()->GetProtocolCode();
    return code == 0x36 || code == 0x37;
}

template <class Profile> auto& ReversalOf(Profile& profile, const stReversal& reversal) {
    if (reversal.stick < 0) return reversal.y ? profile.motion.bAxisReversal_y : profile.motion.bAxisReversal_x;
    auto& stick = profile.joystick[reversal.stick];
    return reversal.y ? stick.bAxisReversal_y : stick.bAxisReversal_x;
}

} // namespace

int CConfigUIMgr::SimulationModeOf(const stMotion& motion) {
    if (!LargeForm()) return motion.nSensorMode;
    switch (motion.enumSensorModeThis) {
    case 0:
    case 1:
        return motion.enumSensorModeThis;
    case 2:
        return motion.enumResponseMode == 0 ? 2 : kKeysMode;
    default:
        return -1;
    }
}

void CConfigUIMgr::SetSimulationMode(stMotion& motion, int mode) {
    if (!LargeForm()) {
        motion.nSensorMode = mode;
        return;
    }
    if (mode == 0) {
        motion.enumSensorModeThis = 0; // the response mode means nothing while the motion is off
    } else if (mode == kKeysMode) {
        motion.enumSensorModeThis = 2;
        // A trigger key switches the motion on while held, unless it already toggles it.
        if (motion.enumResponseMode != 1 && motion.enumResponseMode != 2) motion.enumResponseMode = 2;
    } else {
        motion.enumSensorModeThis = mode;
        motion.enumResponseMode = 0;
    }
    // The profile read back from the image holds the whole mode byte too.
    motion.nSensorMode = (motion.enumResponseMode << 4 | motion.enumSensorModeThis) & 0xFF;
}

void CConfigUIMgr::ShowAxis(DuiLib::CControlUI* picture, bool yAxis) {
    if (!picture) return;
    if (auto* gif = dynamic_cast<DuiLib::CGifAnimUI*>(picture))
        gif->SetBkImage(yAxis ? L"file='UI\\y.gif'" : L"file='UI\\z.gif'");
    else
        picture->SetBkImage(yAxis ? L"file='UI\\y.gif'" : L"file='UI\\z.gif'");
    picture->SetText(yAxis ? L"axisy_text" : L"axisz_text");
}

void CConfigUIMgr::TickTriggerKeys(const std::vector<int>& codes, bool ticked) {
    for (int code : codes) {
        if (code < 0 || code >= kTriggerKeyCount) continue;
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(kTriggerKeys[code])))
            option->Selected(ticked, false);
    }
}

bool CConfigUIMgr::MotionValueChanged(DuiLib::TNotifyUI& msg, bool released) {
    const stGyroSlider* entry = nullptr;
    for (const stGyroSlider& slider : kGyroSliders)
        if (Named(msg, slider.name)) entry = &slider;
    if (!entry) return false;
    auto* slider = As<CMySliderUI>(msg.pSender, L"MySlider");
    if (!slider) return true;
    const int value = slider->GetValue();
    if (DuiLib::CControlUI* label = FindConfigControl(slider->GetUserData().GetData())) {
        wchar_t text[32];
        if (entry->tenths)
            swprintf_s(text, L"%.1f", value / 10.0);
        else
            swprintf_s(text, L"%d", value);
        label->SetText(text);
        if (entry->curve != Curve::None)
            if (auto* curve = As<CGyroscopeCurveUI>(FindConfigControl(label->GetUserData().GetData()),
                                                    L"GyroscopeCurve")) {
                if (entry->curve == Curve::Response)
                    curve->SetMoveResp(value);
                else
                    curve->SetDeadZoneComp(value);
            }
    }
    // A drag stores whatever wParam holds; a release marked -1 only refreshes the label and the curve.
    if (released && msg.wParam == WPARAM(-1)) return true;
    stProfile* profile = EditedProfile();
    if (!profile) return true;
    profile->motion.*entry->field = value;
    if (released) ApplyEdited(false);
    return true;
}

bool CConfigUIMgr::MotionSelectChanged(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return false;
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    const bool selected = option ? option->IsSelected() : msg.wParam != 0;

    // The axis options set the axis each notification names, whether it selects or deselects.
    if (Named(msg, kAxisZ) || Named(msg, kAxisY)) {
        DuiLib::CControlUI* picture = FindConfigControl(msg.pSender->GetUserData().GetData());
        if (!picture) return true;
        const bool yAxis = !Named(msg, kAxisZ);
        ShowAxis(picture, yAxis);
        if (stProfile* profile = EditedProfile()) {
            profile->motion.nAxialSimulation = yAxis ? 1 : 0;
            ApplyEdited(false);
        }
        return true;
    }

    for (const stReversal& reversal : kReversals) {
        if (!Named(msg, reversal.name)) continue;
        if (reversal.stick < 0) {
            CScopeLog trace(reversal.y ? "CConfigUIMgr::OnSelectChanged_option_axis_reversal_y"
                                       : "CConfigUIMgr::OnSelectChanged_option_axis_reversal_x");
            // wParam is the new state; lParam -1 updates the profile without sending it.
            if (stProfile* profile = EditedProfile()) {
                ReversalOf(*profile, reversal) = msg.wParam != 0 ? 1 : 0;
                if (msg.lParam != LPARAM(-1)) ApplyEdited(false);
            }
        } else if (stProfile* profile = EditedProfile()) {
            ReversalOf(*profile, reversal) = selected ? 1 : 0;
            ApplyEdited(false);
        }
        return true;
    }

    for (int mode = 0; mode < 4; ++mode) {
        if (!Named(msg, kSimulation[mode])) continue;
        stProfile* profile = EditedProfile();
        if (!profile) return true;
        if (mode == kKeysMode) {
            if (selected) {
                SetSimulationMode(profile->motion, mode);
                TickTriggerKeys(profile->motion.vecTriggerKeys, true);
                ApplyEdited(false);
            } else {
                // The keys stay listed for the next time the mode is chosen.
                TickTriggerKeys(profile->motion.vecTriggerKeys, false);
            }
        } else if (selected) {
            SetSimulationMode(profile->motion, mode);
            ApplyEdited(false);
        }
        return true;
    }

    for (const wchar_t* name : kTriggerKeys) {
        if (!Named(msg, name)) continue;
        stProfile* profile = EditedProfile();
        if (!option || !profile) return true;
        // The code is the option's tag, which every fill sets.
        const int code = option->GetTag();
        std::vector<int>& keys = profile->motion.vecTriggerKeys;
        if (auto found = std::find(keys.begin(), keys.end(), code); found != keys.end()) keys.erase(found);
        if (selected) {
            keys.push_back(code);
            // Ticking a key chooses the trigger-key mode, which ticks every listed key and sends.
            if (auto* keysMode = dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(kSimulation[kKeysMode])))
                keysMode->Selected(true, true);
        }
        ApplyEdited(false);
        return true;
    }
    return false;
}

void CConfigUIMgr::LoadMotionSection(const stProfile& profile) {
    const stMotion& motion = profile.motion;
    for (const stGyroSlider& entry : kGyroSliders) {
        DuiLib::CControlUI* control = FindConfigControl(entry.name);
        auto* slider = As<CMySliderUI>(control, L"MySlider");
        if (!slider) continue;
        slider->SetSlideValue(motion.*entry.field, false);
        if (entry.curve == Curve::DeadZone)
            m_pPaintManager->SendNotify(control, L"movevaluechanged", 0, 0);
        else
            m_pPaintManager->SendNotify(control, L"valuechanged", WPARAM(-1), 0);
    }

    const int mode = SimulationModeOf(motion);
    for (int m = 0; m < 4; ++m)
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(kSimulation[m])))
            option->Selected(m == mode, false);
    for (int code = 0; code < kTriggerKeyCount; ++code)
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(kTriggerKeys[code]))) {
            option->SetTag(code);
            option->Selected(false, false);
        }
    if (mode == kKeysMode) TickTriggerKeys(motion.vecTriggerKeys, true);

    // The axis picture shows the profile's axis from the start.
    const bool yAxis = motion.nAxialSimulation != 0;
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(yAxis ? kAxisY : kAxisZ))) {
        option->Selected(true, false);
        ShowAxis(FindConfigControl(option->GetUserData().GetData()), yAxis);
    }

    for (const stReversal& reversal : kReversals)
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(reversal.name)))
            option->Selected(ReversalOf(profile, reversal) != 0, false);
}
