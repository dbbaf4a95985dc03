// Geometry as recorded: path figures with their end points and joins, and the recording double's
// report of each drawing call.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gdiplus.h"
#include "skinkit/dc.h"

using namespace Gdiplus;

namespace {

void ExpectPoint(const PointF& actual, const PointF& expected, const char* what) {
    EXPECT_NEAR(actual.X, expected.X, 1e-4) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-4) << what;
}

struct ArcCase {
    const char* name;
    RectF box;
    REAL start;
    REAL sweep;
    PointF from;
    PointF to;
    REAL recordedSweep;
};

TEST(GraphicsPathGeometry, ArcEndsFollowStartAndSweepClockwiseFromPositiveX) {
    const REAL d45 = REAL(10 * std::sqrt(0.5));
    const std::vector<ArcCase> cases = {
        {"top to right", RectF(0, 0, 20, 20), 270, 90, PointF(10, 0), PointF(20, 10), 90},
        {"right to bottom", RectF(0, 0, 20, 20), 0, 90, PointF(20, 10), PointF(10, 20), 90},
        {"left half, counter-clockwise", RectF(0, 0, 20, 20), 270, -180, PointF(10, 0), PointF(10, 20), -180},
        {"upper half, counter-clockwise", RectF(0, 0, 20, 20), 0, -180, PointF(20, 10), PointF(0, 10), -180},
        {"negative start", RectF(0, 0, 20, 20), -90, 180, PointF(10, 0), PointF(10, 20), 180},
        {"off the quarter turns", RectF(0, 0, 20, 20), 45, 90, PointF(10 + d45, 10 + d45),
         PointF(10 - d45, 10 + d45), 90},
        {"wide box: bottom to left", RectF(10, 0, 40, 20), 90, 90, PointF(30, 20), PointF(10, 10), 90},
        {"sweep beyond a turn", RectF(0, 0, 20, 20), 0, 450, PointF(20, 10), PointF(20, 10), 360},
        {"zero sweep", RectF(0, 0, 20, 20), 180, 0, PointF(0, 10), PointF(0, 10), 0},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsPath path;
        ASSERT_EQ(path.AddArc(c.box, c.start, c.sweep), Ok);
        ASSERT_EQ(path.GetFigures().size(), 1u);
        ASSERT_EQ(path.GetFigures()[0].segments.size(), 1u);
        const PathSegment& arc = path.GetFigures()[0].segments[0];
        EXPECT_EQ(arc.type, PathSegmentType::Arc);
        ExpectPoint(arc.from, c.from, "start point");
        ExpectPoint(arc.to, c.to, "end point");
        EXPECT_EQ(arc.sweepAngle, c.recordedSweep);
        PointF last;
        ASSERT_EQ(path.GetLastPoint(&last), Ok);
        ExpectPoint(last, c.to, "last point");
    }
}

TEST(GraphicsPathGeometry, IntegerArcOverloadTakesTheSameBox) {
    GraphicsPath path;
    ASSERT_EQ(path.AddArc(4, 6, 18, 18, 180.0f, 90.0f), Ok);
    const PathSegment& arc = path.GetFigures()[0].segments[0];
    EXPECT_EQ(arc.box.X, 4);
    EXPECT_EQ(arc.box.Width, 18);
    ExpectPoint(arc.from, PointF(4, 15), "start point");
    ExpectPoint(arc.to, PointF(13, 6), "end point");
}

struct JoinCase {
    const char* name;
    std::function<void(GraphicsPath&)> build;
    std::vector<PathSegmentType> types;
    std::vector<std::pair<PointF, PointF>> ends; // from, to of every segment
};

