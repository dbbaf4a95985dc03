// World transforms, arcs and pies: what is recorded and where the pixels land.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include "gdiplus.h"
#include "skinkit/dc.h"

using namespace Gdiplus;

namespace {

class ArcsAndTransforms : public ::testing::Test {
protected:
    int Alpha(int x, int y) const { return int(canvas.PixelAt(x, y) >> 24); }

    platform::gdi::ImageDC canvas{64, 64};
    Pen black{Color(0xFF000000), 1.0f};
    SolidBrush ink{Color(0xFF000000)};
};

void ExpectNear(const PointF& p, REAL x, REAL y) {
    EXPECT_NEAR(p.X, x, 1e-4) << "x";
    EXPECT_NEAR(p.Y, y, 1e-4) << "y";
}

TEST(WorldTransform, LaterCallsActFirstOnTheCoordinates) {
    platform::gdi::ImageDC dc(8, 8);
    Graphics g(dc.dc());
    ASSERT_EQ(g.TranslateTransform(10, 20), Ok);
    ASSERT_EQ(g.RotateTransform(90), Ok);
    // Rotated a quarter turn clockwise on the screen first, then moved.
    ExpectNear(g.GetTransform().Apply(PointF(5, 0)), 10, 25);
    ExpectNear(g.GetTransform().Apply(PointF(0, 5)), 5, 20);
    ASSERT_EQ(g.ScaleTransform(2, 3), Ok);
    ExpectNear(g.GetTransform().Apply(PointF(1, 1)), 7, 22);
    ASSERT_EQ(g.ResetTransform(), Ok);
    EXPECT_TRUE(g.GetTransform().IsIdentity());
}

TEST(WorldTransform, QuarterTurnsAreExactAndNonFiniteAnglesAreRefused) {
    platform::gdi::ImageDC dc(8, 8);
    Graphics g(dc.dc());
    struct Case {
        REAL angle;
        REAL x, y; // where (1, 0) goes
    } cases[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}, {-90, 0, -1}, {450, 0, 1}};
    for (const Case& c : cases) {
        g.ResetTransform();
        ASSERT_EQ(g.RotateTransform(c.angle), Ok);
        const PointF p = g.GetTransform().Apply(PointF(1, 0));
        EXPECT_EQ(p.X, c.x) << c.angle;
        EXPECT_EQ(p.Y, c.y) << c.angle;
    }
    g.ResetTransform();
    EXPECT_EQ(g.RotateTransform(NAN), InvalidParameter);
    EXPECT_EQ(g.TranslateTransform(INFINITY, 0), InvalidParameter);
    EXPECT_TRUE(g.GetTransform().IsIdentity());
}

TEST(WorldTransform, FailedGraphicsRefusesTransforms) {
    Graphics g(nullptr);
    EXPECT_NE(g.TranslateTransform(1, 1), Ok);
    EXPECT_NE(g.ResetTransform(), Ok);
}

TEST_F(ArcsAndTransforms, RecordsCarryTheBoxTheAnglesAndTheTransformInForce) {
    DrawRecording recording(RecordMode::RecordOnly);
    Graphics g(canvas.dc());
    g.TranslateTransform(4, 6);
    EXPECT_EQ(g.DrawArc(&black, 10, 10, 20, 20, 90.0f, 180.0f), Ok);
    EXPECT_EQ(g.DrawPie(&black, RectF(0, 0, 30, 30), 0.0f, 400.0f), Ok);
    EXPECT_EQ(g.FillPie(&ink, 1.0f, 2.0f, 3.0f, 4.0f, -45.0f, -90.0f), Ok);
    ASSERT_EQ(recording.records.size(), 3u);

    const DrawRecord& arc = recording.records[0];
    EXPECT_EQ(arc.op, DrawOp::DrawArc);
    EXPECT_EQ(arc.rect.X, 10);
    EXPECT_EQ(arc.rect.Width, 20);
    EXPECT_EQ(arc.startAngle, 90);
    EXPECT_EQ(arc.sweepAngle, 180);
    EXPECT_EQ(arc.transform.dx, 4);
    EXPECT_EQ(arc.transform.dy, 6);
    ASSERT_EQ(arc.figures.size(), 0u); // only path calls carry figures
    EXPECT_TRUE(arc.pen.has_value());

    EXPECT_EQ(recording.records[1].op, DrawOp::DrawPie);
    EXPECT_EQ(recording.records[1].sweepAngle, 360); // beyond a full turn: one turn
    EXPECT_EQ(recording.records[2].op, DrawOp::FillPie);
    EXPECT_EQ(recording.records[2].brushColor, 0xFF000000u);
    EXPECT_EQ(recording.records[2].sweepAngle, -90);
}

