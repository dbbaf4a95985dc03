// The editor's vibration section: the strength ranges of the motors and of each grip, the grade slider
// with its text, and the grade step buttons.
#include <skinkit/layouts.h>

#include <string>

#include "Log.h"
#include "config/ConfigUIMgr.h"
#include "controls/BidSliderUI.h"
#include "controls/GradeSliderUI.h"

namespace {

constexpr const wchar_t* kGradeSlider = L"gradeslider_shock_intensity";

struct stRange {
    const wchar_t* slider;
    int stMotion::*low;
    int stMotion::*high;
};
const stRange kRanges[] = {
    {L"bidslider_motor_shake_strength_adjust", &stMotion::nMotorMin, &stMotion::nMotorMax},
    {L"bidslider_motor_shake_strength_adjust_LeftGrip", &stMotion::nMotorMinLeft, &stMotion::nMotorMaxLeft},
    {L"bidslider_motor_shake_strength_adjust_RightGrip", &stMotion::nMotorMinRight, &stMotion::nMotorMaxRight},
};

const wchar_t* GradeText(int grade) {
    static const wchar_t* const texts[] = {L"shock_close_text", L"shock_weak_text", L"shock_mid_text",
                                           L"shock_strong_text"};
    return grade >= 0 && grade < 4 ? texts[grade] : L"";
}

template <class T> T* As(DuiLib::CControlUI* control, const wchar_t* iface) {
    return control ? static_cast<T*>(control->GetInterface(iface)) : nullptr;
}

bool Named(const DuiLib::TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender && msg.pSender->GetName().CompareNoCase(name) == 0;
}

} // namespace

bool CConfigUIMgr::VibrationClick(DuiLib::TNotifyUI& msg) {
    const bool minus = Named(msg, L"btn_grade_minus");
    if (!minus && !Named(msg, L"btn_grade_plus")) return false;
    DuiLib::CControlUI* control = FindConfigControl(msg.pSender->GetUserData().GetData());
    auto* slider = As<CGradeSliderUI>(control, L"GradeSlider");
    if (!slider) return true;
    const int grade = slider->GetGrade() + (minus ? -1 : 1);
    if (grade < 0 || grade >= slider->GetGradeNum()) return true;
    slider->SetGrade(grade);
    m_pPaintManager->SendNotify(control, L"valuechanged", WPARAM(grade), 0);
    return true;
}

bool CConfigUIMgr::VibrationValueChanged(DuiLib::TNotifyUI& msg, bool released) {
    if (Named(msg, kGradeSlider)) {
        auto* slider = As<CGradeSliderUI>(msg.pSender, L"GradeSlider");
        if (!slider) return true;
        const int grade = slider->GetGrade();
        if (DuiLib::CControlUI* label = FindConfigControl(slider->GetUserData().GetData())) label->SetText(GradeText(grade));
        if (stProfile* profile = EditedProfile()) profile->motion.nShockGrade = grade;
        if (released) ApplyEdited(false);
        return true;
    }
    for (const stRange& range : kRanges) {
        if (!Named(msg, range.slider)) continue;
        if (!released) return true;
        CScopeLog trace("CConfigUIMgr::OnValueChanged_bidslider_motor_shake_strength_adjust");
        auto* slider = As<CBidSliderUI>(msg.pSender, L"BidSlider");
        stProfile* profile = EditedProfile();
        if (!slider || !profile) return true;
        profile->motion.*range.low = slider->GetLeftValue();
        profile->motion.*range.high = slider->GetRightValue();
        ApplyEdited(false);
        return true;
    }
    return false;
}

void CConfigUIMgr::SetBidRange(CBidSliderUI& slider, int low, int high) {
    // Each thumb keeps its distance from the other: the high end, the low end, then the high end again
    // reach any range from any former one.
    slider.SetRightValue(high);
    slider.SetLeftValue(low);
    slider.SetRightValue(high);
}

void CConfigUIMgr::LoadVibrationSection(const stProfile& profile) {
    for (const stRange& range : kRanges)
        if (auto* slider = As<CBidSliderUI>(FindConfigControl(range.slider), L"BidSlider")) {
            SetBidRange(*slider, profile.motion.*range.low, profile.motion.*range.high);
        }
    DuiLib::CControlUI* control = FindConfigControl(kGradeSlider);
    if (auto* slider = As<CGradeSliderUI>(control, L"GradeSlider")) {
        slider->SetGrade(profile.motion.nShockGrade);
        m_pPaintManager->SendNotify(control, L"movevaluechanged", 0, 0);
    }
}
