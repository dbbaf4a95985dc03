#include "controls/ControlRegistry.h"

namespace {

template <class T> DuiLib::CControlUI* Create() { return new T; }

// One row per class, in registration order; a class is listed once it exists.
const CustomControlClass kClasses[] = {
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
