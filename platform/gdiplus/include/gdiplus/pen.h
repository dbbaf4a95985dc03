#pragma once
// Pens: colour, width, dash style and line join of a stroke. Caps are flat.
#include "gdiplus/types.h"

namespace Gdiplus {

class Pen {
public:
    // Width in pixels; 0 draws the thinnest line (one device pixel). A negative or non-finite width
    // leaves the pen unusable: its status is InvalidParameter and drawing with it fails.
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

    Status GetColor(Color* color) const;
    REAL GetWidth() const { return m_width; }
    // Solid, dash, dot, dash-dot and dash-dot-dot; dash lengths are multiples of the width.
    Status SetDashStyle(DashStyle style);
    DashStyle GetDashStyle() const { return m_dashStyle; }
    Status SetLineJoin(LineJoin join);
    LineJoin GetLineJoin() const { return m_lineJoin; }
    // The last failure since the previous call, then Ok again.
    Status GetLastStatus() const;

private:
    Status Fail(Status status) const;

    Color m_color;
    REAL m_width;
    DashStyle m_dashStyle = DashStyleSolid;
    LineJoin m_lineJoin = LineJoinMiter;
    mutable Status m_lastStatus = Ok;
};

} // namespace Gdiplus