TEST(GraphicsPathGeometry, AdditionsJoinThePreviousEndOnlyWhenTheyStartElsewhere) {
    const auto L = PathSegmentType::Line;
    const auto A = PathSegmentType::Arc;
    const auto B = PathSegmentType::Bezier;
    const std::vector<JoinCase> cases = {
        {"line after an arc, apart",
         [](GraphicsPath& p) {
             p.AddArc(0, 0, 20, 20, 180.0f, 90.0f);
             p.AddLine(30, 0, 40, 0);
         },
         {A, L, L},
         {{PointF(0, 10), PointF(10, 0)}, {PointF(10, 0), PointF(30, 0)}, {PointF(30, 0), PointF(40, 0)}}},
        {"line starting at the arc's end",
         [](GraphicsPath& p) {
             p.AddArc(0, 0, 20, 20, 270.0f, 90.0f);
             p.AddLine(20, 10, 20, 30);
         },
         {A, L},
         {{PointF(10, 0), PointF(20, 10)}, {PointF(20, 10), PointF(20, 30)}}},
        {"arc after a line",
         [](GraphicsPath& p) {
             p.AddLine(0, 0, 10, 0);
             p.AddArc(10, 0, 20, 20, 0.0f, 90.0f);
         },
         {L, L, A},
         {{PointF(0, 0), PointF(10, 0)}, {PointF(10, 0), PointF(30, 10)}, {PointF(30, 10), PointF(20, 20)}}},
        {"rounded corner chain meets exactly",
         [](GraphicsPath& p) {
             p.AddLine(4.0f, 0.0f, 12.0f, 0.0f);
             p.AddArc(8.0f, 0.0f, 8.0f, 8.0f, 270.0f, 90.0f);
             p.AddLine(16.0f, 4.0f, 16.0f, 12.0f);
         },
         {L, A, L},
         {{PointF(4, 0), PointF(12, 0)}, {PointF(12, 0), PointF(16, 4)}, {PointF(16, 4), PointF(16, 12)}}},
        {"Bézier after a line",
         [](GraphicsPath& p) {
             p.AddLine(0, 0, 5, 5);
             p.AddBezier(Point(8, 8), Point(9, 0), Point(12, 0), Point(14, 8));
         },
         {L, L, B},
         {{PointF(0, 0), PointF(5, 5)}, {PointF(5, 5), PointF(8, 8)}, {PointF(8, 8), PointF(14, 8)}}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsPath path;
        c.build(path);
        ASSERT_EQ(path.GetFigures().size(), 1u);
        const std::vector<PathSegment>& segments = path.GetFigures()[0].segments;
        ASSERT_EQ(segments.size(), c.types.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            SCOPED_TRACE("segment " + std::to_string(i));
            EXPECT_EQ(segments[i].type, c.types[i]);
            ExpectPoint(segments[i].from, c.ends[i].first, "from");
            ExpectPoint(segments[i].to, c.ends[i].second, "to");
        }
    }
}

TEST(GraphicsPathGeometry, CloseFigureEndsTheFigureAndTheNextStartsWithoutJoin) {
    GraphicsPath path;
    EXPECT_EQ(path.CloseFigure(), Ok); // nothing to close yet
    EXPECT_TRUE(path.GetFigures().empty());
    path.AddLine(0, 0, 10, 0);
    path.AddLine(10, 0, 10, 10);
    path.CloseFigure();
    path.AddLine(20, 20, 30, 20);
    ASSERT_EQ(path.GetFigures().size(), 2u);
    EXPECT_TRUE(path.GetFigures()[0].closed);
    EXPECT_EQ(path.GetFigures()[0].segments.size(), 2u);
    EXPECT_FALSE(path.GetFigures()[1].closed);
    ASSERT_EQ(path.GetFigures()[1].segments.size(), 1u);
    ExpectPoint(path.GetFigures()[1].segments[0].from, PointF(20, 20), "new figure start");
}

TEST(GraphicsPathGeometry, ResetEmptiesThePathAndRestoresAlternateFill) {
    GraphicsPath path(FillModeWinding);
    path.AddLine(0, 0, 10, 10);
    path.AddArc(0, 0, 10, 10, 0.0f, 90.0f);
    ASSERT_EQ(path.Reset(), Ok);
    EXPECT_TRUE(path.GetFigures().empty());
    EXPECT_EQ(path.GetFillMode(), FillModeAlternate);
    PointF last;
    EXPECT_EQ(path.GetLastPoint(&last), InvalidParameter);
    path.AddLine(50, 50, 60, 50);
    ASSERT_EQ(path.GetFigures().size(), 1u);
    EXPECT_EQ(path.GetFigures()[0].segments.size(), 1u); // no join back to the old end
}

TEST(GraphicsPathGeometry, BadAdditionsAreRefusedAndLeaveThePath) {
    GraphicsPath path;
    path.AddLine(0, 0, 10, 0);
    EXPECT_EQ(path.AddArc(0.0f, 0.0f, -4.0f, 4.0f, 0.0f, 90.0f), InvalidParameter);
    EXPECT_EQ(path.AddLine(0.0f, 0.0f, std::nanf(""), 1.0f), InvalidParameter);
    EXPECT_EQ(path.AddArc(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, INFINITY), InvalidParameter);
    EXPECT_EQ(path.SetFillMode(FillMode(5)), InvalidParameter);
    EXPECT_EQ(path.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(path.GetLastStatus(), Ok);
    ASSERT_EQ(path.GetFigures().size(), 1u);
    EXPECT_EQ(path.GetFigures()[0].segments.size(), 1u);
    EXPECT_EQ(path.GetFillMode(), FillModeAlternate);
}

// The recording double, one primitive at a time.
class RecordingDouble : public ::testing::Test {
protected:
    platform::gdi::ImageDC canvas{40, 40};
};

struct PrimitiveCase {
    const char* name;
    std::function<Status(Graphics&, const Pen&, const Brush&)> draw;
    DrawOp op;
    bool stroked;
    std::vector<PointF> points;
    RectF rect;
    FillMode fillMode;
};

TEST_F(RecordingDouble, EachPrimitiveReportsItsGeometryPenOrBrushAndSmoothing) {
    const Point triangle[3] = {Point(5, 1), Point(1, 9), Point(9, 9)};
    const std::vector<PrimitiveCase> cases = {
        {"line",
         [](Graphics& g, const Pen& p, const Brush&) { return g.DrawLine(&p, 1, 2, 30, 2); },
         DrawOp::DrawLine,
         true,
         {PointF(1, 2), PointF(30, 2)},
         RectF(),
         FillModeAlternate},
        {"Bézier keeps start, controls and end in order",
         [](Graphics& g, const Pen& p, const Brush&) {
             return g.DrawBezier(&p, Point(0, 30), Point(0, 5), Point(25, 0), Point(30, 0));
         },
         DrawOp::DrawBezier,
         true,
         {PointF(0, 30), PointF(0, 5), PointF(25, 0), PointF(30, 0)},
         RectF(),
         FillModeAlternate},
        {"real Bézier",
         [](Graphics& g, const Pen& p, const Brush&) {
             return g.DrawBezier(&p, 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f);
         },
         DrawOp::DrawBezier,
         true,
         {PointF(0.5f, 1.5f), PointF(2.5f, 3.5f), PointF(4.5f, 5.5f), PointF(6.5f, 7.5f)},
         RectF(),
         FillModeAlternate},
        {"ellipse outline",
         [](Graphics& g, const Pen& p, const Brush&) { return g.DrawEllipse(&p, Rect(3, 4, 20, 10)); },
         DrawOp::DrawEllipse,
         true,
         {},
         RectF(3, 4, 20, 10),
         FillModeAlternate},
        {"disc",
         [](Graphics& g, const Pen&, const Brush& b) { return g.FillEllipse(&b, 2.5f, 3.0f, 6.0f, 6.0f); },
         DrawOp::FillEllipse,
         false,
         {},
         RectF(2.5f, 3, 6, 6),
         FillModeAlternate},
        {"rectangle",
         [](Graphics& g, const Pen&, const Brush& b) { return g.FillRectangle(&b, 0, 0, 39, 19); },
         DrawOp::FillRectangle,
         false,
         {},
         RectF(0, 0, 39, 19),
         FillModeAlternate},
        {"polygon outline",
         [&triangle](Graphics& g, const Pen& p, const Brush&) { return g.DrawPolygon(&p, triangle, 3); },
         DrawOp::DrawPolygon,
         true,
         {PointF(5, 1), PointF(1, 9), PointF(9, 9)},
         RectF(),
         FillModeAlternate},
        {"polygon fill with winding",
         [&triangle](Graphics& g, const Pen&, const Brush& b) {
             return g.FillPolygon(&b, triangle, 3, FillModeWinding);
         },
         DrawOp::FillPolygon,
         false,
         {PointF(5, 1), PointF(1, 9), PointF(9, 9)},
         RectF(),
         FillModeWinding},
    };
    Pen pen(Color(0xFF102030), 3.0f);
    pen.SetDashStyle(DashStyleDashDot);
    pen.SetLineJoin(LineJoinRound);
    SolidBrush brush(Color(0x88405060));
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawRecording recording;
        Graphics g(canvas.dc());
        g.SetSmoothingMode(SmoothingModeHighQuality);
        ASSERT_EQ(c.draw(g, pen, brush), Ok);
        ASSERT_EQ(recording.records.size(), 1u);
        const DrawRecord& r = recording.records[0];
        EXPECT_EQ(r.op, c.op);
        EXPECT_EQ(r.hdc, canvas.dc());
        EXPECT_EQ(r.smoothingMode, SmoothingModeHighQuality);
        ASSERT_EQ(r.points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
            ExpectPoint(r.points[i], c.points[i], "point");
        EXPECT_EQ(r.rect.X, c.rect.X);
        EXPECT_EQ(r.rect.Y, c.rect.Y);
        EXPECT_EQ(r.rect.Width, c.rect.Width);
        EXPECT_EQ(r.rect.Height, c.rect.Height);
        EXPECT_EQ(r.fillMode, c.fillMode);
        ASSERT_EQ(r.pen.has_value(), c.stroked);
        ASSERT_EQ(r.brushColor.has_value(), !c.stroked);
        if (c.stroked) {
            EXPECT_EQ(r.pen->color, 0xFF102030u);
            EXPECT_EQ(r.pen->width, 3.0f);
            EXPECT_EQ(r.pen->dashStyle, DashStyleDashDot);
            EXPECT_EQ(r.pen->lineJoin, LineJoinRound);
        } else {
            EXPECT_EQ(*r.brushColor, 0x88405060u);
        }
    }
}

TEST_F(RecordingDouble, PathCallsCarryTheFiguresAndTheFillMode) {
    DrawRecording recording;
    Graphics g(canvas.dc());
    Pen pen(Color(0xFF000000), 2.0f);
    SolidBrush brush(Color(0xFF00FF00));
    GraphicsPath path(FillModeWinding);
    path.AddLine(0, 0, 10, 0);
    path.AddArc(0, 0, 20, 20, 270.0f, 90.0f);
    path.CloseFigure();
    ASSERT_EQ(g.DrawPath(&pen, &path), Ok);
    path.Reset();
    path.AddLine(1, 1, 2, 2);
    ASSERT_EQ(g.FillPath(&brush, &path), Ok);

    ASSERT_EQ(recording.records.size(), 2u);
    const DrawRecord& drawn = recording.records[0];
    EXPECT_EQ(drawn.op, DrawOp::DrawPath);
    ASSERT_EQ(drawn.figures.size(), 1u);
    EXPECT_TRUE(drawn.figures[0].closed);
    ASSERT_EQ(drawn.figures[0].segments.size(), 2u); // the arc starts where the line ends
    EXPECT_EQ(drawn.figures[0].segments[1].type, PathSegmentType::Arc);
    EXPECT_EQ(drawn.fillMode, FillModeWinding);
    const DrawRecord& filled = recording.records[1];
    EXPECT_EQ(filled.op, DrawOp::FillPath);
    ASSERT_EQ(filled.figures.size(), 1u); // the record is a copy: Reset did not reach it
    EXPECT_EQ(filled.fillMode, FillModeAlternate);
}

TEST_F(RecordingDouble, RecordOnlyLeavesTheCanvasWhileRecordAndDrawPaints) {
    SolidBrush brush(Color(0xFFFF0000));
    for (RecordMode mode : {RecordMode::RecordOnly, RecordMode::RecordAndDraw}) {
        SCOPED_TRACE(mode == RecordMode::RecordOnly ? "record only" : "record and draw");
        canvas.Clear(0);
        DrawRecording recording(mode);
        Graphics g(canvas.dc());
        ASSERT_EQ(g.FillRectangle(&brush, 0, 0, 40, 40), Ok);
        EXPECT_EQ(recording.records.size(), 1u);
        EXPECT_EQ(canvas.PixelAt(20, 20), mode == RecordMode::RecordOnly ? 0u : 0xFFFF0000u);
    }
}

TEST_F(RecordingDouble, NestedRecordingsRestoreTheOuterOneAndFailedCallsAreNotRecorded) {
    SolidBrush brush(Color(0xFF0000FF));
    DrawRecording outer(RecordMode::RecordOnly);
    {
        DrawRecording inner;
        Graphics g(canvas.dc());
        g.FillRectangle(&brush, 0, 0, 4, 4);
        EXPECT_EQ(g.FillRectangle(static_cast<const Brush*>(nullptr), 0, 0, 4, 4), InvalidParameter);
        EXPECT_EQ(inner.records.size(), 1u);
    }
    Graphics g(canvas.dc());
    g.FillRectangle(&brush, 10, 10, 4, 4);
    EXPECT_EQ(outer.records.size(), 1u);
    EXPECT_EQ(canvas.PixelAt(1, 1), 0xFF0000FFu); // the inner recording also draws
    EXPECT_EQ(canvas.PixelAt(11, 11), 0u);        // the outer one only records
}

} // namespace
