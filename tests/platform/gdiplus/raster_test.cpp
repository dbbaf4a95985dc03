// Pixels at chosen places on an image DC: pixel centres, pen widths and dashes, smoothing, fill rules,
// blending and the DC's clip.
#include <gtest/gtest.h>

#include <cairo.h>

#include <numeric>
#include <string>
#include <vector>

#include "gdiplus.h"
#include "skinkit/dc.h"

using namespace Gdiplus;

namespace {

const SmoothingMode kAliased[] = {SmoothingModeDefault, SmoothingModeHighSpeed, SmoothingModeNone};
const SmoothingMode kSmooth[] = {SmoothingModeHighQuality, SmoothingModeAntiAlias};
const SmoothingMode kAll[] = {SmoothingModeDefault, SmoothingModeHighSpeed, SmoothingModeNone,
                              SmoothingModeHighQuality, SmoothingModeAntiAlias};

// Opaque black drawn on a transparent canvas, so a pixel's alpha is its coverage.
class GraphicsRaster : public ::testing::Test {
protected:
    int Alpha(int x, int y) const { return int(canvas.PixelAt(x, y) >> 24); }
    // Lengths of the alternating covered / uncovered runs along row y from x0 to x1 (exclusive),
    // starting with a covered run.
    std::vector<int> Runs(int y, int x0, int x1) const {
        std::vector<int> runs;
        bool inked = true;
        int length = 0;
        for (int x = x0; x < x1; ++x) {
            const bool here = Alpha(x, y) > 127;
            if (here == inked) {
                ++length;
                continue;
            }
            runs.push_back(length);
            inked = here;
            length = 1;
        }
        runs.push_back(length);
        return runs;
    }

    platform::gdi::ImageDC canvas{64, 64};
    Pen black{Color(0xFF000000), 1.0f};
    SolidBrush ink{Color(0xFF000000)};
};

TEST_F(GraphicsRaster, OnePixelLinesOnWholeCoordinatesCoverExactlyOneRowOrColumn) {
    for (REAL width : {1.0f, 0.0f}) {
        for (SmoothingMode mode : kAll) {
            SCOPED_TRACE("width " + std::to_string(width) + ", mode " + std::to_string(mode));
            canvas.Clear(0);
            Pen pen(Color(0xFF000000), width);
            Graphics g(canvas.dc());
            g.SetSmoothingMode(mode);
            ASSERT_EQ(g.DrawLine(&pen, 2, 10, 40, 10), Ok);
            ASSERT_EQ(g.DrawLine(&pen, 50, 2, 50, 40), Ok);
            for (int x : {3, 20, 39}) {
                EXPECT_EQ(Alpha(x, 10), 255) << "x " << x;
                EXPECT_EQ(Alpha(x, 9), 0) << "x " << x;
                EXPECT_EQ(Alpha(x, 11), 0) << "x " << x;
            }
            for (int y : {3, 20, 39}) {
                EXPECT_EQ(Alpha(50, y), 255) << "y " << y;
                EXPECT_EQ(Alpha(49, y), 0) << "y " << y;
                EXPECT_EQ(Alpha(51, y), 0) << "y " << y;
            }
        }
    }
}

TEST_F(GraphicsRaster, FlatCapsEndTheLineAtItsEndPoints) {
    Graphics g(canvas.dc());
    Pen pen(Color(0xFF000000), 4.0f);
    ASSERT_EQ(g.DrawLine(&pen, 10, 20, 30, 20), Ok);
    EXPECT_EQ(Alpha(10, 20), 255);
    EXPECT_EQ(Alpha(29, 20), 255);
    EXPECT_EQ(Alpha(9, 20), 0);
    EXPECT_EQ(Alpha(31, 20), 0);
}

TEST_F(GraphicsRaster, AliasedModesFillWholePixelsAndSmoothModesBlendTheEdges) {
    // The rectangle 2..12 has its edges on pixel centres: half of pixels 2 and 12 is inside.
    for (SmoothingMode mode : kAll) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        canvas.Clear(0);
        Graphics g(canvas.dc());
        g.SetSmoothingMode(mode);
        ASSERT_EQ(g.FillRectangle(&ink, 2.0f, 2.0f, 10.0f, 10.0f), Ok);
        const bool smooth = mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias;
        EXPECT_EQ(Alpha(7, 7), 255);
        if (smooth) {
            EXPECT_NEAR(Alpha(2, 7), 128, 2);
            EXPECT_NEAR(Alpha(12, 7), 128, 2);
            EXPECT_NEAR(Alpha(7, 2), 128, 2);
        } else {
            EXPECT_EQ(Alpha(2, 7), 255);
            EXPECT_EQ(Alpha(12, 7), 0);
            EXPECT_EQ(Alpha(7, 2), 255);
            EXPECT_EQ(Alpha(7, 12), 0);
        }
        EXPECT_EQ(Alpha(1, 7), 0);
        EXPECT_EQ(Alpha(13, 7), 0);
    }
}

