// The key indicator: test states through presses, releases, resets and disabling; the stick dot's
// place and colour; the shapes' outlines; key types in any letter case.
#include <gtest/gtest.h>

#include "control_window.h"
#include "controls/JoyKeyUI.h"

namespace {

using controltest::ControlWindow;
using Gdiplus::DrawOp;

constexpr DWORD kNormal = 0xFF707070, kPushed = 0xFFFC5800, kTested = 0xFF282828;

const wchar_t kBody[] = LR"(<JoyKey name="a" key_type="key_ABXY" width="40" height="40"/>
    <JoyKey name="stick" key_type="key_Thumb" width="100" height="100"/>
    <JoyKey name="home" key_type="KEY_HOME" width="40" height="46"/>
    <JoyKey name="m1" key_type="key_M1" width="60" height="30"/>
    <JoyKey name="up" key_type="Key_DPAD_UP" width="30" height="40"/>)";

class JoyKey : public ::testing::Test {
protected:
    ControlWindow w{kBody, L"200,400"};
    CJoyKeyUI* key = w.Find<CJoyKeyUI>(L"a");
    CJoyKeyUI* stick = w.Find<CJoyKeyUI>(L"stick");
};

TEST_F(JoyKey, PressesAndReleasesWalkTheTestStates) {
    const struct {
        const char* step;
        int expected;
    } steps[] = {{"release", 0}, {"press", 1},   {"release", 2}, {"press", 1},   {"release", 2},
                 {"reset", 0},   {"release", 0}, {"press", 1},   {"disable", 0}, {"release", 0}};
    for (const auto& s : steps) {
        const std::string step = s.step;
        if (step == "press")
            key->SetKeyPushed(true);
        else if (step == "release")
            key->SetKeyPushed(false);
        else if (step == "reset")
            key->ResetKeyState();
        else if (step == "disable") {
            key->SetEnabled(false);
            key->SetEnabled(true);
        }
        EXPECT_EQ(key->GetState(), s.expected) << step;
    }
}

TEST_F(JoyKey, TheFillShowsTheStateOnScreen) {
    const RECT rc = key->GetPos();
    const int cx = rc.left + 20, cy = rc.top + 20;
    const struct {
        void (*apply)(CJoyKeyUI*);
        DWORD colour;
    } cases[] = {
        {[](CJoyKeyUI*) {}, kNormal},
        {[](CJoyKeyUI* k) { k->SetKeyPushed(true); }, kPushed},
        {[](CJoyKeyUI* k) { k->SetKeyPushed(false); }, kTested},
        {[](CJoyKeyUI* k) {
             k->ResetKeyState();
             k->Invalidate();
         },
         kNormal},
    };
    for (const auto& c : cases) {
        c.apply(key);
        w.Pump();
        EXPECT_EQ(w.Pixel(cx, cy), c.colour);
    }
}

TEST_F(JoyKey, TheStickDotFollowsTheDeflection) {
    const RECT rc = stick->GetPos();
    const struct {
        short x, y;
        LONG dx, dy;
        bool drawn;
        DWORD colour;
    } cases[] = {
        {0, 0, 44, 44, true, 0xFF707070},     // centre: the resting colour
        {32767, 0, 94, 44, true, 0xFFFC5800}, // right edge
        {0, 32767, 44, -6, true, 0xFFFC5800}, // up is towards the top
        {-32767, -32767, -6, 94, true, 0xFFFC5800},
    };
    for (const auto& c : cases) {
        stick->SetThumbPosition(c.x, c.y);
        const POINT dot = stick->GetDotPosition();
        EXPECT_EQ(dot.x, rc.left + c.dx) << c.x << "," << c.y;
        EXPECT_EQ(dot.y, rc.top + c.dy) << c.x << "," << c.y;
        const auto fills = controltest::OfKind(w.RecordStatus(stick), DrawOp::FillEllipse);
        ASSERT_EQ(fills.size(), 2u); // centre point, dot
        EXPECT_EQ(fills[0].rect.X, float(rc.left + 44));
        EXPECT_EQ(fills[1].rect.X, float(dot.x));
        EXPECT_EQ(fills[1].rect.Width, 12);
        EXPECT_EQ(*fills[1].brushColor, c.colour);
    }
    const auto circles = controltest::OfKind(w.RecordStatus(stick), DrawOp::DrawEllipse);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].rect.Width, 100);
    EXPECT_EQ(circles[0].pen->width, 3);
}

TEST_F(JoyKey, ADotMoreThanItsRadiusOutsideIsNotDrawn) {
    ControlWindow other{LR"(<JoyKey name="s" key_type="key_Thumb" width="100" height="60"
        Key_Thumb_Have_Circle="false" Key_Thumb_Have_Center_Point="FALSE"/>)",
                        L"120,80"};
    auto* s = other.Find<CJoyKeyUI>(L"s");
    // Height 60 but the vertical uses the half width: full down puts the dot at T + 94, past B + r.
    s->SetThumbPosition(0, -32767);
    EXPECT_TRUE(other.RecordStatus(s).empty());
    s->SetThumbPosition(0, -20000); // T + 44 + 30 = T + 74: past B + r = T + 66
    EXPECT_TRUE(other.RecordStatus(s).empty());
    s->SetThumbPosition(0, -14000); // T + 44 + 21 = T + 65: within B + r
    const auto records = other.RecordStatus(s);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].op, DrawOp::FillEllipse);
}