TEST_F(ArcsAndTransforms, BadArcsAreRefusedAndNotRecorded) {
    DrawRecording recording(RecordMode::RecordOnly);
    Graphics g(canvas.dc());
    EXPECT_EQ(g.DrawArc(&black, 0.0f, 0.0f, -1.0f, 5.0f, 0.0f, 90.0f), InvalidParameter);
    EXPECT_EQ(g.FillPie(&ink, 0.0f, 0.0f, 5.0f, 5.0f, NAN, 90.0f), InvalidParameter);
    EXPECT_EQ(g.DrawPie(nullptr, 0, 0, 5, 5, 0.0f, 90.0f), InvalidParameter);
    EXPECT_TRUE(recording.records.empty());
}

TEST_F(ArcsAndTransforms, APieFillsOnlyItsWedgeClockwiseFromItsStart) {
    Graphics g(canvas.dc());
    // The lower-right quarter of the disc of radius 20 around (32, 32).
    ASSERT_EQ(g.FillPie(&ink, 12, 12, 40, 40, 0.0f, 90.0f), Ok);
    EXPECT_EQ(Alpha(40, 40), 255); // below right of the centre
    EXPECT_EQ(Alpha(24, 40), 0);   // below left
    EXPECT_EQ(Alpha(40, 24), 0);   // above right
    EXPECT_EQ(Alpha(24, 24), 0);
    EXPECT_EQ(Alpha(50, 50), 0); // inside the box, outside the disc
}

TEST_F(ArcsAndTransforms, AnArcIsStrokedOpenWhileAPieOutlineReachesTheCentre) {
    {
        Graphics g(canvas.dc());
        ASSERT_EQ(g.DrawArc(&black, 12, 12, 40, 40, 180.0f, 180.0f), Ok); // the upper half
    }
    EXPECT_EQ(Alpha(32, 12), 255); // top of the circle
    EXPECT_EQ(Alpha(32, 52), 0);   // bottom is not part of the arc
    EXPECT_EQ(Alpha(32, 32), 0);   // open: no line back through the centre
    platform::gdi::ImageDC other(64, 64);
    {
        Graphics g(other.dc());
        ASSERT_EQ(g.DrawPie(&black, 12, 12, 40, 40, 0.0f, 90.0f), Ok);
    }
    EXPECT_EQ(int(other.PixelAt(40, 32) >> 24), 255); // the radius along +x
    EXPECT_EQ(int(other.PixelAt(32, 40) >> 24), 255); // the radius along +y
}

TEST_F(ArcsAndTransforms, DrawingFollowsTheTransformAndLeavesTheDCUntransformed) {
    {
        Graphics g(canvas.dc());
        g.TranslateTransform(32, 32);
        g.RotateTransform(90);
        // A horizontal line from the origin becomes a vertical one downwards from (32, 32).
        ASSERT_EQ(g.DrawLine(&black, 0, 0, 20, 0), Ok);
    }
    EXPECT_EQ(Alpha(32, 45), 255);
    EXPECT_EQ(Alpha(45, 32), 0);
    cairo_t* cr = platform::gdi::GetDCCairo(canvas.dc());
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    EXPECT_EQ(m.xx, 1);
    EXPECT_EQ(m.x0, 0);
    EXPECT_EQ(m.y0, 0);
}

} // namespace
