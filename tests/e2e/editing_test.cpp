// Editing a controller's profile in the real program, as a user does it with mouse and keyboard: one
// setting changed in each section of the classic editor, saved to the web account as a new
// configuration; the controller's stored image and the account's stored configuration are then the
// start image with exactly those settings changed.
#include "ProfileImages.h"
#include "ProgramFixture.h"

namespace {

using namespace e2e;

class ClassicEditing : public ProgramFixture, public testing::WithParamInterface<stModel> {
protected:
    void SetUp() override { Prepare(kClassic); }

    // Wheels the editor's scrolled body until the control lies wholly inside it.
    testing::AssertionResult ScrollIntoView(const std::string& name, const std::string& body = "tab_setting_vlayout") {
        for (int turn = 0; turn < 40; ++turn) {
            const std::optional<ShownControl> view = m_report.WaitFor(body);
            const std::optional<ShownControl> control = m_report.WaitFor(name);
            if (!view || !control) return testing::AssertionFailure() << name << " or " << body << " is not shown";
            int notches = 0;
            if (control->bottom > view->bottom) notches = 1;
            else if (control->top < view->top) notches = -1;
            if (notches == 0) return testing::AssertionSuccess();
            // Over the body's scroll bar: a slider under the wheel would take the turn as an edit.
            if (!WheelAt(m_x.Display(), view->right - 4, view->CentreY(), notches))
                return testing::AssertionFailure() << "xdotool could not turn the wheel";
            // The report follows the scroll once the window has painted it.
            m_report.WaitFor(name, [&](const ShownControl& moved) { return moved.top != control->top; },
                             std::chrono::seconds(3));
        }
        return testing::AssertionFailure() << name << " never came into view:\n" << m_report.Text();
    }
    // The control of that name in the same row as `beside` (its centre within that row's height).
    std::optional<ShownControl> BesideInRow(const ShownControl& beside, const std::string& name) const {
        for (const ShownControl& control : m_report.Read())
            if (control.name == name && control.CentreY() >= beside.top && control.CentreY() <= beside.bottom)
                return control;
        return std::nullopt;
    }
    testing::AssertionResult ClickInView(const std::string& name,
                                         const std::function<bool(const ShownControl&)>& condition = nullptr) {
        if (testing::AssertionResult shown = ScrollIntoView(name); !shown) return shown;
        return Click(name, condition);
    }
};

TEST_P(ClassicEditing, OneSettingOfEachSectionReachesTheControllerAndTheNewConfiguration) {
    const stModel& model = GetParam();
    const std::vector<uint8_t> startImage = StartImageOf(model.name);
    ASSERT_EQ(startImage.size(), model.size);

    StartProgram(model.name);
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    const stProfile start = Decoded(InTextOrder(startImage, model.protocol), model.protocol);
    ASSERT_TRUE(Shown("labelDeviceName", Showing(model.shown))) << ProgramLog();
    ASSERT_TRUE(ClickUntilShown("btn_connect_device", "opt_debug"));
    ASSERT_TRUE(Click("opt_setting"));
    ASSERT_TRUE(ClickUntilShown("btn_config_shortcut", "btn_save_config"));
    stProfile expected = start;

    // Motion: the gyroscope's sensitivity stepped by one with its row's step button, towards the side
    // with room.
    ASSERT_TRUE(ClickInView("opt_motion"));
    const std::string sensitivity = "myslider_gyroscope_sens", sensitivityShown = "label_gyroscope_sens_value";
    ASSERT_TRUE(ScrollIntoView(sensitivity));
    const std::optional<ShownControl> sensitivitySlider = m_report.Find(sensitivity);
    const std::optional<ShownControl> sensitivityLabel = m_report.WaitFor(sensitivityShown, [](const ShownControl& c) {
        return !c.text.empty();
    });
    ASSERT_TRUE(sensitivitySlider && sensitivityLabel);
    const int shownSensitivity = std::stoi(sensitivityLabel->text);
    const bool up = shownSensitivity < 100;
    const std::optional<ShownControl> step = BesideInRow(*sensitivitySlider, up ? "btn_plus" : "btn_minus");
    ASSERT_TRUE(step) << m_report.Text();
    ASSERT_TRUE(ClickAt(m_x.Display(), step->CentreX(), step->CentreY()));
    ASSERT_TRUE(Shown(sensitivityShown, Showing(std::to_string(shownSensitivity + (up ? 1 : -1)))));
    expected.motion.nSensitivity = shownSensitivity + (up ? 1 : -1);

    // Sticks: the left stick's default curve restored (the simulated controller starts from a flat one).
    ASSERT_TRUE(ClickInView("opt_joystick"));
    ASSERT_TRUE(ClickInView("btn_joystick_curve_restore_left_Default"));
    ASSERT_TRUE(Shown("labelJoystickCurveStrongerCoord_left_Default", Showing("(30,30)-(70,70)")));

    // Triggers: the left trigger's quick mode switched.
    ASSERT_TRUE(ClickInView("opt_trigger"));
    const bool quick = start.trigger[0].bMode != 0;
    ASSERT_TRUE(ClickInView("opt_left_trigger", [&](const ShownControl& c) { return c.selected == quick; }));
    ASSERT_TRUE(Shown("opt_left_trigger", [&](const ShownControl& c) { return c.selected != quick; }));
    expected.trigger[0].bMode = !quick;

    // Key map: turbo on A.
    ASSERT_TRUE(ClickInView("opt_keymap"));
    const bool turbo = start.keymap[4].bTurbo != 0;
    ASSERT_TRUE(ClickInView("checkbox_turbo_a", [&](const ShownControl& c) { return c.selected == turbo; }));
    ASSERT_TRUE(Shown("checkbox_turbo_a", [&](const ShownControl& c) { return c.selected != turbo; }));
    expected.keymap[4].bTurbo = !turbo;

    // The left default slot's centre offset stepped up once, on the form that holds one; the restore
    // above set it to (0,0).
    const bool centreOffset = model.size == 484;
    if (centreOffset) {
        ASSERT_TRUE(ClickInView("opt_joystick"));
        ASSERT_TRUE(ClickInView("btnUp_JoystickCenterPointOffset_left_Default"));
        ASSERT_TRUE(Shown("labelJoystickCenterPointOffset_left_Default", Showing("(0,1)")));
    }

    // Vibration: the left grip's strong end dragged by about a fifth of its range, towards the side
    // with room.
    ASSERT_TRUE(ClickInView("opt_other"));
    const std::string range = "bidslider_motor_shake_strength_adjust_LeftGrip";
    ASSERT_TRUE(ScrollIntoView(range));
    const std::optional<ShownControl> slider = m_report.Find(range);
    ASSERT_TRUE(slider);
    // The track is the slider's middle 480 px; a 16 px thumb's centre runs over its inner 464 px.
    const int trackLeft = slider->left + (slider->right - slider->left - 480) / 2;
    // The thumbs keep at least 10 apart, so a strong end stored below that shows at 10.
    const int strong = std::max(start.motion.nMotorMaxLeft, start.motion.nMotorMinLeft + 10);
    const int thumbX = trackLeft + 8 + 464 * strong / 255;
    const int drag = strong < 128 ? 100 : -100;
    ASSERT_TRUE(DragFromTo(m_x.Display(), thumbX, slider->CentreY(), thumbX + drag, slider->CentreY()));

    // Saved as a new configuration under a name (of up to 10 characters).
    const std::string name = "Edited " + std::to_string(model.size);
    ASSERT_TRUE(SaveUnderName("btn_save_config", name));
    const std::vector<uint8_t> account = CloseWithSavedImage(window, name, model.protocol);
    ASSERT_FALSE(account.empty());
    const stProfile saved = Decoded(account, model.protocol);
    EXPECT_GT((saved.motion.nMotorMaxLeft - strong) * drag, 20 * 100)
        << "the drag did not move the strong end: " << start.motion.nMotorMaxLeft << " to "
        << saved.motion.nMotorMaxLeft;
    expected.motion.nMotorMaxLeft = saved.motion.nMotorMaxLeft;
    // The restored curve's control points are the ones shown; the rest of the slot is the restore's.
    const stJoystickCurve& restored = saved.joystick[0].curve[0];
    EXPECT_TRUE((restored.ptCurve[1] == stPoint{30, 30}) && (restored.ptCurve[2] == stPoint{70, 70}));
    EXPECT_FALSE(restored == start.joystick[0].curve[0]) << "the restore did not reach the image";
    EXPECT_EQ(restored.ptCenterOffset, (stPoint{0, centreOffset ? 1 : 0}));
    expected.joystick[0].curve[0] = restored;
    EXPECT_TRUE(saved == expected) << "a setting no one changed differs, or a change is missing: "
                                   << Differences(saved, expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, ClassicEditing, testing::ValuesIn(kEditedModels),
                         [](const testing::TestParamInfo<stModel>& info) { return ModelCaseName(info.param); });

} // namespace
