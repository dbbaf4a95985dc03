#include <cmath>

#include "gdiplus/pen.h"

namespace Gdiplus {

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {
    if (!std::isfinite(width) || width < 0) Fail(InvalidParameter);
}

Status Pen::Fail(Status status) const {
    if (status != Ok) m_lastStatus = status;
    return status;
}

Status Pen::GetLastStatus() const {
    const Status status = m_lastStatus;
    m_lastStatus = Ok;
    return status;
}

Status Pen::GetColor(Color* color) const {
    if (!color) return Fail(InvalidParameter);
    *color = m_color;
    return Ok;
}

Status Pen::SetDashStyle(DashStyle style) {
    if (style < DashStyleSolid || style > DashStyleDashDotDot) return Fail(InvalidParameter);
    m_dashStyle = style;
    return Ok;
}

Status Pen::SetLineJoin(LineJoin join) {
    if (join < LineJoinMiter || join > LineJoinMiterClipped) return Fail(InvalidParameter);
    m_lineJoin = join;
    return Ok;
}

} // namespace Gdiplus
