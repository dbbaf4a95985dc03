// The colour wheel: hue from the angle, saturation from the distance, one "colorchanged" per pick.
#include <gtest/gtest.h>

#include <gdiplus.h>

#include "TempDir.h"
#include "canvas.h"
#include "controls/ColorWheelUI.h"
#include "keymap/ControlRegistry.h"
#include "notes.h"
#include "skin_files.h"

using namespace DuiLib;
using controls2::MouseEvent;

namespace {

class ColorWheel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCustomControls(); }
    void SetUp() override {
        skintest::WriteZip((dir / "skin.dll").string(),
                           {{"UI/wheel.png", skintest::MakePng(200, 200, skintest::Solid(0xFF808080))}});
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
    }

    // A 300 × 300 wheel control at the window's corner: centre (150, 150).
    CColorWheelUI* Load(const wchar_t* extra = L"") {
        const std::wstring xml =
            std::wstring(L"<VerticalLayout><ColorWheel name='wheel' width='300' height='300' "
                         L"thumbsize='10,10' ") +
            extra + L"/></VerticalLayout>";
        if (!scene.Load(xml.c_str())) return nullptr;
        scene.Render();
        return scene.FindAs<CColorWheelUI>(L"wheel");
    }
    CColorWheelUI* LoadWithImage() { return Load(L"circleimage='UI\\wheel.png'"); }

    void Press(CColorWheelUI* w, int x, int y) {
        TEventUI e = MouseEvent(UIEVENT_BUTTONDOWN, x, y);
        w->DoEvent(e);
    }
    void Move(CColorWheelUI* w, int x, int y) {
        TEventUI e = MouseEvent(UIEVENT_MOUSEMOVE, x, y);
        w->DoEvent(e);
    }
    void Release(CColorWheelUI* w, int x, int y) {
        TEventUI e = MouseEvent(UIEVENT_BUTTONUP, x, y);
        w->DoEvent(e);
    }

    testing_support::TempDir dir;
    skintest::Scene scene{320, 320};
};

TEST_F(ColorWheel, APressPicksHueByAngleAndSaturationByDistance) {
    CColorWheelUI* wheel = LoadWithImage();
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->GetWheelSize().cx, 200);
    const struct {
        POINT at;
        int hue;
        int saturation;
    } cases[] = {
        {{250, 150}, 0, 100},  {{150, 50}, 90, 100}, {{50, 150}, 180, 100}, {{150, 250}, 270, 100},
        {{200, 150}, 0, 50},   {{200, 100}, 45, 71}, {{100, 100}, 135, 71}, {{100, 200}, 225, 71},
        {{200, 200}, 315, 71}, {{150, 150}, 0, 0},   {{151, 150}, 0, 1},    {{249, 151}, 359, 100},
    };
    for (const auto& c : cases) {
        Press(wheel, c.at.x, c.at.y);
        EXPECT_EQ(wheel->GetHue(), c.hue) << c.at.x << "," << c.at.y;
        EXPECT_EQ(wheel->GetSaturation(), c.saturation) << c.at.x << "," << c.at.y;
        EXPECT_EQ(wheel->GetSelectorPos().x, c.at.x);
        EXPECT_EQ(wheel->GetSelectorPos().y, c.at.y);
        Release(wheel, c.at.x, c.at.y);
    }
}

TEST_F(ColorWheel, PicksStayInRangeAtTheRimAndOutsideChangesNothing) {
    CColorWheelUI* wheel = LoadWithImage();
    ASSERT_NE(wheel, nullptr);
    Press(wheel, 221, 221); // distance 100.4: outside
    EXPECT_EQ(wheel->GetSaturation(), 0);
    Press(wheel, 220, 221); // distance 99.7: inside, rounded up to 100
    EXPECT_EQ(wheel->GetSaturation(), 100);
    EXPECT_GE(wheel->GetHue(), 0);
    EXPECT_LT(wheel->GetHue(), 360);
    // A drag that leaves the wheel keeps the last point inside it.
    Move(wheel, 200, 150);
    EXPECT_EQ(wheel->GetSaturation(), 50);
    Move(wheel, 300, 300);
    EXPECT_EQ(wheel->GetSaturation(), 50);
    EXPECT_EQ(wheel->GetSelectorPos().x, 200);
}

