#pragma once
// Small rectangle helpers.
#include <algorithm>

#include "win32/types.h"

namespace skinkit {

// Layout sums (thousands of children, each with its size, padding and gap) are taken in 64 bits and
// brought back into a range where a later scroll offset or size added to a coordinate still fits.
constexpr long long kCoordinateLimit = 1LL << 29;
inline int SaturateCoordinate(long long value) {
    return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

inline bool IsEmptyRect(const RECT& rc) {
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// Intersection into `out`; false (and an empty `out`) when they do not meet.
inline bool Intersect(RECT& out, const RECT& a, const RECT& b) {
    out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    if (IsEmptyRect(out)) {
        out = RECT{0, 0, 0, 0};
        return false;
    }
    return true;
}

inline bool Equal(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline RECT Union(const RECT& a, const RECT& b) {
    if (IsEmptyRect(a)) return b;
    if (IsEmptyRect(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace skinkit
