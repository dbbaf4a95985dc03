// The range slider: setters keep the interval and the cut-off, drags follow the pointer within the
// limits, "valuechanged" at every release and "movevaluechanged" only with "sendmove".
#include <gtest/gtest.h>

#include <string>

#include "canvas.h"
#include "controls/BidSliderUI.h"
#include "keymap/ControlRegistry.h"
#include "notes.h"

using namespace DuiLib;
using controls2::MouseEvent;

namespace {

class BidSlider : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCustomControls(); }

    // Horizontal: a 220-pixel control whose 200-pixel track starts at x 10; thumbs 10 × 10.
    CBidSliderUI* Load(const std::wstring& extra = L"", bool horizontal = true) {
        const std::wstring shape = horizontal
                                       ? L"width='220' height='20' bkimage=\"file='t.png' dest='0,5,200,15'\""
                                       : L"width='20' height='220' hor='false' "
                                         L"bkimage=\"file='t.png' dest='5,0,15,200'\"";
        const std::wstring xml = L"<VerticalLayout><BidSlider name='b' " + shape +
                                 L" min='0' max='100' thumbsize='10,10' rightvalue='100' leftvalue='20' " +
                                 extra + L"/><Control/></VerticalLayout>";
        if (!scene.Load(xml.c_str())) return nullptr;
        scene.Render();
        return scene.FindAs<CBidSliderUI>(L"b");
    }
    void Send(CBidSliderUI* b, int type, int x, int y) {
        TEventUI e = MouseEvent(type, x, y);
        b->DoEvent(e);
    }
    POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

    skintest::Scene scene{240, 240};
};

TEST_F(BidSlider, SettersKeepTheIntervalAndRefuseValuesOutsideCutoffAndMax) {
    CBidSliderUI* b = Load();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetLeftValue(), 20);
    EXPECT_EQ(b->GetRightValue(), 100);
    struct Step {
        bool left;
        int value;
        int expectLeft, expectRight;
    };
    const struct {
        const char* what;
        int interval, cutoff;
        std::vector<Step> steps;
    } cases[] = {
        {"left up to the right less the interval", 1, 0, {{true, 100, 99, 100}}},
        {"left below the cut-off is refused", 1, 0, {{true, -5, 20, 100}}},
        {"left above max is refused", 1, 0, {{true, 101, 20, 100}}},
        {"cut-off raised", 1, 30, {{true, 25, 20, 100}, {true, 30, 30, 100}, {false, 29, 30, 100}}},
        {"right raised to the left plus the interval", 10, 0, {{true, 40, 40, 100}, {false, 45, 40, 50}}},
        {"right above max is refused", 10, 0, {{false, 101, 20, 100}}},
        {"moving both in a safe order", 5, 0, {{false, 60, 20, 60}, {true, 50, 50, 60}, {false, 52, 50, 55}}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(b = Load(), nullptr);
        b->SetMinimumInterval(c.interval);
        b->SetMinCutoff(c.cutoff);
        for (const Step& s : c.steps) {
            if (s.left)
                b->SetLeftValue(s.value);
            else
                b->SetRightValue(s.value);
            EXPECT_EQ(b->GetLeftValue(), s.expectLeft) << c.what;
            EXPECT_EQ(b->GetRightValue(), s.expectRight) << c.what;
        }
    }
}

TEST_F(BidSlider, IntervalAndCutoffAreKeptSane) {
    CBidSliderUI* b = Load(L"min='10' max='100'");
    ASSERT_NE(b, nullptr);
    b->SetMinimumInterval(-4);
    EXPECT_EQ(b->GetMinimumInterval(), 0);
    b->SetAttribute(L"MinimumInterval", L"7");
    EXPECT_EQ(b->GetMinimumInterval(), 7);
    // A cut-off below the range's minimum is refused; one inside it is taken.
    b->SetMinCutoff(5);
    EXPECT_EQ(b->GetMinCutoff(), 0);
    b->SetMinCutoff(15);
    EXPECT_EQ(b->GetMinCutoff(), 15);
}

