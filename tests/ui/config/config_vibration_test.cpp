// The classic editor's vibration section as the user works it, over a simulated controller of each
// profile form: each slider's change is checked on the profile under edit, on the image the controller
// then holds and on the number of image writes it caused.
#include <gtest/gtest.h>

#include <skinkit/container.h>
#include <skinkit/option.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "config/ConfigUIMgr.h"
#include "controls/BidSliderUI.h"
#include "controls/GradeSliderUI.h"
#include "editor_fixture.h"
#include "win32/text.h"

namespace {

class VibrationSection : public config_test::EditorOnController {
protected:
    CGradeSliderUI* Grade() { return As<CGradeSliderUI>(L"gradeslider_shock_intensity", L"GradeSlider"); }
};

struct stRangeCase {
    const wchar_t* slider;
    int stMotion::*low;
    int stMotion::*high;
    bool smallForm; // the range is part of the 240-byte image, else of the larger ones
};

TEST_P(VibrationSection, ReleasingAStrengthSliderStoresItsRangeAndSendsOnce) {
    const stRangeCase cases[] = {
        {L"bidslider_motor_shake_strength_adjust", &stMotion::nMotorMin, &stMotion::nMotorMax, true},
        {L"bidslider_motor_shake_strength_adjust_LeftGrip", &stMotion::nMotorMinLeft, &stMotion::nMotorMaxLeft,
         false},
        {L"bidslider_motor_shake_strength_adjust_RightGrip", &stMotion::nMotorMinRight,
         &stMotion::nMotorMaxRight, false},
    };
    for (const stRangeCase& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.slider));
        stProfile expected = Stored();
        auto* slider = As<CBidSliderUI>(c.slider, L"BidSlider");
        ASSERT_NE(slider, nullptr);
        slider->SetRightValue(200);
        slider->SetLeftValue(40);
        EXPECT_EQ(WritesOf([&] {
                      Notify(c.slider, L"valuechanged");
                      EXPECT_EQ(Edited().motion.*c.low, 40);
                      EXPECT_EQ(Edited().motion.*c.high, 200);
                  }),
                  1u);
        if (c.smallForm == (GetParam().size == 240)) {
            expected.motion.*c.low = 40;
            expected.motion.*c.high = 200;
        }
        EXPECT_TRUE(Stored() == expected) << "the controller holds another image";
    }
}

struct stGradeCase {
    const char* what;
    int start;
    const wchar_t* button;
    int grade; // afterwards; the start when the button does nothing
    size_t writes;
};

TEST_P(VibrationSection, TheGradeButtonsStepTheGradeWithinItsRangeAndSendIt) {
    const stGradeCase cases[] = {
        {"plus from off", 0, L"btn_grade_plus", 1, 1},
        {"minus from strong", 3, L"btn_grade_minus", 2, 1},
        {"minus at off", 0, L"btn_grade_minus", 0, 0},
        {"plus at strong", 3, L"btn_grade_plus", 3, 0},
    };
    const wchar_t* texts[] = {L"shock_close_text", L"shock_weak_text", L"shock_mid_text", L"shock_strong_text"};
    for (const stGradeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grade()->SetGrade(c.start);
        EXPECT_EQ(WritesOf([&] {
                      Click(c.button);
                      EXPECT_EQ(Grade()->GetGrade(), c.grade);
                      if (c.writes) EXPECT_EQ(Edited().motion.nShockGrade, c.grade);
                      if (c.writes) EXPECT_EQ(Editor(L"label_shock_intensity")->GetText(), texts[c.grade]);
                  }),
                  c.writes);
    }
    // A drag stores the grade and shows its text without sending it.
    Grade()->SetGrade(2);
    EXPECT_EQ(WritesOf([&] {
                  Notify(L"gradeslider_shock_intensity", L"movevaluechanged");
                  EXPECT_EQ(Edited().motion.nShockGrade, 2);
                  EXPECT_EQ(Editor(L"label_shock_intensity")->GetText(), L"shock_mid_text");
              }),
              0u);
}

TEST_P(VibrationSection, FillingTheEditorSetsTheSlidersAndWritesNothing) {
    stProfile changed = Stored();
    changed.motion.nMotorMin = 30;
    changed.motion.nMotorMax = 220;
    changed.motion.nMotorMinLeft = 20;
    changed.motion.nMotorMaxLeft = 180;
    changed.motion.nMotorMinRight = 50;
    changed.motion.nMotorMaxRight = 240;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&changed, false);
    Settle();
    // The report of that image fills the editor; the fill and the grade's refresh send nothing.
    EXPECT_EQ(WritesOf([] {}), 0u);
    const stProfile stored = Stored();
    auto range = [&](const wchar_t* name) {
        auto* slider = As<CBidSliderUI>(name, L"BidSlider");
        return std::pair{slider->GetLeftValue(), slider->GetRightValue()};
    };
    EXPECT_EQ(range(L"bidslider_motor_shake_strength_adjust"),
              (std::pair{stored.motion.nMotorMin, stored.motion.nMotorMax}));
    EXPECT_EQ(range(L"bidslider_motor_shake_strength_adjust_LeftGrip"),
              (std::pair{stored.motion.nMotorMinLeft, stored.motion.nMotorMaxLeft}));
    EXPECT_EQ(range(L"bidslider_motor_shake_strength_adjust_RightGrip"),
              (std::pair{stored.motion.nMotorMinRight, stored.motion.nMotorMaxRight}));
    if (GetParam().size == 240)
        EXPECT_EQ(range(L"bidslider_motor_shake_strength_adjust"), (std::pair{30, 220}));
    else
        EXPECT_EQ(range(L"bidslider_motor_shake_strength_adjust_LeftGrip"), (std::pair{20, 180}));
    EXPECT_EQ(Grade()->GetGrade(), stored.motion.nShockGrade);
    RenderSection(L"opt_other", "vibration");
}

INSTANTIATE_TEST_SUITE_P(Forms, VibrationSection, ::testing::ValuesIn(config_test::kEveryForm),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
