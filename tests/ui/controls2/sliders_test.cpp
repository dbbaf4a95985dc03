// The plain and the two-way slider: their setters, which notify only when asked and (two-way) only
// on a real change, and the two-way slider's slidable range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "keymap/ControlRegistry.h"
#include "controls/MySliderUI.h"
#include "controls/TwoWaySliderUI.h"
#include "notes.h"

using namespace DuiLib;
using controls2::MouseEvent;

namespace {

class Sliders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCustomControls(); }
    void SetUp() override {
        ASSERT_NE(
            scene.Load(L"<VerticalLayout>"
                       L"<MySlider name='my' width='110' height='20' min='0' max='100' value='40' "
                       L"thumbsize='10,10' sendmove='true'/>"
                       L"<TwoWaySlider name='two' width='210' height='20' min='-100' max='100' value='0' "
                       L"thumbsize='10,10' minslidvalue='-50' maxslidvalue='80' forecolor='#FF00FF00'/>"
                       L"<Control/></VerticalLayout>"),
            nullptr);
        scene.Render();
        my = scene.FindAs<CMySliderUI>(L"my");
        two = scene.FindAs<CTwoWaySliderUI>(L"two");
        ASSERT_NE(my, nullptr);
        ASSERT_NE(two, nullptr);
    }
    void Send(CControlUI* c, int type, int x, int y) {
        TEventUI e = MouseEvent(type, x, y);
        c->DoEvent(e);
    }

    skintest::Scene scene{240, 80};
    CMySliderUI* my = nullptr;
    CTwoWaySliderUI* two = nullptr;
};

TEST_F(Sliders, MySliderSetValueLimitsTheValueAndNotifiesOnlyWhenAsked) {
    const struct {
        int value;
        bool notify;
        int expected;
        size_t notes;
    } cases[] = {
        {40, true, 40, 0}, // the current value: nothing
        {70, false, 70, 0}, {55, true, 55, 1}, {250, true, 100, 1}, {-5, false, 0, 0}, {0, true, 0, 0},
    };
    for (const auto& c : cases) {
        controls2::Notes notes(scene.pm);
        my->SetValue(c.value, c.notify);
        EXPECT_EQ(my->GetValue(), c.expected) << c.value;
        EXPECT_EQ(notes.sent.size(), c.notes) << c.value;
        for (const auto& n : notes.sent) {
            EXPECT_EQ(n.type, L"valuechanged");
            EXPECT_EQ(n.wParam, 0u);
            EXPECT_EQ(n.lParam, 0);
        }
    }
    // The other name of the same operation.
    controls2::Notes notes(scene.pm);
    my->SetSlideValue(12, true);
    EXPECT_EQ(my->GetValue(), 12);
    EXPECT_EQ(notes.Types(), std::vector<std::wstring>{L"valuechanged"});
    EXPECT_EQ(my->GetInterface(L"MySlider"), my);
}

TEST_F(Sliders, MySliderDragSendsMovesThenTheRelease) {
    controls2::Notes notes(scene.pm);
    const RECT thumb = my->GetThumbRect();
    Send(my, UIEVENT_BUTTONDOWN, (thumb.left + thumb.right) / 2, 10);
    Send(my, UIEVENT_MOUSEMOVE, 95, 10);
    Send(my, UIEVENT_BUTTONUP, 95, 10);
    EXPECT_EQ(notes.Types(), (std::vector<std::wstring>{L"movevaluechanged", L"valuechanged"}));
    EXPECT_EQ(my->GetValue(), 90);
}

TEST_F(Sliders, TwoWaySetSlideValueTakesOnlyValuesInTheSlidableRangeAndNotifiesOnRealChanges) {
    const struct {
        int value;
        bool notify;
        int expected;
        size_t notes;
    } cases[] = {
        {-60, true, 0, 0}, // below the slidable range
        {90, true, 0, 0},  // above it
        {0, true, 0, 0},   // unchanged
        {-50, true, -50, 1}, {80, false, 80, 0}, {80, true, 80, 0}, {-20, true, -20, 1},
    };
    for (const auto& c : cases) {
        controls2::Notes notes(scene.pm);
        two->SetSlideValue(c.value, c.notify);
        EXPECT_EQ(two->GetValue(), c.expected) << c.value;
        EXPECT_EQ(notes.sent.size(), c.notes) << c.value;
    }
    // A slidable range wider than the full range: the kit's slider refuses what it cannot show.
    two->SetMaxSlidValue(500);
    controls2::Notes notes(scene.pm);
    two->SetSlideValue(300, true);
    EXPECT_EQ(two->GetValue(), -20);
    EXPECT_TRUE(notes.sent.empty());
}

TEST_F(Sliders, TwoWayRangeEndsMoveNoValueAndDragsStayInsideThem) {
    two->SetSlideValue(70, false);
    two->SetMaxSlidValue(60);
    EXPECT_EQ(two->GetMaxSlidValue(), 60);
    EXPECT_EQ(two->GetValue(), 70);
    two->SetMinSlidValue(-30);
    EXPECT_EQ(two->GetMinSlidValue(), -30);

    controls2::Notes notes(scene.pm);
    const RECT rc = two->GetPos();
    const RECT thumb = two->GetThumbRect();
    const int y = (rc.top + rc.bottom) / 2;
    Send(two, UIEVENT_BUTTONDOWN, (thumb.left + thumb.right) / 2, y);
    Send(two, UIEVENT_MOUSEMOVE, rc.right + 20, y);
    EXPECT_EQ(two->GetValue(), 60);
    Send(two, UIEVENT_MOUSEMOVE, rc.left - 20, y);
    EXPECT_EQ(two->GetValue(), -30);
    Send(two, UIEVENT_BUTTONUP, rc.left, y);
    EXPECT_EQ(two->GetValue(), -30);
    EXPECT_EQ(notes.Types(), std::vector<std::wstring>{L"valuechanged"}); // no "sendmove"
}

TEST_F(Sliders, TwoWayFillRunsFromZeroTowardsTheValue) {
    const RECT rc = two->GetPos();
    const int y = (rc.top + rc.bottom) / 2;
    const int zero = rc.left + 105; // 210 pixels over -100…100
    two->SetSlideValue(-40, false);
    scene.Render();
    EXPECT_EQ(scene.Pixel(zero - 30, y), 0xFF00FF00u);
    EXPECT_NE(scene.Pixel(zero + 10, y), 0xFF00FF00u);
    two->SetSlideValue(40, false);
    scene.Render();
    EXPECT_EQ(scene.Pixel(zero + 30, y), 0xFF00FF00u);
    EXPECT_NE(scene.Pixel(zero - 10, y), 0xFF00FF00u);
}

} // namespace