TEST_F(GraphicsRaster, AliasedDiagonalEdgesHaveNoPartialPixelsSmoothOnesDo) {
    const Point triangle[3] = {Point(4, 4), Point(60, 4), Point(4, 40)};
    for (SmoothingMode mode : kAll) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        canvas.Clear(0);
        Graphics g(canvas.dc());
        g.SetSmoothingMode(mode);
        ASSERT_EQ(g.FillPolygon(&ink, triangle, 3), Ok);
        int partial = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                partial += Alpha(x, y) != 0 && Alpha(x, y) != 255;
        const bool smooth = mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias;
        if (smooth)
            EXPECT_GT(partial, 30);
        else
            EXPECT_EQ(partial, 0);
    }
}

TEST_F(GraphicsRaster, StrokesAreCentredOnTheOutline) {
    // A ring of width 6 around radius 20 covers radii 17..23.
    Graphics g(canvas.dc());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    Pen pen(Color(0xFF000000), 6.0f);
    ASSERT_EQ(g.DrawEllipse(&pen, 10, 10, 40, 40), Ok);
    for (int r : {18, 20, 22}) {
        EXPECT_EQ(Alpha(30 + r, 30), 255) << "radius " << r;
        EXPECT_EQ(Alpha(30, 30 - r), 255) << "radius " << r;
    }
    for (int r : {0, 15, 25}) {
        EXPECT_EQ(Alpha(30 + r, 30), 0) << "radius " << r;
        EXPECT_EQ(Alpha(30 - r, 30), 0) << "radius " << r;
    }
}

TEST_F(GraphicsRaster, FilledDiscStaysInsideItsBox) {
    Graphics g(canvas.dc());
    ASSERT_EQ(g.FillEllipse(&ink, 10, 10, 20, 20), Ok);
    EXPECT_EQ(Alpha(20, 20), 255);
    EXPECT_EQ(Alpha(11, 20), 255);
    EXPECT_EQ(Alpha(20, 11), 255);
    EXPECT_EQ(Alpha(11, 11), 0); // the box's corner is outside the disc
    EXPECT_EQ(Alpha(9, 20), 0);
    EXPECT_EQ(Alpha(31, 20), 0);
}

TEST_F(GraphicsRaster, SelfCrossingPolygonFollowsItsFillRule) {
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    const PointF star[5] = {PointF(32, 2), PointF(50, 58), PointF(3, 23), PointF(61, 23), PointF(14, 58)};
    struct Case {
        FillMode mode;
        int centre;
    };
    for (Case c : {Case{FillModeAlternate, 0}, Case{FillModeWinding, 255}}) {
        SCOPED_TRACE(c.mode == FillModeAlternate ? "alternate" : "winding");
        canvas.Clear(0);
        Graphics g(canvas.dc());
        ASSERT_EQ(g.FillPolygon(&ink, star, 5, c.mode), Ok);
        EXPECT_EQ(Alpha(32, 33), c.centre);
        EXPECT_EQ(Alpha(32, 10), 255); // the top point
        EXPECT_EQ(Alpha(10, 25), 255); // the left point
        EXPECT_EQ(Alpha(32, 60), 0);   // between the lower points
    }
}

TEST_F(GraphicsRaster, PathFillClosesOpenFiguresAndUsesThePathsFillMode) {
    // Two open, overlapping squares traced in the same direction.
    for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
        SCOPED_TRACE(mode == FillModeAlternate ? "alternate" : "winding");
        canvas.Clear(0);
        GraphicsPath path(mode);
        path.AddLine(4, 4, 30, 4);
        path.AddLine(30, 4, 30, 30);
        path.AddLine(30, 30, 4, 30);
        path.CloseFigure();
        path.AddLine(20, 20, 50, 20);
        path.AddLine(50, 20, 50, 50);
        path.AddLine(50, 50, 20, 50); // left open
        Graphics g(canvas.dc());
        ASSERT_EQ(g.FillPath(&ink, &path), Ok);
        EXPECT_EQ(Alpha(10, 10), 255);
        EXPECT_EQ(Alpha(40, 40), 255);
        EXPECT_EQ(Alpha(25, 25), mode == FillModeAlternate ? 0 : 255);
        EXPECT_EQ(Alpha(10, 40), 0);
    }
}

