// The classic editor's motion section and its pages as the user works them, over a simulated controller of
// each profile form: each change is checked on the profile under edit, on the image the controller then
// holds and on the number of image writes it caused.
#include <gtest/gtest.h>

#include <skinkit/gif_anim.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/ConfigUIMgr.h"
#include "controls/GyroscopeCurveUI.h"
#include "controls/MySliderUI.h"
#include "core/ControlLookup.h"
#include "editor_fixture.h"

namespace {

class MotionSection : public config_test::EditorOnController {
protected:
    DuiLib::COptionUI* Option(const std::wstring& name) { return dynamic_cast<DuiLib::COptionUI*>(Editor(name)); }
    // The user ticks or chooses an option.
    void Choose(const std::wstring& name, bool selected = true) {
        DuiLib::COptionUI* option = Option(name);
        ASSERT_NE(option, nullptr);
        option->Selected(selected, true);
        m_host.PumpUntilIdle();
    }
    CGyroscopeCurveUI* Curve() { return As<CGyroscopeCurveUI>(L"gyroscope_curve", L"GyroscopeCurve"); }
    std::wstring Text(const wchar_t* name) { return Editor(name)->GetText().GetData(); }
    // The simulated stick as the controller's image holds it, on the fields of its form.
    struct stMode {
        int sensor240, stick, response;
        bool operator==(const stMode&) const = default;
    };
    stMode ModeOf(const stMotion& m) const {
        return GetParam().size == 240 ? stMode{m.nSensorMode, 0, 0} : stMode{0, m.enumSensorModeThis, m.enumResponseMode};
    }
    // Puts the simulated stick on the right stick (the axis and its reversals reach every form's image then).
    void RightStick() {
        Choose(L"option_joystick_sim_right");
        Settle();
    }
    static std::vector<int> Sorted(std::vector<int> codes) {
        std::sort(codes.begin(), codes.end());
        return codes;
    }
};

struct stGyroCase {
    const char* what;
    const wchar_t* slider;
    int value;
    const wchar_t* event;
    WPARAM wParam;
    const wchar_t* label; // the value label, or null to skip it
    const wchar_t* shown;
    bool stored;
    size_t writes;
};

TEST_P(MotionSection, TheGyroscopeSlidersShowTheirValueMoveTheCurveAndStoreForTheUserOnly) {
    const stGyroCase cases[] = {
        {"dragging the ratio to 15", L"myslider_gyroscope_hvratio", 15, L"movevaluechanged", 0,
         L"label_gyroscope_hvratio_value", L"1.5", true, 0},
        {"releasing the ratio at 7", L"myslider_gyroscope_hvratio", 7, L"valuechanged", 0,
         L"label_gyroscope_hvratio_value", L"0.7", true, 1},
        {"releasing the sensitivity at 80", L"myslider_gyroscope_sens", 80, L"valuechanged", 0,
         L"label_gyroscope_sens_value", L"80", true, 1},
        {"dragging the response to 55", L"myslider_gyroscope_response", 55, L"movevaluechanged", 0,
         L"gyroscope_response_value", L"55", true, 0},
        {"a refresh of the response at 30", L"myslider_gyroscope_response", 30, L"valuechanged", WPARAM(-1),
         L"gyroscope_response_value", L"30", false, 0},
        {"releasing the dead zone at 20", L"myslider_gyroscope_deadzone", 20, L"valuechanged", 0,
         L"gyroscope_deadzone_value", L"20", true, 1},
    };
    for (const stGyroCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* slider = As<CMySliderUI>(c.slider, L"MySlider");
        ASSERT_NE(slider, nullptr);
        const stProfile before = Stored();
        const stMotion edited = Edited().motion;
        slider->SetSlideValue(c.value, false);
        const std::wstring name = c.slider;
        int stMotion::*field = name.find(L"sens") != std::wstring::npos      ? &stMotion::nSensitivity
                               : name.find(L"hvratio") != std::wstring::npos ? &stMotion::nHVRatio
                               : name.find(L"response") != std::wstring::npos ? &stMotion::nResponse
                                                                               : &stMotion::nDeadzone;
        // The profile under edit is checked before the controller's report replaces it.
        EXPECT_EQ(WritesOf([&] {
                      Notify(c.slider, c.event, c.wParam);
                      EXPECT_EQ(Text(c.label), c.shown);
                      EXPECT_EQ(Edited().motion.*field, c.stored ? c.value : edited.*field);
                      if (field == &stMotion::nResponse) EXPECT_EQ(Curve()->GetMoveResp(), c.value);
                      if (field == &stMotion::nDeadzone) EXPECT_EQ(Curve()->GetDeadZoneComp(), c.value);
                  }),
                  c.writes);
        stProfile expected = before;
        if (c.writes) expected.motion.*field = c.value;
        EXPECT_TRUE(Stored() == expected) << "the controller holds another image";
    }
}

TEST_P(MotionSection, TheStepButtonsBesideAGyroscopeSliderStepItAndSendIt) {
    auto* slider = As<CMySliderUI>(L"myslider_gyroscope_hvratio", L"MySlider");
    ASSERT_NE(slider, nullptr);
    DuiLib::CControlUI* row = Editor(L"hl_gyroscope_hvratio");
    ASSERT_NE(row, nullptr);
    DuiLib::CControlUI* plus = m_window->m_PaintManager.FindSubControlByName(row, L"btn_plus");
    DuiLib::CControlUI* minus = m_window->m_PaintManager.FindSubControlByName(row, L"btn_minus");
    ASSERT_TRUE(plus && minus);
    const struct {
        DuiLib::CControlUI* button;
        int from, to;
        size_t writes;
    } steps[] = {{plus, 10, 11, 1}, {minus, 11, 10, 1}, {minus, slider->GetMinValue(), slider->GetMinValue(), 0},
                 {plus, slider->GetMaxValue(), slider->GetMaxValue(), 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.from) + " to " + std::to_string(step.to));
        slider->SetSlideValue(step.from, false);
        stProfile expected = Stored();
        if (step.writes) expected.motion.nHVRatio = step.to;
        EXPECT_EQ(WritesOf([&] {
                      m_window->m_PaintManager.SendNotify(step.button, L"click");
                      m_host.PumpUntilIdle();
                      EXPECT_EQ(slider->GetValue(), step.to);
                  }),
                  step.writes);
        EXPECT_TRUE(Stored() == expected) << "the controller holds another image";
    }
}

