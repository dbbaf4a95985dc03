#pragma once
// The "dest='l,t,r,b'" modifier that draws a picture at a window rectangle: relative to the control's
// top-left and back in the kit's unscaled units.
#include <skinkit/duistring.h>
#include <win32/text.h>

namespace controls {

inline DuiLib::CDuiString DestModifier(const RECT& rc, const RECT& item, int scale) {
    DuiLib::CDuiString modifier;
    modifier.Format(L"dest='%d,%d,%d,%d'", MulDiv(rc.left - item.left, 100, scale),
                    MulDiv(rc.top - item.top, 100, scale), MulDiv(rc.right - item.left, 100, scale),
                    MulDiv(rc.bottom - item.top, 100, scale));
    return modifier;
}

} // namespace controls
