#include <cmath>

#include "gdiplus/path.h"
#include "geometry.h"

namespace Gdiplus {
namespace {

// Points closer than this are the same point: no join segment between them.
constexpr REAL kSamePoint = 1e-3f;

bool SamePoint(const PointF& a, const PointF& b) {
    return std::fabs(a.X - b.X) <= kSamePoint && std::fabs(a.Y - b.Y) <= kSamePoint;
}

PathSegment Line(const PointF& from, const PointF& to) {
    PathSegment segment;
    segment.type = PathSegmentType::Line;
    segment.from = from;
    segment.to = to;
    return segment;
}

} // namespace

GraphicsPath::GraphicsPath(FillMode fillMode)
    : m_fillMode(fillMode == FillModeWinding ? FillModeWinding : FillModeAlternate) {
    if (fillMode != FillModeAlternate && fillMode != FillModeWinding) Fail(InvalidParameter);
}

Status GraphicsPath::Fail(Status status) const {
    if (status != Ok) m_lastStatus = status;
    return status;
}

Status GraphicsPath::GetLastStatus() const {
    const Status status = m_lastStatus;
    m_lastStatus = Ok;
    return status;
}

PathFigure& GraphicsPath::Continue(const PointF& start) {
    if (m_figures.empty() || m_figures.back().closed) {
        m_figures.emplace_back();
        return m_figures.back();
    }
    PathFigure& figure = m_figures.back();
    const PointF end = figure.segments.back().to;
    if (!SamePoint(end, start)) figure.segments.push_back(Line(end, start));
    return figure;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
    if (!detail::Finite({x1, y1, x2, y2})) return Fail(InvalidParameter);
    const PointF from(x1, y1);
    Continue(from).segments.push_back(Line(from, PointF(x2, y2)));
    return Ok;
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
    return AddLine(REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

Status GraphicsPath::AddLine(const PointF& p1, const PointF& p2) {
    return AddLine(p1.X, p1.Y, p2.X, p2.Y);
}

Status GraphicsPath::AddLine(const Point& p1, const Point& p2) {
    return AddLine(REAL(p1.X), REAL(p1.Y), REAL(p2.X), REAL(p2.Y));
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    if (!detail::Finite({x, y, width, height, startAngle, sweepAngle}) || width < 0 || height < 0)
        return Fail(InvalidParameter);
    PathSegment arc;
    arc.type = PathSegmentType::Arc;
    arc.box = RectF(x, y, width, height);
    arc.startAngle = startAngle;
    arc.sweepAngle = detail::ClampSweep(sweepAngle);
    arc.from = detail::EllipsePoint(arc.box, arc.startAngle);
    arc.to = detail::EllipsePoint(arc.box, double(arc.startAngle) + arc.sweepAngle);
    Continue(arc.from).segments.push_back(arc);
    return Ok;
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return AddArc(REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const RectF& box, REAL startAngle, REAL sweepAngle) {
    return AddArc(box.X, box.Y, box.Width, box.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const Rect& box, REAL startAngle, REAL sweepAngle) {
    return AddArc(RectF(box), startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& c1, const PointF& c2, const PointF& p2) {
    if (!detail::Finite({p1.X, p1.Y, c1.X, c1.Y, c2.X, c2.Y, p2.X, p2.Y})) return Fail(InvalidParameter);
    PathSegment curve;
    curve.type = PathSegmentType::Bezier;
    curve.from = p1;
    curve.control1 = c1;
    curve.control2 = c2;
    curve.to = p2;
    Continue(p1).segments.push_back(curve);
    return Ok;
}

Status GraphicsPath::AddBezier(const Point& p1, const Point& c1, const Point& c2, const Point& p2) {
    return AddBezier(PointF(p1), PointF(c1), PointF(c2), PointF(p2));
}

Status GraphicsPath::CloseFigure() {
    if (!m_figures.empty()) m_figures.back().closed = true;
    return Ok;
}

Status GraphicsPath::Reset() {
    m_figures.clear();
    m_fillMode = FillModeAlternate;
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode fillMode) {
    if (fillMode != FillModeAlternate && fillMode != FillModeWinding) return Fail(InvalidParameter);
    m_fillMode = fillMode;
    return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* point) const {
    if (!point || m_figures.empty()) return Fail(InvalidParameter);
    *point = m_figures.back().segments.back().to;
    return Ok;
}

} // namespace Gdiplus