TEST_F(GraphicsRaster, DrawPathStrokesOpenFiguresOpenAndClosedOnesClosed) {
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "open");
        canvas.Clear(0);
        GraphicsPath path;
        path.AddLine(10, 10, 50, 10);
        path.AddLine(50, 10, 50, 50);
        if (close) path.CloseFigure();
        Graphics g(canvas.dc());
        Pen pen(Color(0xFF000000), 3.0f);
        ASSERT_EQ(g.DrawPath(&pen, &path), Ok);
        EXPECT_EQ(Alpha(30, 10), 255);
        EXPECT_EQ(Alpha(50, 30), 255);
        EXPECT_EQ(Alpha(30, 30), close ? 255 : 0); // on the closing diagonal
    }
}

TEST_F(GraphicsRaster, ArcsRunClockwiseForPositiveSweepsAndBackForNegativeOnes) {
    // Circle of radius 20 around (30, 30): right side at x = 50, left at x = 10, top at y = 10.
    struct Case {
        REAL start, sweep;
        bool right, left, top, bottom;
    };
    const Case cases[] = {
        {270, 180, true, false, true, true},  // top, right, bottom
        {270, -180, false, true, true, true}, // top, left, bottom
        {0, -180, true, true, true, false},   // right, top, left
        {0, 90, true, false, false, true},    // right to bottom
        {90, -90, true, false, false, true},  // bottom back to right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + " sweep " + std::to_string(c.sweep));
        canvas.Clear(0);
        GraphicsPath path;
        path.AddArc(10, 10, 40, 40, c.start, c.sweep);
        Graphics g(canvas.dc());
        Pen pen(Color(0xFF000000), 3.0f);
        ASSERT_EQ(g.DrawPath(&pen, &path), Ok);
        // Points 45° off each axis show which quarters the arc passes.
        const int o = 14; // 20·cos 45°
        const bool upperRight = c.right && c.top, lowerRight = c.right && c.bottom;
        const bool upperLeft = c.left && c.top, lowerLeft = c.left && c.bottom;
        EXPECT_EQ(Alpha(30 + o, 30 - o) > 127, upperRight);
        EXPECT_EQ(Alpha(30 + o, 30 + o) > 127, lowerRight);
        EXPECT_EQ(Alpha(30 - o, 30 - o) > 127, upperLeft);
        EXPECT_EQ(Alpha(30 - o, 30 + o) > 127, lowerLeft);
    }
}

TEST_F(GraphicsRaster, BezierBowsTowardsItsControlPoints) {
    Graphics g(canvas.dc());
    Pen pen(Color(0xFF000000), 2.0f);
    // From the lower left to the lower right, pulled up: the middle of the curve is at (32, 20).
    ASSERT_EQ(g.DrawBezier(&pen, Point(4, 50), Point(4, 10), Point(60, 10), Point(60, 50)), Ok);
    EXPECT_EQ(Alpha(32, 20), 255);
    EXPECT_EQ(Alpha(32, 50), 0);
    EXPECT_EQ(Alpha(4, 49), 255);
    EXPECT_EQ(Alpha(60, 49), 255);
}

TEST_F(GraphicsRaster, DashStylesRepeatTheirPatternInMultiplesOfTheWidth) {
    struct Case {
        DashStyle style;
        std::vector<int> period; // on, off, ... in pixels at width 2
    };
    const std::vector<Case> cases = {
        {DashStyleSolid, {48}},
        {DashStyleDash, {6, 2}},
        {DashStyleDot, {2, 2}},
        {DashStyleDashDot, {6, 2, 2, 2}},
        {DashStyleDashDotDot, {6, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        canvas.Clear(0);
        Pen pen(Color(0xFF000000), 2.0f);
        ASSERT_EQ(pen.SetDashStyle(c.style), Ok);
        Graphics g(canvas.dc());
        ASSERT_EQ(g.DrawLine(&pen, 4, 20, 52, 20), Ok);
        std::vector<int> expected;
        while (std::accumulate(expected.begin(), expected.end(), 0) < 48)
            expected.insert(expected.end(), c.period.begin(), c.period.end());
        EXPECT_EQ(Runs(20, 4, 52), expected);
        EXPECT_EQ(Alpha(3, 20), 0);
        EXPECT_EQ(Alpha(52, 20), 0);
    }
}

TEST_F(GraphicsRaster, RoundJoinsCutTheCornerThatMiterJoinsFill) {
    for (LineJoin join : {LineJoinMiter, LineJoinRound}) {
        SCOPED_TRACE(join == LineJoinRound ? "round" : "miter");
        canvas.Clear(0);
        Pen pen(Color(0xFF000000), 10.0f);
        pen.SetLineJoin(join);
        const Point corner[3] = {Point(10, 30), Point(30, 30), Point(30, 55)};
        GraphicsPath path;
        path.AddLine(corner[0], corner[1]);
        path.AddLine(corner[1], corner[2]);
        Graphics g(canvas.dc());
        ASSERT_EQ(g.DrawPath(&pen, &path), Ok);
        EXPECT_EQ(Alpha(34, 26), join == LineJoinRound ? 0 : 255); // 5.7 px from the corner
        EXPECT_EQ(Alpha(32, 28), 255);
    }
}

TEST_F(GraphicsRaster, TranslucentFillsBlendWithWhatIsThere) {
    struct Case {
        const char* name;
        DWORD background;
        DWORD expected;
    };
    const Case cases[] = {
        {"over white", 0xFFFFFFFF, 0xFF7777FF}, // 0x88 of blue, the rest white
        {"over red", 0xFFFF0000, 0xFF770088},
        {"over nothing", 0x00000000, 0x880000FF},
    };
    SolidBrush brush(Color(0x880000FF));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Clear(c.background);
        Graphics g(canvas.dc());
        g.SetSmoothingMode(SmoothingModeHighQuality);
        ASSERT_EQ(g.FillRectangle(&brush, 0, 0, 64, 64), Ok);
        const DWORD pixel = canvas.PixelAt(20, 20);
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 2)
                << "shift " << shift;
    }
}

