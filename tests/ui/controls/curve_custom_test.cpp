// The custom curve: dragging its thumbs with the clamps, the notifications with packed points, and the
// grid, baseline, curve and thumbs as drawn at 100 % and 200 %.
#include <gtest/gtest.h>

#include "control_window.h"
#include "controls/JoystickCurveCustomUI.h"

namespace {

using controltest::ControlWindow;
using controltest::Note;
using Gdiplus::DrawOp;

const wchar_t kBody[] = LR"(<JoystickCurveCustom name="curve" width="290" height="220" thumbAcoordpos="30,30"
    thumbBcoordpos="70,70" sendmove="true"/><JoystickCurveCustom name="quiet" width="290" height="220"
    thumbAcoordpos="30,30" thumbBcoordpos="70,70"/>)";

class CustomCurve : public ::testing::Test {
protected:
    ControlWindow w{kBody, L"300,460"};
    CJoystickCurveCustomUI* curve = w.Find<CJoystickCurveCustomUI>(L"curve");

    POINT At(int vx, int vy) const { return controltest::ExactPointer(curve->GridNow(), vx, vy); }
    static std::pair<int, int> A(const Note& n) { return curve::UnpackPoint(LPARAM(n.wParam)); }
    static std::pair<int, int> B(const Note& n) { return curve::UnpackPoint(n.lParam); }
};

TEST_F(CustomCurve, OriginSitsHalfAThumbInsideTheBottomLeftCorner) {
    const RECT rc = curve->GetPos();
    const curve::Grid grid = curve->GridNow();
    EXPECT_EQ(grid.origin.x, rc.left + 5);   // (10 + 1) / 2
    EXPECT_EQ(grid.origin.y, rc.bottom - 6); // (10 + 2) / 2
    EXPECT_EQ(curve::PercentToPixel(grid, 50, 50).x, grid.origin.x + 135);
    EXPECT_EQ(curve::PercentToPixel(grid, 50, 50).y, grid.origin.y - 99);
}

TEST_F(CustomCurve, DraggingAPastBStopsAtBAndTheNextPressTakesA) {
    w.Press(At(30, 30));
    w.Move(At(90, 95));
    EXPECT_EQ(curve->GetThumbValue(0), std::pair(70, 70));
    EXPECT_EQ(curve->GetThumbValue(1), std::pair(70, 70));
    w.Release(At(90, 95));
    // Both thumbs on one point: a press there takes A, which can be pulled back down.
    w.Press(At(70, 70));
    w.Move(At(20, 40));
    w.Release(At(20, 40));
    EXPECT_EQ(curve->GetThumbValue(0), std::pair(20, 40));
    EXPECT_EQ(curve->GetThumbValue(1), std::pair(70, 70));
}

TEST_F(CustomCurve, ThumbsOnOnePointGiveTheMoveToTheOneThatCanFollowIt) {
    const struct {
        const char* what;
        std::pair<int, int> shared, to, a, b;
    } cases[] = {
        {"both at the origin, pulled up and right: B", {0, 0}, {40, 60}, {0, 0}, {40, 60}},
        {"both at the origin, pulled up only: B", {0, 0}, {0, 50}, {0, 0}, {0, 50}},
        {"both in the middle, pulled down and left: A", {50, 50}, {20, 30}, {20, 30}, {50, 50}},
        {"both in the middle, pulled up and left: A, held below B", {50, 50}, {20, 80}, {20, 50}, {50, 50}},
    };
    for (const auto& c : cases) {
        curve->SetThumbValue(0, c.shared.first, c.shared.second, false);
        curve->SetThumbValue(1, c.shared.first, c.shared.second, false);
        w.Press(At(c.shared.first, c.shared.second));
        w.Move(At(c.to.first, c.to.second));
        w.Release(At(c.to.first, c.to.second));
        EXPECT_EQ(curve->GetThumbValue(0), c.a) << c.what;
        EXPECT_EQ(curve->GetThumbValue(1), c.b) << c.what;
    }
}

TEST_F(CustomCurve, DraggedValuesAreClampedToTheGrid) {
    const curve::Grid grid = curve->GridNow();
    const struct {
        const char* what;
        int thumb;
        POINT to;
        std::pair<int, int> expected;
    } cases[] = {
        {"B beyond the top right", 1, POINT{grid.Right() + 40, grid.Top() - 40}, {100, 100}},
        {"A left of and below the origin", 0, POINT{grid.origin.x - 3, grid.origin.y + 2}, {0, 0}},
        {"A far left, kept below B", 0, POINT{grid.origin.x - 100, At(0, 90).y}, {0, 90}},
        {"B below A", 1, POINT{At(60, 0).x, grid.origin.y + 50}, {60, 90}},
    };
    for (const auto& c : cases) {
        const auto [x, y] = curve->GetThumbValue(c.thumb);
        w.Press(At(x, y));
        w.Move(c.to);
        w.Release(c.to);
        EXPECT_EQ(curve->GetThumbValue(c.thumb), c.expected) << c.what;
    }
}