TEST_F(ColorWheel, OnePickSendsOneColourChangeWithTheChosenColour) {
    CColorWheelUI* wheel = LoadWithImage();
    ASSERT_NE(wheel, nullptr);
    controls2::Notes notes(scene.pm);
    Press(wheel, 250, 150);
    Move(wheel, 249, 150);
    Move(wheel, 250, 150);
    Release(wheel, 250, 150);
    ASSERT_EQ(notes.Types(), std::vector<std::wstring>{L"colorchanged"});
    EXPECT_EQ(notes.sent[0].wParam, 0xFFFF0000u);
    EXPECT_EQ(wheel->GetColor(), 0xFFFF0000u);
    Press(wheel, 150, 50); // hue 90, full saturation: yellow-green
    Release(wheel, 150, 50);
    ASSERT_EQ(notes.sent.size(), 2u);
    EXPECT_EQ(notes.sent[1].wParam, 0xFF80FF00u);

    // A release after a press outside sends nothing.
    Press(wheel, 5, 5);
    Release(wheel, 5, 5);
    EXPECT_EQ(notes.sent.size(), 2u);
}

TEST_F(ColorWheel, ADisabledWheelFollowsThePointerButSendsNothing) {
    CColorWheelUI* wheel = LoadWithImage();
    ASSERT_NE(wheel, nullptr);
    wheel->SetEnabled(false);
    controls2::Notes notes(scene.pm);
    Press(wheel, 150, 50);
    EXPECT_EQ(wheel->GetHue(), 90);
    Release(wheel, 150, 50);
    EXPECT_TRUE(notes.sent.empty());
}

TEST_F(ColorWheel, WithoutAnImageNothingIsPickedOrPainted) {
    CColorWheelUI* wheel = Load();
    ASSERT_NE(wheel, nullptr);
    controls2::Notes notes(scene.pm);
    for (POINT p : {POINT{150, 150}, POINT{151, 150}, POINT{10, 10}}) {
        Press(wheel, p.x, p.y);
        Release(wheel, p.x, p.y);
        EXPECT_EQ(wheel->GetHue(), 0);
        EXPECT_EQ(wheel->GetSaturation(), 0);
    }
    EXPECT_TRUE(notes.sent.empty());
    Gdiplus::DrawRecording recording;
    scene.Render();
    EXPECT_TRUE(recording.records.empty());
}

TEST_F(ColorWheel, TheSelectorRingIsDrawnAroundTheChosenPoint) {
    CColorWheelUI* wheel = LoadWithImage();
    ASSERT_NE(wheel, nullptr);
    wheel->SetAttribute(L"selectorcolor", L"#FF112233");
    Press(wheel, 200, 150);
    Release(wheel, 200, 150);
    Gdiplus::DrawRecording recording;
    scene.Render();
    ASSERT_EQ(recording.records.size(), 1u);
    const auto& ring = recording.records[0];
    EXPECT_EQ(ring.op, Gdiplus::DrawOp::DrawEllipse);
    EXPECT_EQ(ring.pen->color, 0xFF112233u);
    EXPECT_EQ(ring.pen->width, 2.0f);
    EXPECT_EQ(ring.rect.X, 195);
    EXPECT_EQ(ring.rect.Y, 145);
    EXPECT_EQ(ring.rect.Width, 10);
    // A relayout puts the selector back at the chosen hue and saturation.
    scene.Find(L"wheel")->SetPos(RECT{0, 0, 300, 300});
    EXPECT_EQ(wheel->GetSelectorPos().x, 200);
    EXPECT_EQ(wheel->GetSelectorPos().y, 150);
}

TEST_F(ColorWheel, TheSameImageTwiceAsksForNoNewLayout) {
    CColorWheelUI* wheel = LoadWithImage();
    ASSERT_NE(wheel, nullptr);
    scene.Render();
    ASSERT_FALSE(wheel->IsUpdateNeeded());
    wheel->SetCircleImage(L"UI\\wheel.png");
    EXPECT_FALSE(wheel->IsUpdateNeeded());
}

} // namespace
