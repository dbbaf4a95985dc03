#include "keymap/ControlRegistry.h"

#include "controls/AutoSizeUI.h"
#include "controls/BidSliderUI.h"
#include "controls/ColorOptionUI.h"
#include "controls/ColorWheelUI.h"
#include "controls/GradeSliderUI.h"
#include "controls/GyroscopeCurveUI.h"
#include "controls/ImgContainerUI.h"
#include "controls/JoyKeyUI.h"
#include "controls/JoystickCompensationDeadzoneUI.h"
#include "controls/JoystickCurveCustomUI.h"
#include "controls/JoystickCurvePresetUI.h"
#include "controls/JoystickCurveStrongerUI.h"
#include "controls/JoystickDeadzoneUI.h"
#include "controls/LeftTextButtonUI.h"
#include "controls/MySliderUI.h"
#include "controls/NumericEditUI.h"
#include "controls/ProgressButtonUI.h"
#include "controls/RotateTextUI.h"
#include "controls/TriggerDeadzoneUI.h"
#include "controls/TwoWaySliderUI.h"
#include "keymap/KeymapBtnUI.h"
#include "keymap/KeymapSelBtnUI.h"
#include "keymap/MacromapBtnUI.h"

namespace {

template <class T> DuiLib::CControlUI* Create() {
    return new T;
}

// One row per class, in registration order; a class is listed once it exists.
const CustomControlClass kClasses[] = {
    {L"CJoyKeyUI", Create<CJoyKeyUI>},
    {L"CProgressButtonUI", Create<CProgressButtonUI>},
    {L"CLeftTextButtonUI", Create<CLeftTextButtonUI>},
    {L"CGyroscopeCurveUI", Create<CGyroscopeCurveUI>},
    {L"CMySliderUI", Create<CMySliderUI>},
    {L"CTwoWaySliderUI", Create<CTwoWaySliderUI>},
    {L"CAutoSizeTextUI", Create<CAutoSizeTextUI>},
    {L"CJoystickDeadzoneUI", Create<CJoystickDeadzoneUI>},
    {L"CJoystickCompensationDeadzoneUI", Create<CJoystickCompensationDeadzoneUI>},
    {L"CJoystickCurveCustomUI", Create<CJoystickCurveCustomUI>},
    {L"CJoystickCurveStrongerUI", Create<CJoystickCurveStrongerUI>},
    {L"CJoystickCurveSpecificUI", Create<CJoystickCurveSpecificUI>},
    {L"CTriggerDeadzoneUI", Create<CTriggerDeadzoneUI>},
    {L"CBidSliderUI", Create<CBidSliderUI>},
    {L"CKeymapBtnUI", Create<CKeymapBtnUI>},
    {L"CKeymapVerticalLayoutUI", Create<CKeymapVerticalLayoutUI>},
    {L"CNumericEditUI", Create<CNumericEditUI>},
    {L"CMacromapBtnUI", Create<CMacromapBtnUI>},
    {L"CGradeSliderUI", Create<CGradeSliderUI>},
    {L"CImgContainerUI", Create<CImgContainerUI>},
    {L"CAutoSizeHorizontalLayoutUI", Create<CAutoSizeHorizontalLayoutUI>},
    {L"CAutoSizeVerticalLayoutUI", Create<CAutoSizeVerticalLayoutUI>},
    {L"CColorWheelUI", Create<CColorWheelUI>},
    {L"CRotateTextUI", Create<CRotateTextUI>},
    {L"CColorOptionUI", Create<CColorOptionUI>},
    {L"CKeymapSelBtnUI", Create<CKeymapSelBtnUI>},
    {L"CMacromapSelBtnUI", Create<CMacromapSelBtnUI>},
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
