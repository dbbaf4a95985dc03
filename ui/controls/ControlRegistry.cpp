#include "controls/ControlRegistry.h"

#include "controls/AutoSizeUI.h"
#include "controls/BidSliderUI.h"
#include "controls/ColorOptionUI.h"
#include "controls/ColorWheelUI.h"
#include "controls/GradeSliderUI.h"
#include "controls/LeftTextButtonUI.h"
#include "controls/MySliderUI.h"
#include "controls/NumericEditUI.h"
#include "controls/ProgressButtonUI.h"
#include "controls/RotateTextUI.h"
#include "controls/TriggerDeadzoneUI.h"
#include "controls/TwoWaySliderUI.h"

namespace {

template <class T> DuiLib::CControlUI* Create() {
    return new T;
}

// One row per class, in registration order; a class is listed once it exists.
const CustomControlClass kClasses[] = {
    {L"CProgressButtonUI", Create<CProgressButtonUI>},
    {L"CLeftTextButtonUI", Create<CLeftTextButtonUI>},
    {L"CMySliderUI", Create<CMySliderUI>},
    {L"CTwoWaySliderUI", Create<CTwoWaySliderUI>},
    {L"CAutoSizeTextUI", Create<CAutoSizeTextUI>},
    {L"CTriggerDeadzoneUI", Create<CTriggerDeadzoneUI>},
    {L"CBidSliderUI", Create<CBidSliderUI>},
    {L"CNumericEditUI", Create<CNumericEditUI>},
    {L"CGradeSliderUI", Create<CGradeSliderUI>},
    {L"CAutoSizeHorizontalLayoutUI", Create<CAutoSizeHorizontalLayoutUI>},
    {L"CAutoSizeVerticalLayoutUI", Create<CAutoSizeVerticalLayoutUI>},
    {L"CColorWheelUI", Create<CColorWheelUI>},
    {L"CRotateTextUI", Create<CRotateTextUI>},
    {L"CColorOptionUI", Create<CColorOptionUI>},
    {nullptr, nullptr},
};

} // namespace

std::span<const CustomControlClass> CustomControlClasses() {
    std::span<const CustomControlClass> all(kClasses);
    return all.first(all.size() - 1); // the last row only ends the list
}

void RegisterCustomControls() {
    for (const CustomControlClass& c : CustomControlClasses())
        DuiLib::CControlFactory::GetInstance()->RegisterControl(c.className, c.create);
}
