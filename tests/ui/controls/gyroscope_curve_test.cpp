// The motion curve: the Bézier's control points for the movement response, the start lifted by the
// compensation, and the compensation band.
#include <gtest/gtest.h>

#include "control_window.h"
#include "controls/GyroscopeCurveUI.h"

namespace {

using controltest::ControlWindow;
using Gdiplus::DrawOp;

class GyroscopeCurve : public ::testing::Test {
protected:
    ControlWindow w{LR"(<GyroscopeCurve name="g" width="280" height="210" moveresp="100"/>)", L"300,240"};
    CGyroscopeCurveUI* curve = w.Find<CGyroscopeCurveUI>(L"g");
};

TEST_F(GyroscopeCurve, ResponseAndCompensationPlaceTheControlPointsAndTheBand) {
    const RECT rc = curve->GetPos();
    const int ox = rc.left, oy = rc.bottom, xEnd = ox + 270, yTop = oy - 198;
    const struct {
        const char* what;
        int resp, comp;
        Gdiplus::PointF p0, p1, p2;
        float band; // height of the band, 0 for none
    } cases[] = {
        {"straight line, no band",
         100,
         0,
         {float(ox), float(oy)},
         {float(ox), float(oy)},
         {float(xEnd), float(yTop)},
         0},
        {"50 compensation lifts 40 pixels",
         100,
         50,
         {float(ox), float(oy - 40)},
         {float(ox), float(oy - 40)},
         {float(xEnd), float(yTop)},
         40},
        {"response 0 bows 150 pixels",
         0,
         0,
         {float(ox), float(oy)},
         {float(ox), float(oy - 150)},
         {float(xEnd - 150), float(yTop)},
         0},
        {"response 150 sags 60 pixels right",
         150,
         0,
         {float(ox), float(oy)},
         {float(ox + 60), float(oy)},
         {float(xEnd), float(yTop)},
         0},
        {"negative compensation: below the axis, no band",
         100,
         -50,
         {float(ox), float(oy + 39)},
         {float(ox), float(oy + 39)},
         {float(xEnd), float(yTop)},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        curve->SetMoveResp(c.resp);
        curve->SetDeadZoneComp(c.comp);
        const auto records = w.RecordForeground(curve);
        const auto beziers = controltest::OfKind(records, DrawOp::DrawBezier);
        ASSERT_EQ(beziers.size(), 1u);
        const auto& p = beziers[0].points;
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0].X, c.p0.X);
        EXPECT_EQ(p[0].Y, c.p0.Y);
        EXPECT_EQ(p[1].X, c.p1.X);
        EXPECT_EQ(p[1].Y, c.p1.Y);
        EXPECT_EQ(p[2].X, c.p2.X);
        EXPECT_EQ(p[2].Y, c.p2.Y);
        EXPECT_EQ(p[3].X, float(xEnd));
        EXPECT_EQ(p[3].Y, float(yTop));
        const auto bands = controltest::OfKind(records, DrawOp::FillRectangle);
        if (c.band == 0) {
            EXPECT_TRUE(bands.empty());
        } else {
            ASSERT_EQ(bands.size(), 1u);
            EXPECT_EQ(bands[0].rect.Height, c.band);
            EXPECT_EQ(bands[0].rect.Width, 270);
            EXPECT_EQ(bands[0].rect.Y, float(oy - 40));
        }
    }
}

TEST_F(GyroscopeCurve, AxesRunAlongTheWholeControl) {
    const auto lines = controltest::OfKind(w.RecordForeground(curve), DrawOp::DrawLine);
    ASSERT_GE(lines.size(), 2u);
    const RECT rc = curve->GetPos();
    EXPECT_EQ(lines[0].points[1].X, float(rc.right));
    EXPECT_EQ(lines[1].points[1].Y, float(rc.top));
    EXPECT_EQ(lines[0].pen->color, 0xFFE3E3E3u);
    EXPECT_EQ(lines.size(), 2u + 23u + 31u);
}

} // namespace
