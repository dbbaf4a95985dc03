#pragma once
// Shared arithmetic of the program's sliders.
#include <win32/types.h>

namespace controls {

inline bool PtIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// min + (max − min) × done / travel in single precision, truncated toward zero; min when the travel
// is empty (a track no longer than its thumb has no positions between its ends).
inline int ValueAlong(int min, int max, int done, int travel) {
    if (travel <= 0) return min;
    return static_cast<int>(min + static_cast<float>(max - min) * done / travel);
}

} // namespace controls
