// The flow shared by the vertical and horizontal layouts, written for the vertical one: "main" is the
// stacking axis (height), "cross" the other one (width).
#include <algorithm>
#include <vector>

#include "rect_util.h"
#include "skinkit/container.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {
namespace {

struct Slot {
    CControlUI* control;
    SIZE estimate;
    RECT padding;
    int main;
    bool resolved;
};

} // namespace

void CContainerUI::LayoutFlow(bool vertical) {
    const RECT inner = GetInnerRect();
    const int innerMain = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    const int innerCross = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    const int gap = m_pManager ? m_pManager->ScaleValue(m_iChildPadding) : m_iChildPadding;
    auto mainOf = [vertical](SIZE s) { return vertical ? s.cy : s.cx; };
    auto crossOf = [vertical](SIZE s) { return vertical ? s.cx : s.cy; };
    auto padMain = [vertical](const RECT& p) { return vertical ? p.top + p.bottom : p.left + p.right; };
    auto padCross = [vertical](const RECT& p) { return vertical ? p.left + p.right : p.top + p.bottom; };
    auto clampMain = [vertical](CControlUI* c, int v) { return vertical ? ClampHeight(c, v) : ClampWidth(c, v); };
    auto clampCross = [vertical](CControlUI* c, int v) { return vertical ? ClampWidth(c, v) : ClampHeight(c, v); };

    std::vector<Slot> slots;
    long long used = 0;
    for (CControlUI* child : m_items) {
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            SetFloatPos(child);
            continue;
        }
        Slot slot{child, child->EstimateSize(SIZE{inner.right - inner.left, inner.bottom - inner.top}),
                  child->GetPadding(), 0, false};
        // An estimate of 0 (or the unresolved "auto" marker) takes a share of what is left.
        if (mainOf(slot.estimate) > 0) {
            slot.main = clampMain(child, mainOf(slot.estimate));
            slot.resolved = true;
            used += slot.main;
        }
        used += padMain(slot.padding);
        slots.push_back(slot);
    }
    if (slots.size() > 1) used += static_cast<long long>(gap) * static_cast<long long>(slots.size() - 1);

    // Share the rest equally; a child whose share breaks its limits keeps its limit and leaves the rest
    // to the others, until every share fits.
    long long remaining = innerMain - used;
    while (true) {
        std::vector<Slot*> open;
        for (Slot& slot : slots)
            if (!slot.resolved) open.push_back(&slot);
        if (open.empty()) break;
        const int n = static_cast<int>(open.size());
        const int share = remaining > 0 ? static_cast<int>(remaining / n) : 0;
        bool limited = false;
        for (Slot* slot : open) {
            const int clamped = clampMain(slot->control, share);
            if (clamped != share) {
                slot->main = clamped;
                slot->resolved = true;
                remaining -= clamped;
                limited = true;
            }
        }
        if (limited) continue;
        for (int i = 0; i < n; ++i) {
            open[static_cast<size_t>(i)]->main =
                i == n - 1 && remaining > 0 ? static_cast<int>(remaining - static_cast<long long>(share) * (n - 1))
                                            : share;
            open[static_cast<size_t>(i)]->resolved = true;
        }
    }

    // Rectangles in unscrolled coordinates for a cross length; the extent they reach from the origin.
    std::vector<RECT> rects(slots.size());
    auto place = [&](int crossLength) {
        using skinkit::SaturateCoordinate;
        SIZE extent{0, 0};
        long long cursor = vertical ? inner.top : inner.left;
        for (size_t i = 0; i < slots.size(); ++i) {
            const Slot& slot = slots[i];
            const RECT& pad = slot.padding;
            const int crossWanted =
                crossOf(slot.estimate) > 0 ? crossOf(slot.estimate) : crossLength - padCross(pad);
            const int cross = clampCross(slot.control, crossWanted);
            RECT& rc = rects[i];
            if (vertical) {
                cursor += pad.top;
                const long long left = static_cast<long long>(inner.left) + pad.left;
                rc = RECT{SaturateCoordinate(left), SaturateCoordinate(cursor), SaturateCoordinate(left + cross),
                          SaturateCoordinate(cursor + slot.main)};
                cursor += static_cast<long long>(slot.main) + pad.bottom;
                extent.cx = std::max<LONG>(extent.cx, SaturateCoordinate(static_cast<long long>(rc.right) + pad.right -
                                                                         inner.left));
                extent.cy = SaturateCoordinate(cursor - inner.top);
                cursor += gap;
            } else {
                cursor += pad.left;
                const long long top = static_cast<long long>(inner.top) + pad.top;
                rc = RECT{SaturateCoordinate(cursor), SaturateCoordinate(top), SaturateCoordinate(cursor + slot.main),
                          SaturateCoordinate(top + cross)};
                cursor += static_cast<long long>(slot.main) + pad.right;
                extent.cy = std::max<LONG>(extent.cy, SaturateCoordinate(static_cast<long long>(rc.bottom) +
                                                                         pad.bottom - inner.top));
                extent.cx = SaturateCoordinate(cursor - inner.left);
                cursor += gap;
            }
        }
        return extent;
    };
    SIZE extent = place(innerCross);
    SIZE offset{0, 0};
    if (m_pVerticalScrollBar || m_pHorizontalScrollBar) {
        // A bar that is needed takes its thickness from the view across the flow.
        const RECT view = ScrollViewRect(inner, extent);
        const int viewCross = vertical ? view.right - view.left : view.bottom - view.top;
        if (viewCross != innerCross) extent = place(viewCross);
        offset = UpdateScrollBars(extent, inner);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        RECT rc = rects[i];
        rc.left -= offset.cx;
        rc.right -= offset.cx;
        rc.top -= offset.cy;
        rc.bottom -= offset.cy;
        slots[i].control->SetPos(rc, false);
    }
}

} // namespace DuiLib