TEST_F(JoyKey, KeyTypesMatchInAnyCaseAndUnknownValuesChangeNothing) {
    auto* home = w.Find<CJoyKeyUI>(L"home");
    EXPECT_EQ(home->GetKeyType(), JoyKey_Home);
    home->SetAttribute(L"key_type", L"key_nothing");
    EXPECT_EQ(home->GetKeyType(), JoyKey_Home);
    home->SetAttribute(L"KEY_TYPE", L"key_r3");
    EXPECT_EQ(home->GetKeyType(), JoyKey_R3);
    EXPECT_EQ(w.Find<CJoyKeyUI>(L"up")->GetKeyType(), JoyKey_DpadUp);
}

TEST_F(JoyKey, TheHexagonHasAVertexOnTopAndFlatSidesOnTheEdges) {
    auto* home = w.Find<CJoyKeyUI>(L"home");
    const RECT rc = home->GetPos();
    const auto records = w.RecordStatus(home);
    const auto fills = controltest::OfKind(records, DrawOp::FillPath);
    const auto outlines = controltest::OfKind(records, DrawOp::DrawPath);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].pen->lineJoin, Gdiplus::LineJoinRound);
    EXPECT_EQ(outlines[0].pen->width, 3);
    const auto corners = controltest::PathCorners(fills[0]);
    ASSERT_GE(corners.size(), 6u);
    EXPECT_EQ(corners[0].X, float(rc.left + 20));
    EXPECT_EQ(corners[0].Y, float(rc.top + 23 - 23)); // rho = trunc(20 / cos 30) = 23
    float minX = corners[0].X, maxX = corners[0].X;
    for (const auto& p : corners) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
    }
    EXPECT_NEAR(minX, float(rc.left), 1.0f);
    EXPECT_NEAR(maxX, float(rc.right), 1.0f);
}

TEST_F(JoyKey, ShapesFollowTheirOutlines) {
    auto* up = w.Find<CJoyKeyUI>(L"up");
    const RECT u = up->GetPos();
    const auto arrow =
        controltest::PathCorners(controltest::OfKind(w.RecordStatus(up), DrawOp::FillPath).at(0));
    ASSERT_EQ(arrow.size(), 6u);
    EXPECT_EQ(arrow[3].X, float(u.right - 15)); // the tip, pointing down
    EXPECT_EQ(arrow[3].Y, float(u.bottom));
    EXPECT_NEAR(arrow[2].Y, float(u.bottom) - 15 * 0.57735f, 1e-3);
    EXPECT_EQ(arrow[5].Y, float(u.top - 1));

    auto* m1 = w.Find<CJoyKeyUI>(L"m1");
    const RECT m = m1->GetPos();
    const auto records = w.RecordStatus(m1);
    const auto fill = controltest::OfKind(records, DrawOp::FillPath).at(0);
    EXPECT_EQ(*fill.brushColor, kNormal);
    ASSERT_EQ(fill.figures.size(), 1u);
    int arcs = 0;
    for (const auto& s : fill.figures[0].segments)
        if (s.type == Gdiplus::PathSegmentType::Arc) {
            ++arcs;
            EXPECT_EQ(s.box.Width, 18);
        }
    EXPECT_EQ(arcs, 4);
    EXPECT_EQ(fill.figures[0].segments[0].from.X, float(m.left + 8));
    EXPECT_EQ(controltest::OfKind(records, DrawOp::DrawPath).at(0).pen->color, 0xFF808080u);
}

TEST_F(JoyKey, ACircleKeyIsFilledAndOutlined) {
    key->SetKeyPushed(true);
    const auto records = w.RecordStatus(key);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].op, DrawOp::FillEllipse);
    EXPECT_EQ(*records[0].brushColor, kPushed);
    EXPECT_EQ(records[1].op, DrawOp::DrawEllipse);
    EXPECT_EQ(records[1].pen->width, 3);
}

TEST_F(JoyKey, At200PercentTheStickDotAndPensDouble) {
    w.SetScale(200);
    const RECT rc = stick->GetPos();
    ASSERT_EQ(rc.right - rc.left, 200);
    stick->SetThumbPosition(0, 0);
    const POINT dot = stick->GetDotPosition();
    EXPECT_EQ(dot.x, rc.left + 88);
    const auto records = w.RecordStatus(stick);
    const auto fills = controltest::OfKind(records, DrawOp::FillEllipse);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].rect.Width, 24);
    EXPECT_EQ(*fills[1].brushColor, 0xFF707070u);
    EXPECT_EQ(controltest::OfKind(records, DrawOp::DrawEllipse).at(0).pen->width, 6);
}

} // namespace
