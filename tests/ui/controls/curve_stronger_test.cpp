// The stronger curve: thumbs that keep their place relative to the free area when a band changes,
// without creeping; the posted notification of a band change; drags held out of the bands; the bands
// as drawn; painting that never moves a thumb or reports anything.
#include <gtest/gtest.h>

#include "control_window.h"
#include "controls/JoystickCurveStrongerUI.h"

namespace {

using controltest::ControlWindow;
using controltest::Note;
using Gdiplus::DrawOp;

const wchar_t kBody[] =
    LR"(<JoystickCurveStronger name="curve" width="290" height="220" thumbAcoordpos="30,30"
    thumbBcoordpos="70,70" sendmove="true"/>)";

class StrongerCurve : public ::testing::Test {
protected:
    ControlWindow w{kBody, L"300,240"};
    CJoystickCurveStrongerUI* curve = w.Find<CJoystickCurveStrongerUI>(L"curve");

    POINT At(int vx, int vy) const { return controltest::ExactPointer(curve->GridNow(), vx, vy); }
    void Fill(std::pair<int, int> a, std::pair<int, int> b) {
        curve->m_bFilling = true;
        curve->SetThumbValue(0, a.first, a.second, false);
        curve->SetThumbValue(1, b.first, b.second, false);
        curve->CalcValueOld();
        curve->m_bFilling = false;
    }
    static std::pair<int, int> A(const Note& n) { return curve::UnpackPoint(LPARAM(n.wParam)); }
    static std::pair<int, int> B(const Note& n) { return curve::UnpackPoint(n.lParam); }
};

TEST_F(StrongerCurve, RepeatedBandChangesNeverCreepTheThumbs) {
    Fill({53, 59}, {77, 91});
    for (int round = 0; round < 5; ++round) {
        for (int limit : {0, 17, 33, 5, 0}) {
            curve->SetBottomLimitLine(limit);
            curve->SetTopLimitLine(limit / 2);
        }
        EXPECT_EQ(curve->GetThumbValue(0), std::pair(53, 59)) << "round " << round;
        EXPECT_EQ(curve->GetThumbValue(1), std::pair(77, 91)) << "round " << round;
    }
}

TEST_F(StrongerCurve, ABottomBandSqueezesTheThumbsIntoTheFreeArea) {
    const struct {
        int relative;
        int absolute;
    } cases[] = {{0, 20}, {50, 60}, {100, 100}};
    for (const auto& c : cases) {
        curve->SetBottomLimitLine(0);
        Fill({10, c.relative}, {90, 100});
        curve->SetBottomLimitLine(20);
        EXPECT_EQ(curve->GetThumbValue(0).second, c.absolute) << c.relative;
        EXPECT_EQ(curve->GetThumbValue(0).first, 10) << "x keeps its place: the side bands are empty";
    }
}

TEST_F(StrongerCurve, ANarrowFreeAreaPutsTheThumbsAtFixedPlaces) {
    curve->SetBottomLimitLine(50);
    curve->SetTopLimitLine(40); // 10 % left
    Fill({12, 55}, {80, 58});
    EXPECT_EQ(curve->GetRelativeValue(0), std::pair(12, 30));
    EXPECT_EQ(curve->GetRelativeValue(1), std::pair(80, 70));
    curve->SetTopLimitLine(30); // 20 % now: 50 + 20 * 0.3 and 50 + 20 * 0.7
    EXPECT_EQ(curve->GetThumbValue(0).second, 56);
    EXPECT_EQ(curve->GetThumbValue(1).second, 64);
}

TEST_F(StrongerCurve, ABandChangePostsOneMoveAfterTheCallAndAnEqualValueNothing) {
    w.Pump();
    w.ClearNotes();
    curve->SetBottomLimitLine(20);
    EXPECT_TRUE(w.notes.empty()) << "posted, so delivered only after the call returns";
    w.Pump();
    auto moves = w.NotesOf(L"movevaluechanged");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(A(moves[0]), curve->GetThumbValue(0));
    EXPECT_EQ(B(moves[0]), curve->GetThumbValue(1));

    w.ClearNotes();
    const auto before = curve->GetThumbValue(0);
    curve->SetBottomLimitLine(20);
    curve->SetTopLimitLine(0);
    w.Pump();
    EXPECT_TRUE(w.notes.empty());
    EXPECT_EQ(curve->GetThumbValue(0), before);
}

