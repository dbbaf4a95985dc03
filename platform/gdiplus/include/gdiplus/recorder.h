#pragma once
// The recording double: while a recorder is installed, every drawing call of every Graphics that
// would draw is reported with its geometry, pen, brush and smoothing mode, in the caller's
// coordinates, so control tests check what was drawn rather than pixels.
#include <optional>
#include <vector>

#include "gdiplus/path.h"
#include "gdiplus/types.h"

namespace Gdiplus {

enum class DrawOp {
    DrawLine,
    DrawBezier,
    DrawPolygon,
    DrawEllipse,
    DrawPath,
    FillEllipse,
    FillRectangle,
    FillPolygon,
    FillPath,
    DrawArc,
    DrawPie,
    FillPie,
};

struct PenRecord {
    ARGB color = 0;
    REAL width = 0;
    DashStyle dashStyle = DashStyleSolid;
    LineJoin lineJoin = LineJoinMiter;
};

struct DrawRecord {
    DrawOp op = DrawOp::DrawLine;
    HDC hdc = nullptr;
    SmoothingMode smoothingMode = SmoothingModeDefault;
    std::optional<PenRecord> pen;   // the Draw operations
    std::optional<ARGB> brushColor; // the Fill operations with a solid brush
    std::vector<PointF> points;     // line: 2, Bézier: 4 (start, two controls, end), polygon: its vertices
    RectF rect;                     // ellipse box or rectangle
    FillMode fillMode = FillModeAlternate; // polygon and path fills
    std::vector<PathFigure> figures;       // paths
    REAL startAngle = 0;                   // arcs and pies, in the box `rect`
    REAL sweepAngle = 0;
    Transform transform; // the world transform in force; the geometry is before it
};

class IDrawRecorder {
public:
    virtual ~IDrawRecorder() = default;
    virtual void OnDraw(const DrawRecord& record) = 0;
};

enum class RecordMode {
    RecordOnly,    // nothing reaches the DC
    RecordAndDraw, // recorded, then drawn as usual
};

// Installs the process-wide recorder (null stops recording); returns the one it replaces.
IDrawRecorder* SetDrawRecorder(IDrawRecorder* recorder, RecordMode mode = RecordMode::RecordAndDraw);

// Collects the records while it lives, then puts back whatever recorder was there before.
class DrawRecording : public IDrawRecorder {
public:
    explicit DrawRecording(RecordMode mode = RecordMode::RecordAndDraw);
    ~DrawRecording() override;
    DrawRecording(const DrawRecording&) = delete;
    DrawRecording& operator=(const DrawRecording&) = delete;

    void OnDraw(const DrawRecord& record) override { records.push_back(record); }
    std::vector<DrawRecord> records;

private:
    IDrawRecorder* m_previous;
    RecordMode m_previousMode;
};

} // namespace Gdiplus
