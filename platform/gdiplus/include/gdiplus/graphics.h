#pragma once
// A drawing surface over a device context of the window layer. Coordinates are the DC's pixels, with
// pixel centres on whole numbers: a 1-pixel line along y = 10 covers exactly pixel row 10. Every call
// draws inside the clip the DC has at that moment and leaves the DC's own state as it found it, so the
// caller may go on drawing on the DC with anything else, also while this object lives.
#include "gdiplus/brush.h"
#include "gdiplus/path.h"
#include "gdiplus/pen.h"
#include "gdiplus/types.h"

namespace Gdiplus {

struct DrawRecord;
enum class DrawOp;

class Graphics {
public:
    // On a null, deleted or foreign DC the object fails: GetLastStatus gives Win32Error (the window
    // layer's last error says why) and every call returns it and draws nothing.
    explicit Graphics(HDC hdc);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The last failure since the previous call, then Ok again; a failed object always reports its
    // construction failure.
    Status GetLastStatus() const;

    // Default, high speed and none draw aliased; high quality and anti-alias smooth the edges.
    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const;

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    Status DrawLine(const Pen* pen, const PointF& p1, const PointF& p2);
    Status DrawLine(const Pen* pen, const Point& p1, const Point& p2);

    // Cubic Bézier from p1 to p4 with control points p2 and p3.
    Status DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
    Status DrawBezier(const Pen* pen, const Point& p1, const Point& p2, const Point& p3, const Point& p4);
    Status DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    Status DrawBezier(const Pen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);

    // The outline and the inside of the ellipse inscribed in the box; strokes are centred on it.
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
    Status DrawEllipse(const Pen* pen, const RectF& box);
    Status DrawEllipse(const Pen* pen, const Rect& box);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillEllipse(const Brush* brush, const RectF& box);
    Status FillEllipse(const Brush* brush, const Rect& box);

    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, const Rect& rect);

    // Closed polygons of at least two points.
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawPolygon(const Pen* pen, const Point* points, INT count);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count,
                       FillMode fillMode = FillModeAlternate);
    Status FillPolygon(const Brush* brush, const Point* points, INT count,
                       FillMode fillMode = FillModeAlternate);

    // The arc of the ellipse inscribed in the box, from startAngle over sweepAngle degrees (clockwise).
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, const RectF& box, REAL startAngle, REAL sweepAngle);
    // The same arc closed through the ellipse's centre: a wedge.
    Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, const RectF& box, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle);
    Status FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, const RectF& box, REAL startAngle, REAL sweepAngle);
    // Open figures are stroked open; filling treats every figure as closed, with the path's fill mode.
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);

    // World transform of this object's later drawing; each call is applied before the transform in
    // force (the new one acts first on the coordinates), as the kit's graphics library does by default.
    Status TranslateTransform(REAL dx, REAL dy);
    Status RotateTransform(REAL angle); // degrees, clockwise on the screen
    Status ScaleTransform(REAL sx, REAL sy);
    Status ResetTransform();
    Transform GetTransform() const { return m_transform; }

private:
    Status Report(Status status) const;
    // Bad arguments: InvalidParameter, or the construction failure of a failed object.
    Status Invalid() const;
    Status Render(DrawRecord&& record, const std::vector<PathFigure>& shape, const Pen* pen,
                  const Brush* brush);
    // A shape given by its box (ellipse, rectangle): the box is checked and recorded.
    Status RenderBox(DrawOp op, const RectF& box, std::vector<PathFigure> (*shape)(const RectF&),
                     const Pen* pen, const Brush* brush);
    Status RenderArc(DrawOp op, const RectF& box, REAL startAngle, REAL sweepAngle, const Pen* pen,
                     const Brush* brush);
    // Combines `next` before the transform in force.
    Status Prepend(const Transform& next);

    HDC m_hdc;
    Status m_failure; // Ok unless the DC was unusable at construction
    SmoothingMode m_smoothingMode = SmoothingModeDefault;
    Transform m_transform;
    mutable Status m_lastStatus;
};

} // namespace Gdiplus