TEST_F(BidSlider, HorizontalDragsFollowThePointerWithinTheirLimits) {
    const struct {
        const char* what;
        bool left;
        int cutoff;
        int x;
        int expectLeft, expectRight;
    } cases[] = {
        {"left to the middle", true, 0, 110, 50, 100},
        {"left past the right thumb", true, 0, 300, 99, 100},
        {"left off the start: the cut-off", true, 10, 0, 10, 100},
        {"left off the start: min", true, 0, 12, 0, 100},
        {"right to the middle", false, 0, 110, 20, 50},
        {"right past the end: max", false, 0, 219, 20, 100},
        {"right below the left thumb", false, 0, 20, 20, 21},
        {"right left of the window: unchanged", false, 0, -1, 20, 100},
    };
    for (const auto& c : cases) {
        CBidSliderUI* b = Load();
        ASSERT_NE(b, nullptr);
        b->SetMinCutoff(c.cutoff);
        const POINT grip = Centre(c.left ? b->GetLeftThumbRect() : b->GetRightThumbRect());
        Send(b, UIEVENT_BUTTONDOWN, grip.x, grip.y);
        EXPECT_TRUE((c.left ? b->GetLeftThumbState() : b->GetRightThumbState()) & UISTATE_CAPTURED) << c.what;
        Send(b, UIEVENT_MOUSEMOVE, c.x, grip.y);
        EXPECT_EQ(b->GetLeftValue(), c.expectLeft) << c.what;
        EXPECT_EQ(b->GetRightValue(), c.expectRight) << c.what;
        Send(b, UIEVENT_BUTTONUP, c.x, grip.y);
        EXPECT_FALSE((b->GetLeftThumbState() | b->GetRightThumbState()) & UISTATE_CAPTURED) << c.what;
    }
}

TEST_F(BidSlider, VerticalLeftThumbMayDropBelowTheCutoff) {
    CBidSliderUI* b = Load(L"mincutoff='10'", false);
    ASSERT_NE(b, nullptr);
    const POINT grip = Centre(b->GetLeftThumbRect());
    Send(b, UIEVENT_BUTTONDOWN, grip.x, grip.y);
    Send(b, UIEVENT_MOUSEMOVE, grip.x, 219);
    EXPECT_EQ(b->GetLeftValue(), 0);
    Send(b, UIEVENT_MOUSEMOVE, grip.x, 110); // track 10…210: the middle
    EXPECT_EQ(b->GetLeftValue(), 50);
    Send(b, UIEVENT_MOUSEMOVE, grip.x, -3); // above the window: unchanged
    EXPECT_EQ(b->GetLeftValue(), 50);
    Send(b, UIEVENT_BUTTONUP, grip.x, 110);
}

