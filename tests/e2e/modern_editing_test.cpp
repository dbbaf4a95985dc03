// Editing a controller's profile in the modern window's advanced editor, as a user does it with mouse
// and keyboard: one setting changed on each of its pages, kept as a new configuration when leaving; the
// controller's stored image and the account's stored configuration are then the start image with exactly
// those settings changed.
#include "ProfileImages.h"
#include "ProgramFixture.h"

namespace {

using namespace e2e;

class ModernEditing : public ProgramFixture, public testing::WithParamInterface<stModel> {
protected:
    void SetUp() override { Prepare(kModern); }

    // Replaces the text of an edit with `value` and leaves it with Tab, which keeps what it holds.
    testing::AssertionResult EnterValue(const std::string& edit, int value) {
        const std::optional<ShownControl> shown = m_report.WaitFor(edit);
        if (testing::AssertionResult clicked = Click(edit); !clicked) return clicked;
        // The old text goes key by key: the edit holds no more characters than the range needs.
        std::vector<std::string> erase{"End"};
        erase.insert(erase.end(), shown->text.size(), "BackSpace");
        if (!PressKeys(m_x.Display(), erase) || !TypeText(m_x.Display(), std::to_string(value)))
            return testing::AssertionFailure() << "xdotool could not type into " << edit;
        if (testing::AssertionResult typed = Shown(edit, Showing(std::to_string(value))); !typed) return typed;
        if (!PressKeys(m_x.Display(), {"Tab"})) return testing::AssertionFailure() << "xdotool could not press Tab";
        return testing::AssertionSuccess();
    }

