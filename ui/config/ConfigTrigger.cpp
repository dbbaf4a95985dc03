// The editor's trigger section: each trigger's active travel (a two-thumb slider and the arc picture
// that follows it) and its quick-trigger mode.
#include <skinkit/option.h>

#include "Log.h"
#include "config/ConfigUIMgr.h"
#include "controls/BidSliderUI.h"
#include "controls/TriggerDeadzoneUI.h"

namespace {

const wchar_t* const kTravel[2] = {L"bidslider_trigger_left", L"bidslider_trigger_right"};
const wchar_t* const kMode[2] = {L"opt_left_trigger", L"opt_right_trigger"};

template <class T> T* As(DuiLib::CControlUI* control, const wchar_t* iface) {
    return control ? static_cast<T*>(control->GetInterface(iface)) : nullptr;
}

int SideOf(const DuiLib::TNotifyUI& msg, const wchar_t* const (&names)[2]) {
    for (int side = 0; side < 2; ++side)
        if (msg.pSender && msg.pSender->GetName().CompareNoCase(names[side]) == 0) return side;
    return -1;
}

} // namespace

bool CConfigUIMgr::TriggerValueChanged(DuiLib::TNotifyUI& msg, bool released) {
    const int side = SideOf(msg, kTravel);
    if (side < 0) return false;
    auto* slider = As<CBidSliderUI>(msg.pSender, L"BidSlider");
    if (!slider) return true;
    auto* picture = As<CTriggerDeadzoneUI>(FindConfigControl(slider->GetUserData().GetData()), L"TriggerDeadzone");
    if (!picture) return true;
    const int low = slider->GetLeftValue(), high = slider->GetRightValue();
    picture->SetActiveStartAngle(picture->CalcActiveAngle(side, low));
    picture->SetActiveEndAngle(picture->CalcActiveAngle(side, high));
    // -1: the fill's refresh of the picture.
    if (msg.wParam == WPARAM(-1)) return true;
    stProfile* profile = EditedProfile();
    if (!profile) return true;
    profile->trigger[side].nDeadzoneMin = low;
    profile->trigger[side].nDeadzoneMax = high;
    if (released) ApplyEdited(false);
    return true;
}

bool CConfigUIMgr::TriggerSelectChanged(DuiLib::TNotifyUI& msg) {
    const int side = SideOf(msg, kMode);
    if (side < 0) return false;
    CScopeLog trace(side ? "CConfigUIMgr::OnSelectChanged_opt_right_trigger" : "CConfigUIMgr::OnSelectChanged_opt_left_trigger");
    LogPrintfA("the quick trigger switch was clicked");
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    stProfile* profile = EditedProfile();
    if (!option || !profile) return true;
    profile->trigger[side].bMode = option->IsSelected() ? 1 : 0;
    ApplyEdited(false);
    return true;
}

void CConfigUIMgr::LoadTriggerSection(const stProfile& profile) {
    for (int side = 0; side < 2; ++side) {
        const stTrigger& trigger = profile.trigger[side];
        DuiLib::CControlUI* control = FindConfigControl(kTravel[side]);
        if (auto* slider = As<CBidSliderUI>(control, L"BidSlider")) {
            SetBidRange(*slider, trigger.nDeadzoneMin, trigger.nDeadzoneMax);
            m_pPaintManager->SendNotify(control, L"valuechanged", WPARAM(-1), 0);
        }
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(kMode[side])))
            option->Selected(trigger.bMode != 0, false);
    }
}
