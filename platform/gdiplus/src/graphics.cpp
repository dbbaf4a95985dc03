#include "gdiplus/graphics.h"

#include <cairo.h>

#include <cmath>
#include <utility>

#include "figures.h"
#include "geometry.h"
#include "recording.h"
#include "skinkit/dc.h"

namespace Gdiplus {
namespace {

cairo_antialias_t Antialias(SmoothingMode mode) {
    switch (mode) {
    case SmoothingModeHighQuality:
        return CAIRO_ANTIALIAS_BEST;
    case SmoothingModeAntiAlias:
        return CAIRO_ANTIALIAS_GOOD;
    default:
        return CAIRO_ANTIALIAS_NONE;
    }
}

void SetSource(cairo_t* cr, ARGB argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

bool UsablePen(const Pen* pen) {
    return pen && std::isfinite(pen->GetWidth()) && pen->GetWidth() >= 0;
}

PenRecord RecordOf(const Pen& pen) {
    Color color;
    pen.GetColor(&color);
    return PenRecord{color.GetValue(), pen.GetWidth(), pen.GetDashStyle(), pen.GetLineJoin()};
}

// The colour a brush fills with; false for a brush this layer cannot fill with.
bool BrushColor(const Brush* brush, ARGB* argb) {
    if (!brush || brush->GetType() != BrushTypeSolidColor) return false;
    Color color;
    static_cast<const SolidBrush*>(brush)->GetColor(&color);
    *argb = color.GetValue();
    return true;
}

// On-off lengths of each dash style, in pen widths.
std::vector<double> DashPattern(DashStyle style) {
    switch (style) {
    case DashStyleDash:
        return {3, 1};
    case DashStyleDot:
        return {1, 1};
    case DashStyleDashDot:
        return {3, 1, 1, 1};
    case DashStyleDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

void ApplyPen(cairo_t* cr, const Pen& pen) {
    Color color;
    pen.GetColor(&color);
    SetSource(cr, color.GetValue());
    double width = pen.GetWidth();
    if (width == 0) {
        // The thinnest line is one device pixel whatever the transformation.
        double dx = 1, dy = 0;
        cairo_device_to_user_distance(cr, &dx, &dy);
        width = std::hypot(dx, dy);
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, pen.GetLineJoin() == LineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                            : pen.GetLineJoin() == LineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10.0);
    std::vector<double> dashes = DashPattern(pen.GetDashStyle());
    for (double& length : dashes)
        length *= width;
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0);
}

bool FinitePoints(const PointF* points, INT count) {
    for (INT i = 0; i < count; ++i)
        if (!detail::Finite({points[i].X, points[i].Y})) return false;
    return true;
}

std::vector<PointF> ToPointF(const Point* points, INT count) {
    std::vector<PointF> converted;
    if (points && count > 0)
        for (INT i = 0; i < count; ++i)
            converted.emplace_back(points[i]);
    return converted;
}

} // namespace

Graphics::Graphics(HDC hdc) : m_hdc(hdc), m_failure(Ok) {
    cairo_t* cr = platform::gdi::GetDCCairo(hdc);
    if (!cr)
        m_failure = Win32Error;
    else if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        m_failure = GenericError;
    m_lastStatus = m_failure;
}

Status Graphics::Report(Status status) const {
    if (status != Ok) m_lastStatus = status;
    return status;
}

Status Graphics::Invalid() const {
    return Report(m_failure != Ok ? m_failure : InvalidParameter);
}

Status Graphics::GetLastStatus() const {
    const Status status = m_lastStatus;
    m_lastStatus = m_failure;
    return status;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
    if (m_failure != Ok) return Report(m_failure);
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return Report(InvalidParameter);
    m_smoothingMode = mode;
    return Ok;
}

SmoothingMode Graphics::GetSmoothingMode() const {
    return m_failure == Ok ? m_smoothingMode : SmoothingModeInvalid;
}

// One drawing call: checked, reported to the recorder, then rasterised on the DC's context inside a
// save/restore so that the DC keeps its own state.
Status Graphics::Render(DrawRecord&& record, const std::vector<PathFigure>& shape, const Pen* pen,
                        const Brush* brush) {
    if (m_failure != Ok) return Report(m_failure);
    ARGB fill = 0;
    if (pen ? !UsablePen(pen) : !BrushColor(brush, &fill)) return Report(InvalidParameter);
    cairo_t* cr = platform::gdi::GetDCCairo(m_hdc);
    if (!cr) return Report(Win32Error);

    record.hdc = m_hdc;
    record.smoothingMode = m_smoothingMode;
    record.transform = m_transform;
    if (pen)
        record.pen = RecordOf(*pen);
    else
        record.brushColor = fill;
    IDrawRecorder* recorder = detail::ActiveRecorder();
    if (recorder) {
        recorder->OnDraw(record);
        if (detail::ActiveRecordMode() == RecordMode::RecordOnly) return Ok;
    }

    // A path the caller is building is part of the DC's state too: set aside and put back.
    cairo_path_t* pending = cairo_has_current_point(cr) ? cairo_copy_path(cr) : nullptr;
    cairo_save(cr);
    cairo_new_path(cr);
    // Pixel centres on whole coordinates.
    cairo_translate(cr, 0.5, 0.5);
    const Transform& t = m_transform;
    cairo_matrix_t world;
    cairo_matrix_init(&world, t.m11, t.m12, t.m21, t.m22, t.dx, t.dy);
    cairo_transform(cr, &world);
    cairo_set_antialias(cr, Antialias(m_smoothingMode));
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    detail::AppendFigures(cr, shape);
    if (pen) {
        ApplyPen(cr, *pen);
        cairo_stroke(cr);
    } else {
        SetSource(cr, fill);
        cairo_set_fill_rule(cr, record.fillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                   : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    if (pending) {
        cairo_append_path(cr, pending);
        cairo_path_destroy(pending);
    }
    return Report(cairo_status(cr) == CAIRO_STATUS_SUCCESS ? Ok : GenericError);
}

Status Graphics::RenderBox(DrawOp op, const RectF& box, std::vector<PathFigure> (*shape)(const RectF&),
                           const Pen* pen, const Brush* brush) {
    if (!detail::Finite({box.X, box.Y, box.Width, box.Height}) || box.Width < 0 || box.Height < 0)
        return Invalid();
    DrawRecord record;
    record.op = op;
    record.rect = box;
    return Render(std::move(record), shape(box), pen, brush);
}

Status Graphics::RenderArc(DrawOp op, const RectF& box, REAL startAngle, REAL sweepAngle, const Pen* pen,
                           const Brush* brush) {
    if (!detail::Finite({box.X, box.Y, box.Width, box.Height, startAngle, sweepAngle}) || box.Width < 0 ||
        box.Height < 0)
        return Invalid();
    DrawRecord record;
    record.op = op;
    record.rect = box;
    record.startAngle = startAngle;
    record.sweepAngle = detail::ClampSweep(sweepAngle);
    return Render(std::move(record), detail::ArcShape(box, startAngle, sweepAngle, op != DrawOp::DrawArc),
                  pen, brush);
}

Status Graphics::Prepend(const Transform& next) {
    if (m_failure != Ok) return Report(m_failure);
    const Transform& m = m_transform;
    Transform combined;
    combined.m11 = next.m11 * m.m11 + next.m12 * m.m21;
    combined.m12 = next.m11 * m.m12 + next.m12 * m.m22;
    combined.m21 = next.m21 * m.m11 + next.m22 * m.m21;
    combined.m22 = next.m21 * m.m12 + next.m22 * m.m22;
    combined.dx = next.dx * m.m11 + next.dy * m.m21 + m.dx;
    combined.dy = next.dx * m.m12 + next.dy * m.m22 + m.dy;
    if (!detail::Finite({combined.m11, combined.m12, combined.m21, combined.m22, combined.dx, combined.dy}))
        return Report(InvalidParameter);
    m_transform = combined;
    return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy) {
    Transform next;
    next.dx = dx;
    next.dy = dy;
    return Prepend(next);
}

Status Graphics::RotateTransform(REAL angle) {
    if (!std::isfinite(angle)) return Invalid();
    // Exact at quarter turns, so rotated text and arcs land on whole pixels.
    const double radians = std::fmod(double(angle), 360.0) * M_PI / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    if (std::fabs(c) < 1e-12) c = 0;
    if (std::fabs(s) < 1e-12) s = 0;
    Transform next;
    next.m11 = REAL(c);
    next.m12 = REAL(s);
    next.m21 = REAL(-s);
    next.m22 = REAL(c);
    return Prepend(next);
}

Status Graphics::ScaleTransform(REAL sx, REAL sy) {
    Transform next;
    next.m11 = sx;
    next.m22 = sy;
    return Prepend(next);
}

Status Graphics::ResetTransform() {
    if (m_failure != Ok) return Report(m_failure);
    m_transform = Transform();
    return Ok;
}

Status Graphics::DrawArc(const Pen* pen, const RectF& box, REAL startAngle, REAL sweepAngle) {
    return RenderArc(DrawOp::DrawArc, box, startAngle, sweepAngle, pen, nullptr);
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                         REAL sweepAngle) {
    return DrawArc(pen, RectF(x, y, width, height), startAngle, sweepAngle);
}

Status Graphics::DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                         REAL sweepAngle) {
    return DrawArc(pen, RectF(Rect(x, y, width, height)), startAngle, sweepAngle);
}

Status Graphics::DrawPie(const Pen* pen, const RectF& box, REAL startAngle, REAL sweepAngle) {
    return RenderArc(DrawOp::DrawPie, box, startAngle, sweepAngle, pen, nullptr);
}

Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                         REAL sweepAngle) {
    return DrawPie(pen, RectF(x, y, width, height), startAngle, sweepAngle);
}

Status Graphics::DrawPie(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                         REAL sweepAngle) {
    return DrawPie(pen, RectF(Rect(x, y, width, height)), startAngle, sweepAngle);
}

Status Graphics::FillPie(const Brush* brush, const RectF& box, REAL startAngle, REAL sweepAngle) {
    return RenderArc(DrawOp::FillPie, box, startAngle, sweepAngle, nullptr, brush);
}

Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                         REAL sweepAngle) {
    return FillPie(brush, RectF(x, y, width, height), startAngle, sweepAngle);
}

Status Graphics::FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle,
                         REAL sweepAngle) {
    return FillPie(brush, RectF(Rect(x, y, width, height)), startAngle, sweepAngle);
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    return DrawLine(pen, PointF(x1, y1), PointF(x2, y2));
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return DrawLine(pen, PointF(REAL(x1), REAL(y1)), PointF(REAL(x2), REAL(y2)));
}

Status Graphics::DrawLine(const Pen* pen, const Point& p1, const Point& p2) {
    return DrawLine(pen, PointF(p1), PointF(p2));
}

Status Graphics::DrawLine(const Pen* pen, const PointF& p1, const PointF& p2) {
    if (!detail::Finite({p1.X, p1.Y, p2.X, p2.Y})) return Invalid();
    DrawRecord record;
    record.op = DrawOp::DrawLine;
    record.points = {p1, p2};
    return Render(std::move(record), detail::LineShape(p1, p2), pen, nullptr);
}

Status Graphics::DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3,
                            const PointF& p4) {
    if (!detail::Finite({p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y})) return Invalid();
    DrawRecord record;
    record.op = DrawOp::DrawBezier;
    record.points = {p1, p2, p3, p4};
    return Render(std::move(record), detail::BezierShape(p1, p2, p3, p4), pen, nullptr);
}

