// The classic editor's trigger section as the user works it, over a simulated controller of each
// profile form: each change is checked on the profile under edit, on the image the controller then
// holds and on the number of image writes it caused.
#include <gtest/gtest.h>

#include <skinkit/container.h>
#include <skinkit/option.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "config/ConfigUIMgr.h"
#include "controls/BidSliderUI.h"
#include "controls/TriggerDeadzoneUI.h"
#include "editor_fixture.h"

namespace {

class TriggerSection : public config_test::EditorOnController {
protected:
    const wchar_t* Travel(int side) const { return side ? L"bidslider_trigger_right" : L"bidslider_trigger_left"; }
    CBidSliderUI* Slider(int side) { return As<CBidSliderUI>(Travel(side), L"BidSlider"); }
    CTriggerDeadzoneUI* Picture(int side) {
        return As<CTriggerDeadzoneUI>(side ? L"trigger_deadzone_right" : L"trigger_deadzone_left",
                                      L"TriggerDeadzone");
    }
};

struct stTravelCase {
    const char* what;
    int side, low, high;
    const wchar_t* event;
    WPARAM wParam;
    bool stored;
    size_t writes;
};

TEST_P(TriggerSection, TheTravelSliderMovesItsPictureAndStoresItsRangeOnlyForTheUser) {
    const stTravelCase cases[] = {
        {"releasing the right trigger", 1, 12, 90, L"valuechanged", 0, true, 1},
        {"releasing the left trigger", 0, 25, 70, L"valuechanged", 0, true, 1},
        {"dragging the left trigger", 0, 30, 80, L"movevaluechanged", 0, true, 0},
        {"a refresh of the right trigger", 1, 40, 60, L"valuechanged", WPARAM(-1), false, 0},
    };
    for (const stTravelCase& c : cases) {
        SCOPED_TRACE(c.what);
        const stProfile before = Stored();
        CBidSliderUI* slider = Slider(c.side);
        ASSERT_NE(slider, nullptr);
        slider->SetRightValue(c.high);
        slider->SetLeftValue(c.low);
        stProfile expected = before;
        EXPECT_EQ(WritesOf([&] {
                      Notify(Travel(c.side), c.event, c.wParam);
                      EXPECT_FLOAT_EQ(Picture(c.side)->GetActiveStartAngle(),
                                      Picture(c.side)->CalcActiveAngle(c.side, c.low));
                      EXPECT_FLOAT_EQ(Picture(c.side)->GetActiveEndAngle(),
                                      Picture(c.side)->CalcActiveAngle(c.side, c.high));
                      const stTrigger& edited = Edited().trigger[c.side];
                      EXPECT_EQ(std::pair(edited.nDeadzoneMin, edited.nDeadzoneMax),
                                c.stored ? std::pair(c.low, c.high)
                                         : std::pair(before.trigger[c.side].nDeadzoneMin,
                                                     before.trigger[c.side].nDeadzoneMax));
                  }),
                  c.writes);
        if (c.writes) {
            expected.trigger[c.side].nDeadzoneMin = c.low;
            expected.trigger[c.side].nDeadzoneMax = c.high;
        }
        EXPECT_TRUE(Stored() == expected) << "the controller holds another image";
    }
}

TEST_P(TriggerSection, TheQuickTriggerBoxSetsItsTriggersModeAndSendsIt) {
    for (int side : {0, 1}) {
        auto* box = dynamic_cast<DuiLib::COptionUI*>(Editor(side ? L"opt_right_trigger" : L"opt_left_trigger"));
        ASSERT_NE(box, nullptr);
        for (bool on : {!box->IsSelected(), box->IsSelected()}) {
            SCOPED_TRACE(std::to_string(side) + (on ? " ticked" : " unticked"));
            stProfile expected = Stored();
            expected.trigger[side].bMode = on;
            EXPECT_EQ(WritesOf([&] {
                          box->Selected(on, true);
                          m_host.PumpUntilIdle();
                      }),
                      1u);
            EXPECT_TRUE(Stored() == expected) << "the controller holds another image";
        }
    }
}

TEST_P(TriggerSection, FillingTheEditorShowsTheTriggersAndWritesNothing) {
    stProfile changed = Stored();
    changed.trigger[0] = {15, 85, 1};
    changed.trigger[1] = {5, 60, 0};
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&changed, false);
    Settle();
    EXPECT_EQ(WritesOf([] {}), 0u);
    const stProfile stored = Stored();
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(std::pair(Slider(side)->GetLeftValue(), Slider(side)->GetRightValue()),
                  std::pair(stored.trigger[side].nDeadzoneMin, stored.trigger[side].nDeadzoneMax));
        EXPECT_FLOAT_EQ(Picture(side)->GetActiveEndAngle(),
                        Picture(side)->CalcActiveAngle(side, stored.trigger[side].nDeadzoneMax));
        auto* box = dynamic_cast<DuiLib::COptionUI*>(Editor(side ? L"opt_right_trigger" : L"opt_left_trigger"));
        EXPECT_EQ(box->IsSelected(), stored.trigger[side].bMode != 0);
    }
    EXPECT_TRUE(stored.trigger[0] == changed.trigger[0]);
    RenderSection(L"opt_trigger", "trigger");
}

INSTANTIATE_TEST_SUITE_P(Forms, TriggerSection, ::testing::ValuesIn(config_test::kEveryForm),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
