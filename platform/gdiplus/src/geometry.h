#pragma once
// Ellipse geometry shared by paths and the graphics object.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "gdiplus/types.h"

namespace Gdiplus::detail {

inline bool Finite(std::initializer_list<REAL> values) {
    for (REAL v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The point at `degrees` (clockwise from +x) on the ellipse inscribed in `box`, exact at quarter turns.
PointF EllipsePoint(const RectF& box, double degrees);

struct BezierPiece {
    PointF control1;
    PointF control2;
    PointF to;
};

// Cubic pieces of at most a quarter turn each that follow the arc from `start` over `sweep` degrees;
// none for a zero sweep. The last piece ends exactly at EllipsePoint(box, start + sweep).
std::vector<BezierPiece> ArcPieces(const RectF& box, double start, double sweep);

// Sweeps beyond a full turn draw a full turn.
inline REAL ClampSweep(REAL sweep) {
    return sweep > 360 ? 360 : sweep < -360 ? -360 : sweep;
}

} // namespace Gdiplus::detail
