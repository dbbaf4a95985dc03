#pragma once
// Whether a laid-out window shows each control whole: a control that reaches past its parent's box is
// cut off on screen, and one squeezed below its fixed size shows less than its layout promises.
#include <skinkit/container.h>
#include <skinkit/control.h>

#include <string>
#include <vector>

#include "win32/text.h"

namespace fit_test {

inline std::string NameOf(DuiLib::CControlUI* control) {
    const std::wstring name = control->GetName().GetData();
    return name.empty() ? std::string("<") + platform::win32::WideToUtf8(control->GetClass()) + ">"
                        : platform::win32::WideToUtf8(name.c_str());
}

// The shown controls under `root` that do not fit: outside their parent's inner box or lower than
// their height.
inline std::vector<std::string> ControlsCutOff(DuiLib::CControlUI* root) {
    std::vector<std::string> cut;
    auto* container = dynamic_cast<DuiLib::IContainerUI*>(root);
    if (!container || !root->IsVisible()) return cut;
    RECT box = root->GetPos();
    // Children of a scrolling container leave its box along the way it scrolls, by design.
    bool acrossOnly = false, downOnly = false;
    if (auto* scroller = dynamic_cast<DuiLib::CContainerUI*>(root)) {
        const RECT inset = scroller->GetInset();
        box = {box.left + inset.left, box.top + inset.top, box.right - inset.right, box.bottom - inset.bottom};
        acrossOnly = scroller->GetVerticalScrollBar() != nullptr;
        downOnly = scroller->GetHorizontalScrollBar() != nullptr;
    }
    for (int i = 0; i < container->GetCount(); ++i) {
        DuiLib::CControlUI* child = container->GetItemAt(i);
        if (!child->IsVisible() || child->IsFloat()) continue;
        const RECT at = child->GetPos();
        const bool across = at.left < box.left || at.right > box.right;
        const bool down = at.top < box.top || at.bottom > box.bottom;
        if ((across && !downOnly) || (down && !acrossOnly))
            cut.push_back(NameOf(child) + " outside " + NameOf(root));
        else if (child->GetFixedHeight() > 0 && at.bottom - at.top < child->GetFixedHeight())
            cut.push_back(NameOf(child) + " squeezed in " + NameOf(root));
        for (std::string& inner : ControlsCutOff(child)) cut.push_back(std::move(inner));
    }
    return cut;
}

} // namespace fit_test