TEST_F(CustomCurve, ReleaseSendsValueChangedWithBothPointsAlsoWithoutADrag) {
    const RECT rc = curve->GetPos();
    w.Press(POINT{rc.left + 150, rc.top + 20});
    w.Release(POINT{rc.left + 150, rc.top + 20});
    auto notes = w.NotesOf(L"valuechanged");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].sender, L"curve");
    EXPECT_EQ(A(notes[0]), std::pair(30, 30));
    EXPECT_EQ(B(notes[0]), std::pair(70, 70));

    // A right-button release ends a drag as well.
    w.ClearNotes();
    w.Press(At(70, 70));
    w.Move(At(80, 75));
    DuiLib::TEventUI up;
    up.Type = DuiLib::UIEVENT_RBUTTONUP;
    up.ptMouse = At(80, 75);
    curve->DoEvent(up);
    w.Move(At(90, 90));
    w.Release(At(90, 90));
    EXPECT_EQ(curve->GetThumbValue(1), std::pair(80, 75));
    notes = w.NotesOf(L"valuechanged");
    ASSERT_EQ(notes.size(), 2u); // the right release, then the left one
    EXPECT_EQ(B(notes[0]), std::pair(80, 75));
}

TEST_F(CustomCurve, MoveNotificationsComeOnlyWhileAThumbIsHeldAndOnlyWithSendMove) {
    w.Move(At(50, 50));
    w.Move(At(52, 50));
    EXPECT_TRUE(w.NotesOf(L"movevaluechanged").empty()) << "moving over the picture changes nothing";

    w.Press(At(30, 30));
    w.Move(At(40, 35));
    w.Move(At(45, 36));
    auto moves = w.NotesOf(L"movevaluechanged");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(A(moves[0]), std::pair(40, 35));
    EXPECT_EQ(A(moves[1]), std::pair(45, 36));
    EXPECT_EQ(B(moves[1]), std::pair(70, 70));
    EXPECT_TRUE(w.NotesOf(L"valuechanged").empty());
    w.Release(At(45, 36));

    w.ClearNotes();
    auto* quiet = w.Find<CJoystickCurveCustomUI>(L"quiet");
    const POINT a = curve::PercentToPixel(quiet->GridNow(), 30, 30);
    w.Press(a);
    w.Move(POINT{a.x + 20, a.y - 10});
    w.Release(POINT{a.x + 20, a.y - 10});
    EXPECT_TRUE(w.NotesOf(L"movevaluechanged").empty());
    ASSERT_EQ(w.NotesOf(L"valuechanged").size(), 1u);
    EXPECT_EQ(w.NotesOf(L"valuechanged")[0].sender, L"quiet");
}

TEST_F(CustomCurve, TheHandShowsOverAThumbOfAnEnabledCurveOnly) {
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND), arrow = LoadCursorW(nullptr, IDC_ARROW);
    const RECT rc = curve->GetPos();
    const struct {
        bool enabled;
        POINT at;
        HCURSOR expected;
    } cases[] = {
        {true, At(30, 30), hand},
        {false, At(30, 30), arrow},
        {true, At(70, 70), hand},
        {true, POINT{rc.left + 150, rc.top + 20}, arrow},
    };
    for (const auto& c : cases) {
        curve->SetEnabled(c.enabled);
        EXPECT_EQ(curve->GetControlFlags(), c.enabled ? UINT(UIFLAG_SETCURSOR) : 0u);
        DuiLib::TEventUI event;
        event.Type = DuiLib::UIEVENT_SETCURSOR;
        event.ptMouse = c.at;
        curve->DoEvent(event);
        EXPECT_EQ(GetCursor(), c.expected) << c.at.x << "," << c.at.y << " enabled " << c.enabled;
    }
}

TEST_F(CustomCurve, ADisabledCurveIgnoresTheMouse) {
    curve->SetEnabled(false);
    w.Press(At(30, 30));
    w.Move(At(10, 10));
    w.Release(At(10, 10));
    EXPECT_EQ(curve->GetThumbValue(0), std::pair(30, 30));
    EXPECT_TRUE(w.notes.empty());
}

