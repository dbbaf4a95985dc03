#include "advanced/ShakePage.h"

namespace {

std::array<CThumbPairPage::stPair, 2> GripPairs() {
    std::array<CThumbPairPage::stPair, 2> pairs;
    const wchar_t* grips[2] = {L"LeftGrip", L"RightGrip"};
    for (int g = 0; g < 2; ++g) {
        const std::wstring grip = grips[g];
        pairs[g].slider = L"bidslider_motor_shake_strength_adjust_" + grip;
        pairs[g].label = L"labelShakeValue_" + grip;
        pairs[g].picture = L"triggerDeadzone_ShakeValue_" + grip;
        for (int b = 0; b < 2; ++b) {
            const std::wstring suffix = grip + (b ? L"_Max" : L"_Min");
            pairs[g].edit[b] = L"editShakeValue_" + suffix;
            pairs[g].save[b] = L"btnSave_ShakeValue_" + suffix;
        }
    }
    return pairs;
}

} // namespace

CAdvanceConfigShakeVirtualWnd::CAdvanceConfigShakeVirtualWnd()
    : CThumbPairPage("CAdvanceConfigShakeVirtualWnd", GripPairs(), 255) {}

void CAdvanceConfigShakeVirtualWnd::ReadPair(const stProfile& profile, int pair, int& low, int& high) const {
    low = pair ? profile.motion.nMotorMinRight : profile.motion.nMotorMinLeft;
    high = pair ? profile.motion.nMotorMaxRight : profile.motion.nMotorMaxLeft;
}

void CAdvanceConfigShakeVirtualWnd::StorePair(stProfile& profile, int pair, int low, int high) const {
    (pair ? profile.motion.nMotorMinRight : profile.motion.nMotorMinLeft) = low;
    (pair ? profile.motion.nMotorMaxRight : profile.motion.nMotorMaxLeft) = high;
}

void CAdvanceConfigShakeVirtualWnd::OnPageSwitch() {
    // The indicator is visible only while this page is the one shown.
    if (IsControlVisible(L"labelShakeValue_LeftGrip_Min")) SetControlFocus(L"editShakeValue_LeftGrip_Min");
}
