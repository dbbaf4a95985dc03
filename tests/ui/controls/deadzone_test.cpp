// The dead-zone pictures: accepted values, the inner disc's radius and colour, the outer ring's width
// and radius for a dead zone and for a compensation, the repaired range, and the circle radius limit.
#include <gtest/gtest.h>

#include "control_window.h"
#include "controls/JoystickCompensationDeadzoneUI.h"
#include "controls/JoystickDeadzoneUI.h"

namespace {

using controltest::ControlWindow;
using Gdiplus::DrawOp;

const wchar_t kBody[] = LR"(<JoystickCompensationDeadzone name="comp" width="240" height="240"/>
    <JoystickDeadzone name="plain" width="240" height="240" circleradius="80"/>)";

class Deadzone : public ::testing::Test {
protected:
    ControlWindow w{kBody, L"260,500"};
    CJoystickCompensationDeadzoneUI* comp = w.Find<CJoystickCompensationDeadzoneUI>(L"comp");
    CJoystickDeadzoneUI* plain = w.Find<CJoystickDeadzoneUI>(L"plain");

    // Radius of a circle drawn around the control's centre.
    static float Radius(const Gdiplus::DrawRecord& r) { return r.rect.Width / 2; }
};

TEST_F(Deadzone, TheCentreIsTheMiddleOfTheControl) {
    const RECT rc = comp->GetPos();
    EXPECT_EQ(comp->GetCenter().x, rc.left + 120);
    EXPECT_EQ(comp->GetCenter().y, rc.top + 120);
    const auto fills = controltest::OfKind(w.RecordForeground(comp), DrawOp::FillEllipse);
    ASSERT_EQ(fills.size(), 3u); // travel disc, inner disc, centre dot
    EXPECT_EQ(fills[0].rect.X, float(rc.left + 20));
    EXPECT_EQ(Radius(fills[0]), 100);
    EXPECT_EQ(Radius(fills[2]), 2);
    EXPECT_EQ(*fills[2].brushColor, 0xFF373737u);
}

TEST_F(Deadzone, ValuesOutsideTheRangeOrUnchangedAreIgnored) {
    const struct {
        int value;
        int stored;
    } cases[] = {{-30, -30}, {150, -30}, {-101, -30}, {100, 100}, {-100, -100}, {0, 0}};
    for (const auto& c : cases) {
        comp->SetValue(c.value);
        EXPECT_EQ(comp->GetValue(), c.stored) << c.value;
        comp->SetValue2(c.value);
        EXPECT_EQ(comp->GetValue2(), c.stored) << c.value;
    }
}

TEST_F(Deadzone, TheInnerDiscGrowsWithTheValueInTheColourOfItsSign) {
    const struct {
        int value;
        float radius;
        DWORD colour;
    } cases[] = {{-30, 30, 0xFFFC5800}, {45, 45, 0x88B6B6B6}, {0, 0, 0x88B6B6B6}, {100, 100, 0x88B6B6B6}};
    for (const auto& c : cases) {
        comp->SetValue(c.value);
        const auto records = w.RecordForeground(comp);
        const auto fills = controltest::OfKind(records, DrawOp::FillEllipse);
        ASSERT_EQ(fills.size(), 3u);
        EXPECT_EQ(Radius(fills[1]), c.radius) << c.value;
        EXPECT_EQ(*fills[1].brushColor, c.colour) << c.value;
        const auto outlines = controltest::OfKind(records, DrawOp::DrawEllipse);
        ASSERT_EQ(outlines.size(), 2u);
        EXPECT_EQ(Radius(outlines[0]), c.radius);
        EXPECT_EQ(outlines[0].pen->color, 0x3CFC5800u);
        EXPECT_EQ(outlines[0].pen->width, 2);
    }
}