Status Graphics::DrawBezier(const Pen* pen, const Point& p1, const Point& p2, const Point& p3,
                            const Point& p4) {
    return DrawBezier(pen, PointF(p1), PointF(p2), PointF(p3), PointF(p4));
}

Status Graphics::DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                            REAL y4) {
    return DrawBezier(pen, PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
}

Status Graphics::DrawBezier(const Pen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
    return DrawBezier(pen, Point(x1, y1), Point(x2, y2), Point(x3, y3), Point(x4, y4));
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& box) {
    return RenderBox(DrawOp::DrawEllipse, box, detail::EllipseShape, pen, nullptr);
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return DrawEllipse(pen, RectF(x, y, width, height));
}

Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
    return DrawEllipse(pen, RectF(Rect(x, y, width, height)));
}

Status Graphics::DrawEllipse(const Pen* pen, const Rect& box) {
    return DrawEllipse(pen, RectF(box));
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& box) {
    return RenderBox(DrawOp::FillEllipse, box, detail::EllipseShape, nullptr, brush);
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return FillEllipse(brush, RectF(x, y, width, height));
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
    return FillEllipse(brush, RectF(Rect(x, y, width, height)));
}

Status Graphics::FillEllipse(const Brush* brush, const Rect& box) {
    return FillEllipse(brush, RectF(box));
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect) {
    return RenderBox(DrawOp::FillRectangle, rect, detail::RectangleShape, nullptr, brush);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return FillRectangle(brush, RectF(x, y, width, height));
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return FillRectangle(brush, RectF(Rect(x, y, width, height)));
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rect) {
    return FillRectangle(brush, RectF(rect));
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
    if (!points || count < 2 || !FinitePoints(points, count)) return Invalid();
    DrawRecord record;
    record.op = DrawOp::DrawPolygon;
    record.points.assign(points, points + count);
    return Render(std::move(record), detail::PolygonShape(points, count), pen, nullptr);
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) {
    const std::vector<PointF> converted = ToPointF(points, count);
    return DrawPolygon(pen, points ? converted.data() : nullptr, count);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode) {
    if (!points || count < 2 || !FinitePoints(points, count) ||
        (fillMode != FillModeAlternate && fillMode != FillModeWinding))
        return Invalid();
    DrawRecord record;
    record.op = DrawOp::FillPolygon;
    record.points.assign(points, points + count);
    record.fillMode = fillMode;
    return Render(std::move(record), detail::PolygonShape(points, count), nullptr, brush);
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode) {
    const std::vector<PointF> converted = ToPointF(points, count);
    return FillPolygon(brush, points ? converted.data() : nullptr, count, fillMode);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
    if (!path) return Invalid();
    DrawRecord record;
    record.op = DrawOp::DrawPath;
    record.figures = path->GetFigures();
    record.fillMode = path->GetFillMode();
    return Render(std::move(record), path->GetFigures(), pen, nullptr);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
    if (!path) return Invalid();
    DrawRecord record;
    record.op = DrawOp::FillPath;
    record.figures = path->GetFigures();
    record.fillMode = path->GetFillMode();
    return Render(std::move(record), path->GetFigures(), nullptr, brush);
}

} // namespace Gdiplus