TEST_P(MotionSection, EachSimulationOptionStoresItsModeInTheFieldsOfTheForm) {
    const bool small = GetParam().size == 240;
    const struct {
        const wchar_t* option;
        int mode;
        stMode image;
    } cases[] = {
        {L"option_joystick_sim_responsive_right", 3, {small ? 3 : 0, small ? 0 : 2, small ? 0 : 2}},
        {L"option_joystick_sim_left", 1, {small ? 1 : 0, small ? 0 : 1, 0}},
        {L"option_joystick_sim_right", 2, {small ? 2 : 0, small ? 0 : 2, 0}},
        {L"option_joystick_sim_close", 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The option that loses the choice writes nothing: one write per choice.
        EXPECT_EQ(WritesOf([&] { Choose(c.option); }), 1u);
        const stProfile stored = Stored();
        EXPECT_EQ(ModeOf(stored.motion), c.image);
        EXPECT_EQ(CConfigUIMgr::SimulationModeOf(stored.motion), c.mode);
    }
    // Unchoosing an option without another writes nothing.
    EXPECT_EQ(WritesOf([&] { Choose(L"option_joystick_sim_close", false); }), 0u);
}

TEST_P(MotionSection, TickingTriggerKeysListsThemChoosesTheKeyModeAndSends) {
    // In the key mode with an empty list: LB, then A, then LB off.
    Choose(L"option_joystick_sim_responsive_right");
    Settle();
    ASSERT_TRUE(Edited().motion.vecTriggerKeys.empty());
    const struct {
        const wchar_t* option;
        bool ticked;
        std::vector<int> list;
    } steps[] = {{L"option_LB", true, {0}}, {L"option_A", true, {0, 4}}, {L"option_LB", false, {4}},
                 {L"option_Start", true, {4, 20}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(platform::win32::WideToUtf8(step.option));
        EXPECT_EQ(WritesOf([&] {
                      Choose(step.option, step.ticked);
                      EXPECT_EQ(Sorted(Edited().motion.vecTriggerKeys), Sorted(step.list));
                  }),
                  1u);
        EXPECT_EQ(Sorted(Stored().motion.vecTriggerKeys), Sorted(step.list));
        EXPECT_EQ(CConfigUIMgr::SimulationModeOf(Stored().motion), 3);
    }
    // Unticking the last ticked keys leaves the key mode with an empty list.
    EXPECT_EQ(WritesOf([&] { Choose(L"option_A", false); }), 1u);
    EXPECT_EQ(WritesOf([&] {
                  Choose(L"option_Start", false);
                  EXPECT_TRUE(Edited().motion.vecTriggerKeys.empty());
              }),
              1u);
    EXPECT_EQ(CConfigUIMgr::SimulationModeOf(Stored().motion), 3);
}

TEST_P(MotionSection, TickingAKeyInAnotherModeSwitchesToTheKeyModeAndTicksEveryListedKey) {
    RightStick();
    // Each step is checked on the profile under edit before the controller's report replaces it (outside
    // the key mode the image keeps no keys).
    // The mode change sends once, the key once more.
    EXPECT_EQ(WritesOf([&] {
                  // Codes listed while the mode showed none: M1 twice and X.
                  Edited().motion.vecTriggerKeys = {8, 6, 8};
                  ASSERT_FALSE(Option(L"option_M1")->IsSelected());
                  Choose(L"option_X");
                  EXPECT_EQ(Edited().motion.vecTriggerKeys, (std::vector<int>{8, 8, 6}));
                  EXPECT_TRUE(Option(L"option_joystick_sim_responsive_right")->IsSelected());
                  EXPECT_TRUE(Option(L"option_M1")->IsSelected());
                  EXPECT_TRUE(Option(L"option_X")->IsSelected());
                  // Unticking removes the first equal code only.
                  Choose(L"option_M1", false);
                  EXPECT_EQ(Edited().motion.vecTriggerKeys, (std::vector<int>{8, 6}));
              }),
              3u);
    EXPECT_EQ(CConfigUIMgr::SimulationModeOf(Stored().motion), 3);
    EXPECT_EQ(Sorted(Stored().motion.vecTriggerKeys), (std::vector<int>{6, 8}));

    // Leaving the key mode unticks the keys on screen and keeps the list; only the new mode is sent.
    // Choosing the key mode again ticks them again.
    EXPECT_EQ(WritesOf([&] {
                  Choose(L"option_joystick_sim_left");
                  EXPECT_FALSE(Option(L"option_X")->IsSelected());
                  EXPECT_EQ(Sorted(Edited().motion.vecTriggerKeys), (std::vector<int>{6, 8}));
                  EXPECT_EQ(CConfigUIMgr::SimulationModeOf(Edited().motion), 1);
                  Choose(L"option_joystick_sim_responsive_right");
                  EXPECT_TRUE(Option(L"option_X")->IsSelected());
                  EXPECT_TRUE(Option(L"option_M1")->IsSelected());
              }),
              2u);
}

TEST_P(MotionSection, TheAxisOptionsSetTheAxisAndItsPicture) {
    RightStick();
    auto* picture = dynamic_cast<DuiLib::CGifAnimUI*>(Editor(L"gif_motion_axis"));
    ASSERT_NE(picture, nullptr);
    const struct {
        const wchar_t* option;
        int axis;
        const wchar_t* image;
        const wchar_t* text;
    } cases[] = {{L"opt_axis_y", 1, L"file='UI\\y.gif'", L"axisy_text"}, {L"opt_axis_z", 0, L"file='UI\\z.gif'", L"axisz_text"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        // The option losing the choice sends its own axis first, the one gaining it last.
        EXPECT_EQ(WritesOf([&] { Choose(c.option); }), 2u);
        EXPECT_EQ(std::wstring(picture->GetBkImage().GetData()), c.image);
        EXPECT_EQ(std::wstring(picture->GetText().GetData()), c.text);
        EXPECT_GT(picture->GetFrameCount(), 1) << "the archive lacks the animated picture";
        EXPECT_EQ(Stored().motion.nAxialSimulation, c.axis);
    }
    // An axis option whose picture is missing writes nothing.
    DuiLib::COptionUI* y = Option(L"opt_axis_y");
    const std::wstring link = y->GetUserData().GetData();
    y->SetUserData(L"no_such_picture");
    EXPECT_EQ(WritesOf([&] {
                  Notify(L"opt_axis_y", L"selectchanged", 1);
                  EXPECT_EQ(Edited().motion.nAxialSimulation, 0);
              }),
              0u);
    y->SetUserData(link.c_str());
    TakeSkinLookupMisses();
}

TEST_P(MotionSection, TheReversalOptionsStoreTheirAxisAndSendIt) {
    RightStick();
    const struct {
        const wchar_t* option;
        int stick; // -1 the motion sensor
        bool y;
    } cases[] = {{L"option_axis_reversal_x", -1, false},           {L"option_axis_reversal_y", -1, true},
                 {L"opt_left_joystick_axis_reversal_x", 0, false}, {L"opt_left_joystick_axis_reversal_y", 0, true},
                 {L"opt_right_joystick_axis_reversal_x", 1, false}, {L"opt_right_joystick_axis_reversal_y", 1, true}};
    auto field = [](stProfile& p, int stick, bool y) -> int& {
        if (stick < 0) return y ? p.motion.bAxisReversal_y : p.motion.bAxisReversal_x;
        return y ? p.joystick[stick].bAxisReversal_y : p.joystick[stick].bAxisReversal_x;
    };
    for (const auto& c : cases)
        for (bool on : {true, false}) {
            SCOPED_TRACE(platform::win32::WideToUtf8(c.option) + (on ? " on" : " off"));
            stProfile expected = Stored();
            EXPECT_EQ(WritesOf([&] { Choose(c.option, on); }), 1u);
            // The image gives a stick's reversal back as its bit's value.
            stProfile stored = Stored();
            EXPECT_EQ(field(stored, c.stick, c.y) != 0, on);
            field(stored, c.stick, c.y) = field(expected, c.stick, c.y);
            EXPECT_TRUE(stored == expected) << "the controller holds another image";
        }
    // A motion reversal marked lParam -1 stores without sending.
    EXPECT_EQ(WritesOf([&] {
                  Notify(L"option_axis_reversal_y", L"selectchanged", 1, LPARAM(-1));
                  EXPECT_EQ(Edited().motion.bAxisReversal_y, 1);
              }),
              0u);
}

TEST_P(MotionSection, FillingTheEditorShowsTheMotionAndWritesNothing) {
    stProfile changed = Stored();
    stMotion& m = changed.motion;
    m.nSensitivity = 75;
    m.nHVRatio = 14;
    m.nResponse = 61;
    m.nDeadzone = 9;
    m.nAxialSimulation = 1;
    m.bAxisReversal_x = 1;
    m.vecTriggerKeys = {0, 4};
    changed.joystick[1].bAxisReversal_y = 1;
    // The key mode: on the larger forms the right stick switched by a trigger key, whose raw mode byte is
    // no option's number.
    if (GetParam().size == 240) {
        m.nSensorMode = 3;
    } else {
        m.enumSensorModeThis = 2;
        m.enumResponseMode = 1;
        m.nSensorMode = 0x12;
    }
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&changed, false);
    Settle();
    EXPECT_EQ(WritesOf([] {}), 0u);
    EXPECT_TRUE(Option(L"option_joystick_sim_responsive_right")->IsSelected());
    for (const wchar_t* other : {L"option_joystick_sim_close", L"option_joystick_sim_left", L"option_joystick_sim_right"})
        EXPECT_FALSE(Option(other)->IsSelected());
    const wchar_t* keys[] = {L"option_LB", L"option_LT", L"option_A", L"option_Start"};
    const bool ticked[] = {true, false, true, false};
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(Option(keys[i])->IsSelected(), ticked[i]);
    EXPECT_TRUE(Option(L"opt_axis_y")->IsSelected());
    EXPECT_EQ(std::wstring(Editor(L"gif_motion_axis")->GetBkImage().GetData()), L"file='UI\\y.gif'");
    EXPECT_TRUE(Option(L"option_axis_reversal_x")->IsSelected());
    EXPECT_FALSE(Option(L"option_axis_reversal_y")->IsSelected());
    EXPECT_TRUE(Option(L"opt_right_joystick_axis_reversal_y")->IsSelected());
    EXPECT_EQ(Text(L"label_gyroscope_sens_value"), L"75");
    EXPECT_EQ(Text(L"label_gyroscope_hvratio_value"), L"1.4");
    EXPECT_EQ(Curve()->GetMoveResp(), 61);
    EXPECT_EQ(Curve()->GetDeadZoneComp(), 9);
    EXPECT_EQ(As<CMySliderUI>(L"myslider_gyroscope_sens", L"MySlider")->GetValue(), 75);
    for (int scroll : {0, 300, 700, 1100}) RenderSection(L"opt_motion", "motion" + std::to_string(scroll), scroll);
}

INSTANTIATE_TEST_SUITE_P(Forms, MotionSection, ::testing::ValuesIn(config_test::kEveryForm),
                         [](const auto& info) { return std::string(info.param.name); });

// The section options show the page of the connected protocol, and the page shown sets the height of the
// pages and the picture of the part of the controller it is about.
class EditorPages : public config_test::EditorOnController {};

TEST_P(EditorPages, EachOptionShowsItsPageWithItsHeightAndPicture) {
    const int code = GetParam().protocol;
    const struct {
        const wchar_t* option;
        int page;
        int height;
        const wchar_t* picture;
    } cases[] = {
        {L"opt_trigger", 5, 875, L"trigger.gif"},
        // The 0x37 stick tabs are 2000 high, and their page holds them whole.
        {L"opt_joystick", code == 0x37 ? 0 : code == 0x36 ? 2 : 4, code == 0x37 ? 2100 : 1500, L"joystick.gif"},
        {L"opt_keymap", 6, 1212, L"keymap.gif"},
        {L"opt_other", 7, 1000, L"motion.gif"},
        {L"opt_motion", code == 0x35 ? 3 : 1, 1540, L"motion.gif"},
    };
    auto* pages = dynamic_cast<DuiLib::CTabLayoutUI*>(Editor(L"tablayout_sub_config"));
    auto* picture = dynamic_cast<DuiLib::CGifAnimUI*>(Editor(L"config_device_gif"));
    ASSERT_TRUE(pages && picture);
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.option));
        EXPECT_EQ(WritesOf([&] {
                      auto* option = dynamic_cast<DuiLib::COptionUI*>(Editor(c.option));
                      ASSERT_NE(option, nullptr);
                      option->Selected(true, true);
                      m_host.PumpUntilIdle();
                  }),
                  0u);
        EXPECT_EQ(pages->GetCurSel(), c.page);
        EXPECT_EQ(pages->GetFixedHeight(), c.height);
        EXPECT_EQ(std::wstring(picture->GetBkImage().GetData()),
                  L"file='" + std::wstring(CGlobal::GetInstance()->GetDeviceImgDir()) + L"\\" + c.picture + L"'");
        EXPECT_TRUE(picture->IsVisible());
        EXPECT_FALSE(Editor(L"config_device_static")->IsVisible());
        EXPECT_GT(picture->GetFrameCount(), 1) << "the archive lacks the model's animated picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, EditorPages, ::testing::ValuesIn(config_test::kEveryForm),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
