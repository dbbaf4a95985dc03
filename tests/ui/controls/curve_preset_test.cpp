// The preset curve: the floating point's accepted range and its notification, B carrying the
// floating point's x, and the reference and actual polylines as drawn.
#include <gtest/gtest.h>

#include "control_window.h"
#include "controls/JoystickCurvePresetUI.h"

namespace {

using controltest::ControlWindow;
using Gdiplus::DrawOp;

class SpecificCurve : public ::testing::Test {
protected:
    ControlWindow w{
        LR"(<JoystickCurveSpecific name="curve" width="280" height="210" fixedpointAcoordpos="20,10"
        fixedpointBcoordpos="60,40"/>)",
        L"300,240"};
    CJoystickCurveSpecificUI* curve = w.Find<CJoystickCurveSpecificUI>(L"curve");
};

TEST_F(SpecificCurve, FloatingYIsTakenFrom0To100AndReportedEveryTime) {
    const struct {
        int value;
        bool taken;
    } cases[] = {{-1, false}, {101, false}, {0, true}, {100, true}, {55, true}, {55, true}};
    int expected = 0;
    size_t sent = 0;
    for (const auto& c : cases) {
        curve->SetFloatPointValueY(c.value);
        if (c.taken) {
            expected = c.value;
            ++sent;
        }
        EXPECT_EQ(curve->GetFloatPoint().second, expected) << c.value;
        ASSERT_EQ(w.NotesOf(L"movevaluechanged").size(), sent) << c.value;
    }
    const auto last = w.NotesOf(L"movevaluechanged").back();
    EXPECT_EQ(curve::UnpackPoint(LPARAM(last.wParam)), std::pair(20, 10)); // A
    EXPECT_EQ(curve::UnpackPoint(last.lParam), std::pair(60, 55));         // F: B's x, its own y
}

TEST_F(SpecificCurve, SettingBMovesTheFloatingXAndKeepsItsY) {
    curve->SetFloatPointValueY(70);
    curve->SetFixedPoint(1, 45, 30);
    EXPECT_EQ(curve->GetFloatPoint(), std::pair(45, 70));
    EXPECT_EQ(curve->GetFixedPointCoordPos(1), std::pair(45, 30));
    EXPECT_EQ(curve->GetFixedPointCoordPos(2), std::pair(45, 30)); // any type but 0 is B
    curve->SetFixedPoint(0, 5, 120);                               // no range check
    EXPECT_EQ(curve->GetFixedPointCoordPos(0), std::pair(5, 120));
    EXPECT_EQ(curve->GetFloatPoint(), std::pair(45, 70));
    EXPECT_EQ(curve->GetFloatRangeY(), 20);
}

TEST_F(SpecificCurve, DrawsTheReferenceThroughBAndTheCurveThroughF) {
    curve->SetFloatPointValueY(50);
    const RECT rc = curve->GetPos();
    const curve::Grid g = curve->GridNow();
    EXPECT_EQ(g.origin.x, rc.left + 1);
    EXPECT_EQ(g.origin.y, rc.bottom - 1);
    const auto records = w.RecordForeground(curve);
    const auto paths = controltest::OfKind(records, DrawOp::DrawPath);
    ASSERT_EQ(paths.size(), 2u);
    const auto reference = controltest::PathCorners(paths[0]);
    const auto actual = controltest::PathCorners(paths[1]);
    ASSERT_EQ(reference.size(), 4u);
    ASSERT_EQ(actual.size(), 4u);
    EXPECT_EQ(paths[0].pen->color, 0xFFE3E3E3u);
    EXPECT_EQ(paths[1].pen->color, 0xFFFC5800u);
    EXPECT_EQ(reference[1].X, g.origin.x + 54); // A at 20 % of 270
    EXPECT_EQ(reference[2].X, g.origin.x + 162);
    EXPECT_EQ(reference[2].Y, g.origin.y - 79); // B at 40 % of 198
    EXPECT_EQ(actual[2].X, reference[2].X);
    EXPECT_EQ(actual[2].Y, g.origin.y - 99); // F at 50 %
    EXPECT_EQ(actual[3].X, g.Right());
    EXPECT_TRUE(controltest::OfKind(records, DrawOp::FillEllipse).empty()) << "no symbols at the points";
}

} // namespace