    // "(ax,ay)-(bx,by)", as the curve page shows a curve's two points.
    static std::string PointsText(const stJoystickCurve& curve) {
        const auto point = [](const stPoint& p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; };
        return point(curve.ptCurve[1]) + "-" + point(curve.ptCurve[2]);
    }
};

TEST_P(ModernEditing, OneSettingOfEachPageReachesTheControllerAndTheNewConfiguration) {
    const stModel& model = GetParam();
    const std::vector<uint8_t> startImage = StartImageOf(model.name);
    ASSERT_EQ(startImage.size(), model.size);
    const stProfile start = Decoded(InTextOrder(startImage, model.protocol), model.protocol);
    stProfile expected = start;

    StartProgram(model.name);
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    ASSERT_TRUE(Shown("labelCurrentDeviceName", Showing(model.shown))) << ProgramLog();
    ASSERT_TRUE(ClickUntilShown("btn_connect_device", "optionMainFunctionConfig"));
    ASSERT_TRUE(Click("optionMainFunctionConfig"));
    ASSERT_TRUE(Click("btnEditCurrentConfig"));
    ASSERT_TRUE(Shown("optionJoystickInAdvanceConfig", Selected));

    // Sticks: the left stick's default curve, its upper point dragged from where the curve starts to the
    // middle of the picture.
    const std::string curveName = "JoystickCurveStrongerCtrlLeft_Default";
    const std::string pointsLabel = "labelCurvePoints_left_Default";
    ASSERT_TRUE(Shown(pointsLabel, Showing(PointsText(start.joystick[0].curve[0]))));
    const std::optional<ShownControl> curve = m_report.Find(curveName);
    ASSERT_TRUE(curve);
    const stPoint upper = start.joystick[0].curve[0].ptCurve[2];
    // The grid's origin lies half a 16 px thumb inside the bottom-left corner; 224 px span 0..100.
    const int originX = curve->left + 8, originY = curve->bottom - 9;
    const int fromX = originX + 224 * upper.x / 100, fromY = originY - 224 * upper.y / 100;
    const int toX = std::min(fromX + 80, curve->right - 20), toY = std::max(fromY - 100, curve->top + 20);
    ASSERT_TRUE(DragFromTo(m_x.Display(), fromX, fromY, toX, toY));
    const std::optional<ShownControl> moved = m_report.WaitFor(
        pointsLabel, [&](const ShownControl& c) { return c.text != PointsText(start.joystick[0].curve[0]); });
    ASSERT_TRUE(moved) << "the drag did not move the curve:\n" << m_report.Text();

    // Motion: the sensor drives a stick it did not drive.
    ASSERT_TRUE(Click("optionMotionInAdvanceConfig"));
    const int driven = start.motion.enumSensorModeThis == 1 ? 2 : 1;
    ASSERT_TRUE(Click(driven == 1 ? "btnSimulationJoystick_Left" : "btnSimulationJoystick_Right"));

    // Triggers: the left trigger's hair-trigger mode switched.
    ASSERT_TRUE(Click("optionTriggerInAdvanceConfig"));
    const bool hair = start.trigger[0].bMode != 0;
    ASSERT_TRUE(Click("checkBoxLeftTrigger", [&](const ShownControl& c) { return c.selected == hair; }));
    ASSERT_TRUE(Shown("checkBoxLeftTrigger", [&](const ShownControl& c) { return c.selected != hair; }));
    expected.trigger[0].bMode = !hair;

    // Vibration: the left grip's strong end typed in.
    ASSERT_TRUE(Click("optionShakeInAdvanceConfig"));
    const int strong = start.motion.nMotorMaxLeft == 200 ? 180 : 200;
    ASSERT_TRUE(EnterValue("editShakeValue_LeftGrip_Max", strong));
    ASSERT_TRUE(Shown("labelShakeValue_LeftGrip", Showing(std::to_string(start.motion.nMotorMinLeft) + " - " +
                                                           std::to_string(strong))));
    expected.motion.nMotorMaxLeft = strong;

    // Buttons: A remapped to B with the key picker.
    ASSERT_TRUE(Click("optionKeymapInAdvanceConfig"));
    ASSERT_TRUE(Click("btnKeymap_A"));
    ASSERT_TRUE(Click("btn_key_b"));
    ASSERT_TRUE(Shown("btn_key_b", Selected));
    ASSERT_TRUE(Click("btnConfirm"));
    ASSERT_TRUE(Shown("labelKeymap_A", Showing("B")));
    expected.keymap[4].nMapType = 0;
    expected.keymap[4].vecKeys = {5};

    // Back: kept on the account as a new configuration under a name (of up to 10 characters).
    const std::string name = "Modern " + std::to_string(model.size);
    ASSERT_TRUE(Click("btnBackFromAdvanceConfig"));
    ASSERT_TRUE(Click("btnYes"));
    ASSERT_TRUE(EnterName(name, "editInputText", "btnOK"));
    ASSERT_TRUE(Shown("optionMainFunctionConfig", nullptr));
    const std::vector<uint8_t> account = CloseWithSavedImage(window, name, model.protocol);
    ASSERT_FALSE(account.empty());

    const stProfile saved = Decoded(account, model.protocol);
    // The dragged point is the one the page showed; the lower one stays.
    const stJoystickCurve& dragged = saved.joystick[0].curve[0];
    EXPECT_EQ(PointsText(dragged), moved->text);
    EXPECT_TRUE(dragged.ptCurve[1] == start.joystick[0].curve[0].ptCurve[1]);
    expected.joystick[0].curve[0].ptCurve[2] = dragged.ptCurve[2];
    // The sensor's mode byte follows the stick it drives.
    EXPECT_EQ(saved.motion.enumSensorModeThis, driven);
    expected.motion.enumSensorModeThis = driven;
    expected.motion.nSensorMode = saved.motion.nSensorMode;
    EXPECT_TRUE(saved == expected) << "a setting no one changed differs, or a change is missing: "
                                   << Differences(saved, expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, ModernEditing, testing::ValuesIn(kEditedModels),
                         [](const testing::TestParamInfo<stModel>& info) { return ModelCaseName(info.param); });

} // namespace
