#include "figures.h"

#include <utility>

#include "geometry.h"

namespace Gdiplus::detail {
namespace {

PathSegment Segment(PathSegmentType type, const PointF& from, const PointF& to) {
    PathSegment segment;
    segment.type = type;
    segment.from = from;
    segment.to = to;
    return segment;
}

std::vector<PathFigure> One(PathFigure figure) {
    std::vector<PathFigure> figures;
    figures.push_back(std::move(figure));
    return figures;
}

} // namespace

std::vector<PathFigure> LineShape(const PointF& from, const PointF& to) {
    PathFigure figure;
    figure.segments.push_back(Segment(PathSegmentType::Line, from, to));
    return One(std::move(figure));
}

std::vector<PathFigure> BezierShape(const PointF& p1, const PointF& c1, const PointF& c2, const PointF& p2) {
    PathFigure figure;
    PathSegment curve = Segment(PathSegmentType::Bezier, p1, p2);
    curve.control1 = c1;
    curve.control2 = c2;
    figure.segments.push_back(curve);
    return One(std::move(figure));
}

std::vector<PathFigure> PolygonShape(const PointF* points, int count) {
    PathFigure figure;
    for (int i = 1; i < count; ++i)
        figure.segments.push_back(Segment(PathSegmentType::Line, points[i - 1], points[i]));
    figure.closed = true;
    return One(std::move(figure));
}

std::vector<PathFigure> EllipseShape(const RectF& box) {
    PathFigure figure;
    PathSegment arc = Segment(PathSegmentType::Arc, EllipsePoint(box, 0), EllipsePoint(box, 360));
    arc.box = box;
    arc.startAngle = 0;
    arc.sweepAngle = 360;
    figure.segments.push_back(arc);
    figure.closed = true;
    return One(std::move(figure));
}

std::vector<PathFigure> RectangleShape(const RectF& rect) {
    const PointF corners[4] = {PointF(rect.X, rect.Y), PointF(rect.X + rect.Width, rect.Y),
                               PointF(rect.X + rect.Width, rect.Y + rect.Height),
                               PointF(rect.X, rect.Y + rect.Height)};
    return PolygonShape(corners, 4);
}

std::vector<PathFigure> ArcShape(const RectF& box, REAL startAngle, REAL sweepAngle, bool pie) {
    PathFigure figure;
    const REAL sweep = ClampSweep(sweepAngle);
    const PointF start = EllipsePoint(box, startAngle);
    const PointF centre(box.X + box.Width / 2, box.Y + box.Height / 2);
    if (pie) figure.segments.push_back(Segment(PathSegmentType::Line, centre, start));
    PathSegment arc = Segment(PathSegmentType::Arc, start, EllipsePoint(box, double(startAngle) + sweep));
    arc.box = box;
    arc.startAngle = startAngle;
    arc.sweepAngle = sweep;
    figure.segments.push_back(arc);
    figure.closed = pie;
    return One(std::move(figure));
}

void AppendFigures(cairo_t* cr, const std::vector<PathFigure>& figures) {
    for (const PathFigure& figure : figures) {
        if (figure.segments.empty()) continue;
        cairo_move_to(cr, figure.segments.front().from.X, figure.segments.front().from.Y);
        for (const PathSegment& segment : figure.segments) {
            switch (segment.type) {
            case PathSegmentType::Line:
                cairo_line_to(cr, segment.to.X, segment.to.Y);
                break;
            case PathSegmentType::Bezier:
                cairo_curve_to(cr, segment.control1.X, segment.control1.Y, segment.control2.X,
                               segment.control2.Y, segment.to.X, segment.to.Y);
                break;
            case PathSegmentType::Arc:
                for (const BezierPiece& piece :
                     ArcPieces(segment.box, segment.startAngle, segment.sweepAngle))
                    cairo_curve_to(cr, piece.control1.X, piece.control1.Y, piece.control2.X, piece.control2.Y,
                                   piece.to.X, piece.to.Y);
                break;
            }
        }
        if (figure.closed) cairo_close_path(cr);
    }
}

} // namespace Gdiplus::detail