TEST_F(StrongerCurve, DragsStopAtTheBandsAndAtTheOtherThumb) {
    Fill({30, 30}, {70, 70});
    curve->SetBottomLimitLine(20);
    curve->SetTopLimitLine(10);
    w.Pump();
    const auto a = curve->GetThumbValue(0);
    w.Press(At(a.first, a.second));
    w.Move(At(a.first, 5));
    EXPECT_EQ(curve->GetThumbValue(0).second, 20) << "held at the bottom band";
    w.Move(At(95, 99));
    EXPECT_EQ(curve->GetThumbValue(0), curve->GetThumbValue(1)) << "held at B";
    w.Release(At(95, 99));
    // B alone into the top band.
    curve->SetThumbValue(0, 10, 25, false);
    w.Pump();
    const auto b2 = curve->GetThumbValue(1);
    w.Press(At(b2.first, b2.second));
    w.Move(At(100, 100));
    w.Release(At(100, 100));
    EXPECT_EQ(curve->GetThumbValue(1), std::pair(100, 90));
}

TEST_F(StrongerCurve, ADragFollowsThePointerWithOneMovePerStepAndPaintingReportsNothing) {
    Fill({30, 30}, {70, 70});
    curve->SetBottomLimitLine(20); // relative 30 -> 20 + 80 * 0.3 = 44
    w.Pump();
    w.ClearNotes();
    const auto a = curve->GetThumbValue(0);
    w.Press(At(a.first, a.second));
    for (int y : {40, 50, 60}) {
        w.Move(At(25, y));
        EXPECT_EQ(curve->GetThumbValue(0), std::pair(25, y))
            << "under the pointer, not re-mapped into the band";
        curve->Invalidate();
        w.Pump(); // painting while a thumb is held
    }
    auto moves = w.NotesOf(L"movevaluechanged");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(A(moves[2]), std::pair(25, 60));
    w.Release(At(25, 60));
    EXPECT_EQ(w.NotesOf(L"valuechanged").size(), 1u);
    EXPECT_EQ(w.NotesOf(L"movevaluechanged").size(), 3u);
}

TEST_F(StrongerCurve, SideBandsFromTheLayoutChangeNothing) {
    ControlWindow other{LR"(<JoystickCurveStronger name="c" width="290" height="220" leftlimitline="20"
        rightlimitline="30" bottomlimitline="10"/>)",
                        L"300,240"};
    auto* c = other.Find<CJoystickCurveStrongerUI>(L"c");
    const auto records = other.RecordForeground(c);
    const auto bands = controltest::OfKind(records, DrawOp::FillRectangle);
    ASSERT_EQ(bands.size(), 1u) << "only the bottom band";
    const auto path = controltest::PathCorners(controltest::OfKind(records, DrawOp::DrawPath).at(0));
    EXPECT_EQ(path.front().X, c->GridNow().origin.x) << "the curve starts at the left axis";
}

TEST_F(StrongerCurve, DrawsTheBandsAndACurveBetweenTheirInnerCorners) {
    Fill({30, 30}, {70, 70});
    curve->SetBottomLimitLine(20);
    curve->SetTopLimitLine(10);
    const curve::Grid g = curve->GridNow();
    const auto records = w.RecordForeground(curve);
    const auto bands = controltest::OfKind(records, DrawOp::FillRectangle);
    ASSERT_EQ(bands.size(), 2u);
    // Bottom: 20 % of 198 = 39.6 -> 39; top: 19.8 -> 19.
    EXPECT_EQ(bands[0].rect.Y, g.origin.y - 39);
    EXPECT_EQ(bands[0].rect.Height, 39);
    EXPECT_EQ(bands[0].rect.Width, 270);
    EXPECT_EQ(bands[1].rect.Y, g.Top());
    EXPECT_EQ(bands[1].rect.Height, 19);
    EXPECT_EQ(*bands[0].brushColor, 0x88FC5800u);
    const auto paths = controltest::OfKind(records, DrawOp::DrawPath);
    ASSERT_EQ(paths.size(), 1u) << "no baseline";
    const auto corners = controltest::PathCorners(paths[0]);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0].Y, g.origin.y - 39);
    EXPECT_EQ(corners[3].X, g.Right());
    EXPECT_EQ(corners[3].Y, g.Top() + 19);
    EXPECT_EQ(controltest::OfKind(records, DrawOp::FillEllipse).size(), 2u);
}

} // namespace
