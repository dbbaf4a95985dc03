#include "controls/ControlRegistry.h"

#include "controls/GyroscopeCurveUI.h"
#include "controls/ImgContainerUI.h"
#include "controls/JoyKeyUI.h"
#include "controls/JoystickCompensationDeadzoneUI.h"
#include "controls/JoystickCurveCustomUI.h"
#include "controls/JoystickCurveSpecificUI.h"
#include "controls/JoystickCurveStrongerUI.h"
#include "controls/JoystickDeadzoneUI.h"

namespace {

template <class T> DuiLib::CControlUI* Create() {
    return new T;
}

// One row per class, in registration order; a class is listed once it exists.
const CustomControlClass kClasses[] = {
    {L"CJoyKeyUI", Create<CJoyKeyUI>},
    {L"CGyroscopeCurveUI", Create<CGyroscopeCurveUI>},
    {L"CJoystickDeadzoneUI", Create<CJoystickDeadzoneUI>},
    {L"CJoystickCompensationDeadzoneUI", Create<CJoystickCompensationDeadzoneUI>},
    {L"CJoystickCurveCustomUI", Create<CJoystickCurveCustomUI>},
    {L"CJoystickCurveStrongerUI", Create<CJoystickCurveStrongerUI>},
    {L"CJoystickCurveSpecificUI", Create<CJoystickCurveSpecificUI>},
    {L"CImgContainerUI", Create<CImgContainerUI>},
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
