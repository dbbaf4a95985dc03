#pragma once
// Every drawing call becomes figures, appended to a cairo path in one way.
#include <cairo.h>

#include <vector>

#include "gdiplus/path.h"

namespace Gdiplus::detail {

std::vector<PathFigure> LineShape(const PointF& from, const PointF& to);
std::vector<PathFigure> BezierShape(const PointF& p1, const PointF& c1, const PointF& c2, const PointF& p2);
std::vector<PathFigure> PolygonShape(const PointF* points, int count);
std::vector<PathFigure> EllipseShape(const RectF& box);
std::vector<PathFigure> RectangleShape(const RectF& rect);
// An open arc, or with `pie` the wedge closed through the box's centre.
std::vector<PathFigure> ArcShape(const RectF& box, REAL startAngle, REAL sweepAngle, bool pie);

void AppendFigures(cairo_t* cr, const std::vector<PathFigure>& figures);

} // namespace Gdiplus::detail