TEST_F(BidSlider, ReleasesNotifyAndMovesOnlyWithSendMove) {
    CBidSliderUI* quiet = Load(L"showtext='true'");
    ASSERT_NE(quiet, nullptr);
    {
        // Setting the value it has only refreshes its text.
        EXPECT_TRUE(quiet->GetLeftText().IsEmpty());
        quiet->SetLeftValue(20);
        EXPECT_EQ(std::wstring(quiet->GetLeftText().GetData()), L"20");
        controls2::Notes notes(scene.pm);
        Send(quiet, UIEVENT_BUTTONDOWN, 5, 5); // on no thumb
        Send(quiet, UIEVENT_BUTTONUP, 5, 5);
        EXPECT_EQ(notes.Types(), std::vector<std::wstring>{L"valuechanged"});
        notes.sent.clear();
        const POINT grip = Centre(quiet->GetLeftThumbRect());
        Send(quiet, UIEVENT_BUTTONDOWN, grip.x, grip.y);
        Send(quiet, UIEVENT_MOUSEMOVE, 110, grip.y);
        Send(quiet, UIEVENT_RBUTTONUP, 110, grip.y);
        EXPECT_EQ(notes.Types(), std::vector<std::wstring>{L"valuechanged"});
        EXPECT_EQ(notes.sent[0].wParam, 0u);
        EXPECT_EQ(quiet->GetLeftValue(), 50);
        // Without "sendmove" the texts wait for a setter.
        EXPECT_EQ(std::wstring(quiet->GetLeftText().GetData()), L"20");
    }
    CBidSliderUI* moving = Load(L"showtext='true' sendmove='TRUE'");
    ASSERT_NE(moving, nullptr);
    controls2::Notes notes(scene.pm);
    const POINT grip = Centre(moving->GetRightThumbRect());
    Send(moving, UIEVENT_BUTTONDOWN, grip.x, grip.y);
    Send(moving, UIEVENT_MOUSEMOVE, 110, grip.y);
    Send(moving, UIEVENT_MOUSEMOVE, 148, grip.y);
    Send(moving, UIEVENT_BUTTONUP, 148, grip.y);
    EXPECT_EQ(notes.Types(),
              (std::vector<std::wstring>{L"movevaluechanged", L"movevaluechanged", L"valuechanged"}));
    EXPECT_EQ(std::wstring(moving->GetRightText().GetData()), L"70");
}

TEST_F(BidSlider, ADisabledSliderIgnoresPressesAndDisablingEndsADrag) {
    CBidSliderUI* b = Load();
    ASSERT_NE(b, nullptr);
    const POINT grip = Centre(b->GetLeftThumbRect());
    Send(b, UIEVENT_MOUSEMOVE, grip.x, grip.y);
    EXPECT_TRUE(b->GetLeftThumbState() & UISTATE_HOT);
    Send(b, UIEVENT_BUTTONDOWN, grip.x, grip.y);
    b->SetEnabled(false);
    EXPECT_EQ(b->GetLeftThumbState(), 0u);
    controls2::Notes notes(scene.pm);
    Send(b, UIEVENT_BUTTONDOWN, grip.x, grip.y);
    Send(b, UIEVENT_MOUSEMOVE, 150, grip.y);
    Send(b, UIEVENT_BUTTONUP, 150, grip.y);
    EXPECT_EQ(b->GetLeftValue(), 20);
    EXPECT_EQ(b->GetLeftThumbState(), 0u);
    EXPECT_TRUE(notes.sent.empty());
}

TEST_F(BidSlider, PaintingLeavesTheStoredValuesAndANarrowTrackDividesByNothing) {
    CBidSliderUI* b = Load(L"foreimage=\"file='f.png' dest='0,5,200,15'\"");
    ASSERT_NE(b, nullptr);
    b->SetMaxValue(0); // a layout without a range
    scene.Render();
    EXPECT_EQ(b->GetMaxValue(), 0);
    EXPECT_EQ(b->GetLeftValue(), 20);
    EXPECT_EQ(b->GetRightValue(), 100);

    // A track no longer than the thumb: every drag position is an end.
    CBidSliderUI* narrow = nullptr;
    ASSERT_TRUE(scene.Load(L"<VerticalLayout><BidSlider name='b' width='40' height='20' min='0' max='100' "
                           L"thumbsize='10,10' rightvalue='100' bkimage=\"file='t.png' dest='0,0,10,10'\"/>"
                           L"</VerticalLayout>"));
    scene.Render();
    narrow = scene.FindAs<CBidSliderUI>(L"b");
    const POINT grip = Centre(narrow->GetRightThumbRect());
    Send(narrow, UIEVENT_BUTTONDOWN, grip.x, grip.y);
    Send(narrow, UIEVENT_MOUSEMOVE, grip.x - 1, grip.y);
    EXPECT_GE(narrow->GetRightValue(), 0);
    EXPECT_LE(narrow->GetRightValue(), 100);
    Send(narrow, UIEVENT_BUTTONUP, grip.x, grip.y);
}

} // namespace
