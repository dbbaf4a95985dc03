#include "advanced/TriggerPage.h"

#include <skinkit/option.h>

#include "Log.h"

namespace {

constexpr const wchar_t* kRestoreButton = L"btnRestoreToDefault_Trigger";
constexpr const wchar_t* kModeBoxes[2] = {L"checkBoxLeftTrigger", L"checkBoxRightTrigger"};

std::array<CThumbPairPage::stPair, 2> TriggerPairs() {
    std::array<CThumbPairPage::stPair, 2> pairs;
    const wchar_t* sides[2] = {L"Left", L"Right"};
    const wchar_t* sliders[2] = {L"bidslider_trigger_left", L"bidslider_trigger_right"};
    for (int t = 0; t < 2; ++t) {
        const std::wstring side = sides[t];
        pairs[t].slider = sliders[t];
        pairs[t].label = L"labelDeadzoneValue_" + side + L"Trigger";
        pairs[t].picture = L"triggerDeadzone_DeadzoneValue_" + side + L"Trigger";
        for (int b = 0; b < 2; ++b) {
            const std::wstring suffix = side + L"Trigger" + (b ? L"_Max" : L"_Min");
            pairs[t].edit[b] = L"editDeadzoneValue_" + suffix;
            pairs[t].save[b] = L"btnSave_DeadzoneValue_" + suffix;
        }
    }
    return pairs;
}

} // namespace

CAdvanceConfigTriggerVirtualWnd::CAdvanceConfigTriggerVirtualWnd()
    : CThumbPairPage("CAdvanceConfigTriggerVirtualWnd", TriggerPairs(), 100) {}

void CAdvanceConfigTriggerVirtualWnd::ReadPair(const stProfile& profile, int pair, int& low, int& high) const {
    low = profile.trigger[pair].nDeadzoneMin;
    high = profile.trigger[pair].nDeadzoneMax;
}

void CAdvanceConfigTriggerVirtualWnd::StorePair(stProfile& profile, int pair, int low, int high) const {
    profile.trigger[pair].nDeadzoneMin = low;
    profile.trigger[pair].nDeadzoneMax = high;
}

void CAdvanceConfigTriggerVirtualWnd::FillOthers(const stProfile& profile) {
    for (int t = 0; t < 2; ++t)
        if (auto* box = FindPageControlAs<DuiLib::COptionUI>(kModeBoxes[t]))
            box->Selected(profile.trigger[t].bMode != 0, false);
}

void CAdvanceConfigTriggerVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnSelectChanged"));
    LogNotify("OnSelectChanged", msg, true);
    for (int t = 0; t < 2; ++t) {
        if (!SenderIs(msg, kModeBoxes[t])) continue;
        if (IsLoading()) return;
        const int mode = msg.wParam != 0 ? 1 : 0;
        WriteBack([&](stProfile& profile) { profile.trigger[t].bMode = mode; }, false);
        return;
    }
}

bool CAdvanceConfigTriggerVirtualWnd::OnOtherClick(DuiLib::TNotifyUI& msg) {
    if (!SenderIs(msg, kRestoreButton)) return false;
    OnClick_btnRestoreToDefault_Trigger();
    return true;
}

void CAdvanceConfigTriggerVirtualWnd::OnPageSwitch() {
    if (IsControlVisible(kModeBoxes[0])) SetControlFocus(kModeBoxes[0]);
}

void CAdvanceConfigTriggerVirtualWnd::OnClick_btnRestoreToDefault_Trigger() {
    // Read back, so that the page shows what the controller now holds.
    WriteBack(
        [](stProfile& profile) {
            for (stTrigger& trigger : profile.trigger) {
                trigger.nDeadzoneMin = kRestoreMin;
                trigger.nDeadzoneMax = kRestoreMax;
                trigger.bMode = 0;
            }
        },
        true);
}