TEST_F(GraphicsRaster, DrawingOutsideTheDCClipLeavesPixelsUntouched) {
    canvas.Clear(0xFF00FF00);
    cairo_t* cr = canvas.cairo();
    cairo_save(cr);
    cairo_rectangle(cr, 10, 10, 20, 20);
    cairo_clip(cr);
    {
        Graphics g(canvas.dc());
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        Pen pen(Color(0xFF000000), 5.0f);
        ASSERT_EQ(g.FillRectangle(&ink, 0, 0, 64, 64), Ok);
        ASSERT_EQ(g.DrawLine(&pen, 0, 40, 64, 40), Ok);
    }
    cairo_restore(cr);
    EXPECT_EQ(canvas.PixelAt(10, 10), 0xFF000000u);
    EXPECT_EQ(canvas.PixelAt(29, 29), 0xFF000000u);
    for (POINT p : {POINT{9, 20}, POINT{30, 20}, POINT{20, 9}, POINT{20, 30}, POINT{20, 40}, POINT{63, 63}})
        EXPECT_EQ(canvas.PixelAt(p.x, p.y), 0xFF00FF00u) << p.x << "," << p.y;
}

TEST_F(GraphicsRaster, TheDCKeepsItsOwnStateAcrossAndAfterDrawing) {
    cairo_t* cr = canvas.cairo();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_line_width(cr, 7.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_move_to(cr, 40, 40);
    cairo_line_to(cr, 50, 45); // a path the caller is still building
    Graphics g(canvas.dc());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    Pen pen(Color(0xFF000000), 2.0f);
    pen.SetDashStyle(DashStyleDot);
    ASSERT_EQ(g.DrawLine(&pen, 0, 5, 60, 5), Ok);
    ASSERT_EQ(g.FillRectangle(&ink, 0, 10, 5, 5), Ok);

    // Checked while the graphics object still lives: the caller may draw between its calls.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    EXPECT_EQ(matrix.x0, 0.0);
    EXPECT_EQ(matrix.y0, 0.0);
    EXPECT_EQ(cairo_get_antialias(cr), CAIRO_ANTIALIAS_GRAY);
    EXPECT_EQ(cairo_get_line_width(cr), 7.0);
    EXPECT_EQ(cairo_get_operator(cr), CAIRO_OPERATOR_SOURCE);
    EXPECT_EQ(cairo_get_dash_count(cr), 0);
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    EXPECT_EQ(x, 50.0);
    EXPECT_EQ(y, 45.0);
    cairo_path_t* path = cairo_copy_path(cr);
    EXPECT_EQ(path->num_data, 4); // the move and the line, nothing of ours
    cairo_path_destroy(path);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
}

TEST_F(GraphicsRaster, DegenerateShapesDrawNothingAndKeepTheDCUsable) {
    Graphics g(canvas.dc());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    Pen pen(Color(0xFF000000), 2.0f);
    pen.SetDashStyle(DashStyleDash);
    GraphicsPath path;
    path.AddArc(20.0f, 20.0f, 0.0f, 0.0f, 0.0f, 90.0f);
    EXPECT_EQ(g.FillEllipse(&ink, 20, 20, 0, 10), Ok);
    EXPECT_EQ(g.FillRectangle(&ink, 20, 20, 0, 0), Ok);
    EXPECT_EQ(g.DrawLine(&pen, 20, 20, 20, 20), Ok);
    EXPECT_EQ(g.DrawPath(&pen, &path), Ok);
    EXPECT_EQ(g.FillPath(&ink, &path), Ok);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(canvas.PixelAt(x, y), 0u) << x << "," << y;
    EXPECT_EQ(cairo_status(canvas.cairo()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(g.FillRectangle(&ink, 0, 0, 4, 4), Ok);
    EXPECT_EQ(Alpha(1, 1), 255);
}

} // namespace
