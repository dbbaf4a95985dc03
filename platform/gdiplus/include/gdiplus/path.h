#pragma once
// Paths: figures of straight lines, elliptic arcs and cubic Béziers, stroked or filled by a Graphics.
#include <vector>

#include "gdiplus/types.h"

namespace Gdiplus {

enum class PathSegmentType { Line, Arc, Bezier };

// One piece of a figure, in the caller's coordinates. `from` is where it starts (the previous
// segment's end inside a figure), `to` where it ends.
struct PathSegment {
    PathSegmentType type = PathSegmentType::Line;
    PointF from;
    PointF to;
    PointF control1; // Bézier control points
    PointF control2;
    RectF box;           // arc: bounding box of the ellipse
    REAL startAngle = 0; // arc: degrees clockwise from the positive x axis
    REAL sweepAngle = 0; // arc: degrees, negative runs counter-clockwise; limited to ±360
};

struct PathFigure {
    std::vector<PathSegment> segments;
    bool closed = false;
};

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;

    // Each addition continues the open figure, joined to its end point by a straight segment when its
    // start differs; after CloseFigure (or on an empty path) it starts a new figure. Non-finite
    // coordinates, or a negative arc box, give InvalidParameter and leave the path as it was.
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(INT x1, INT y1, INT x2, INT y2);
    Status AddLine(const PointF& p1, const PointF& p2);
    Status AddLine(const Point& p1, const Point& p2);
    // The arc of the ellipse inscribed in the box, from startAngle over sweepAngle degrees.
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const RectF& box, REAL startAngle, REAL sweepAngle);
    Status AddArc(const Rect& box, REAL startAngle, REAL sweepAngle);
    Status AddBezier(const PointF& p1, const PointF& c1, const PointF& c2, const PointF& p2);
    Status AddBezier(const Point& p1, const Point& c1, const Point& c2, const Point& p2);
    // Closes the open figure back to its first point; nothing to close is not an error.
    Status CloseFigure();
    // Empties the path; the fill mode returns to alternate.
    Status Reset();

    FillMode GetFillMode() const { return m_fillMode; }
    Status SetFillMode(FillMode fillMode);
    // The end of the last segment; InvalidParameter on an empty path.
    Status GetLastPoint(PointF* point) const;
    // The figures as built, for drawing and for geometry checks.
    const std::vector<PathFigure>& GetFigures() const { return m_figures; }
    // The last failure since the previous call, then Ok again.
    Status GetLastStatus() const;

private:
    Status Fail(Status status) const;
    // The figure the next segment goes into, with a join to `start` when the figure is open.
    PathFigure& Continue(const PointF& start);

    std::vector<PathFigure> m_figures;
    FillMode m_fillMode;
    mutable Status m_lastStatus = Ok;
};

} // namespace Gdiplus