TEST_F(Deadzone, TheOuterRingLiesInsideForADeadZoneAndOutsideForACompensation) {
    const struct {
        int value2;
        float radius, width;
        DWORD colour;
    } cases[] = {{20, 90, 20, 0x88B6B6B6},
                 {-20, 102, 4, 0xFFFC5800},
                 {0, 100, 0, 0x88B6B6B6},
                 {-100, 110, 20, 0xFFFC5800}};
    for (const auto& c : cases) {
        comp->SetValue2(c.value2);
        const auto outlines = controltest::OfKind(w.RecordForeground(comp), DrawOp::DrawEllipse);
        ASSERT_EQ(outlines.size(), 2u);
        EXPECT_EQ(Radius(outlines[1]), c.radius) << c.value2;
        EXPECT_EQ(outlines[1].pen->width, c.width) << c.value2;
        EXPECT_EQ(outlines[1].pen->color, c.colour) << c.value2;
    }
}

TEST_F(Deadzone, AnEmptyRangeIsRepairedAtPaintingAndAHigherMinimumLiftsANegativeValue) {
    comp->SetValue(-30);
    comp->SetMin(40);
    comp->SetMax(40);
    const auto fills = controltest::OfKind(w.RecordForeground(comp), DrawOp::FillEllipse);
    EXPECT_EQ(comp->GetMax(), 41);
    EXPECT_EQ(comp->GetValue(), -40);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(Radius(fills[1]), 0);
    comp->SetValue(-42);
    EXPECT_EQ(comp->GetValue(), -40) << "tested against the repaired maximum";
    comp->SetValue(41);
    EXPECT_EQ(comp->GetValue(), 41);
}

TEST_F(Deadzone, TheCircleRadiusStaysWithinHalfTheFixedSize) {
    EXPECT_EQ(plain->GetCircleRadius(), 80);
    for (int radius : {0, -5, 121}) {
        plain->SetCircleRadius(radius);
        EXPECT_EQ(plain->GetCircleRadius(), 80) << radius;
    }
    plain->SetCircleRadius(120);
    EXPECT_EQ(plain->GetCircleRadius(), 120);
    // Applied before the control has a fixed size, the radius is ignored.
    ControlWindow other{LR"(<JoystickDeadzone name="d" circleradius="50" width="240" height="240"/>)",
                        L"260,260"};
    EXPECT_EQ(other.Find<CJoystickDeadzoneUI>(L"d")->GetCircleRadius(), 100);
}

TEST_F(Deadzone, ThePlainPictureShowsItsValueAsTheInnerDisc) {
    plain->SetValue(150);
    EXPECT_EQ(plain->GetValue(), 0);
    plain->SetValue(-5);
    EXPECT_EQ(plain->GetValue(), 0) << "a dead zone is never negative";
    plain->SetValue(25);
    const auto fills = controltest::OfKind(w.RecordForeground(plain), DrawOp::FillEllipse);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(Radius(fills[0]), 80);
    EXPECT_EQ(Radius(fills[1]), 20); // 25 % of 80
    EXPECT_EQ(*fills[1].brushColor, 0x88B6B6B6u);
}

TEST_F(Deadzone, OnScreenTheCompensationDiscSitsInTheTravelDiscWithItsRingOutside) {
    comp->SetValue(-30);
    comp->SetValue2(-50); // a ring 10 pixels wide from R outwards
    w.Pump();
    const POINT c = comp->GetCenter();
    EXPECT_EQ(w.Pixel(c.x + 15, c.y), 0xFFFC5800u) << "inside the 30-pixel compensation disc";
    EXPECT_EQ(w.Pixel(c.x, c.y + 60), 0xFFFFFFFFu) << "travel disc";
    EXPECT_EQ(w.Pixel(c.x - 105, c.y), 0xFFFC5800u) << "outer ring, outside the travel disc";
    EXPECT_EQ(w.Pixel(c.x, c.y), 0xFF373737u) << "centre dot";
}

TEST_F(Deadzone, At200PercentTheRadiiDouble) {
    w.SetScale(200);
    comp->SetValue(-30);
    const auto fills = controltest::OfKind(w.RecordForeground(comp), DrawOp::FillEllipse);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(Radius(fills[0]), 200);
    EXPECT_EQ(Radius(fills[1]), 60);
    const RECT rc = comp->GetPos();
    EXPECT_EQ(comp->GetCenter().x, rc.left + 240);
}

} // namespace