TEST_F(CustomCurve, SetThumbValueStoresUnclampedAndNotifiesOnlyWhenAsked) {
    curve->SetThumbValue(0, 120, -20, false);
    curve->SetThumbValue(5, 10, 10, false); // any type but 0 is B
    EXPECT_EQ(curve->GetThumbValue(0), std::pair(120, -20));
    EXPECT_EQ(curve->GetThumbValue(1), std::pair(10, 10));
    EXPECT_EQ(curve->GetThumbValue(2), std::pair(0, 0));
    EXPECT_TRUE(w.notes.empty());
    curve->SetThumbValue(1, 60, 65, true);
    ASSERT_EQ(w.notes.size(), 1u);
    EXPECT_EQ(w.notes[0].type, L"valuechanged");
    EXPECT_EQ(A(w.notes[0]), std::pair(120, -20));
    EXPECT_EQ(B(w.notes[0]), std::pair(60, 65));
}

TEST_F(CustomCurve, DrawsAxesGridBaselineCurveAndThumbsWhereTheValuesFall) {
    curve->SetThumbValue(0, 120, -20, false); // outside the grid: drawn where it falls
    const auto records = w.RecordForeground(curve);
    const curve::Grid grid = curve->GridNow();
    const auto lines = controltest::OfKind(records, DrawOp::DrawLine);
    ASSERT_EQ(lines.size(), 2u + 23u + 31u);
    EXPECT_EQ(lines[0].points[1].X, grid.Right() + 8); // axes run 8 pixels beyond the grid
    EXPECT_EQ(lines[1].points[1].Y, grid.Top() - 8);
    EXPECT_EQ(lines[0].pen->width, 2);
    EXPECT_EQ(lines[2].pen->color, 0xFFDEDEDEu);

    const auto paths = controltest::OfKind(records, DrawOp::DrawPath);
    ASSERT_EQ(paths.size(), 2u);
    const auto baseline = controltest::PathCorners(paths[0]);
    ASSERT_EQ(baseline.size(), 2u);
    EXPECT_EQ(baseline[1].X, grid.Right());
    EXPECT_EQ(paths[0].pen->color, 0xFFE3E3E3u);
    const auto corners = controltest::PathCorners(paths[1]);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[1].X, grid.origin.x + 324); // 120 % of 270
    EXPECT_EQ(corners[1].Y, grid.origin.y + 39);  // -20 % of 198, truncated
    EXPECT_EQ(corners[3].Y, grid.Top());

    const auto thumbs = controltest::OfKind(records, DrawOp::FillEllipse);
    ASSERT_EQ(thumbs.size(), 2u);
    EXPECT_EQ(thumbs[0].rect.X, corners[1].X - 5);
    EXPECT_EQ(thumbs[0].rect.Width, 10);
    EXPECT_EQ(*thumbs[1].brushColor, 0xFFFC5800u);
}

TEST_F(CustomCurve, OnScreenTheThumbsCoverTheCurve) {
    w.Pump();
    const curve::Grid grid = curve->GridNow();
    const POINT a = curve::PercentToPixel(grid, 30, 30);
    EXPECT_EQ(w.Pixel(a.x, a.y), 0xFFFC5800u);
    EXPECT_EQ(w.Pixel(a.x + 3, a.y - 2), 0xFFFC5800u);
    // Between grid lines away from every line the white background shows.
    EXPECT_EQ(w.Pixel(grid.origin.x + 4 * 9 + 4, grid.origin.y - 18 * 9 - 4), 0xFFFFFFFFu);
}

TEST_F(CustomCurve, At200PercentTheGridThumbsAndPensDouble) {
    w.SetScale(200);
    const curve::Grid grid = curve->GridNow();
    EXPECT_EQ(grid.Width(), 540);
    EXPECT_EQ(grid.Height(), 396);
    const RECT rc = curve->GetPos();
    EXPECT_EQ(grid.origin.x, rc.left + 10);
    const auto records = w.RecordForeground(curve);
    const auto thumbs = controltest::OfKind(records, DrawOp::FillEllipse);
    ASSERT_EQ(thumbs.size(), 2u);
    EXPECT_EQ(thumbs[0].rect.Width, 20);
    EXPECT_EQ(thumbs[0].rect.X, grid.origin.x + 162 - 10); // 30 % of 540
    EXPECT_EQ(controltest::OfKind(records, DrawOp::DrawPath)[1].pen->width, 4);
    // The thumbs are taken where they are drawn at this scale too.
    w.Press(At(30, 30));
    w.Move(At(50, 50));
    w.Release(At(50, 50));
    EXPECT_EQ(curve->GetThumbValue(0), std::pair(50, 50));
}

} // namespace
