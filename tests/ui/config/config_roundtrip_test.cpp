// The whole classic editor in one round: the user changes one setting of each section, saves the
// configuration to the web account, starts the program again with another profile on the controller,
// and picks the stored configuration; the controller then holds, byte for byte, what it held when saved.
#include <gtest/gtest.h>

#include <skinkit/option.h>
#include <skinkit/window_impl.h>

#include <string>

#include "config/ConfigUIMgr.h"
#include "controls/BidSliderUI.h"
#include "controls/MySliderUI.h"
#include "controls/NormalEditWnd.h"
#include "controls/TwoWaySliderUI.h"
#include "editor_fixture.h"

namespace {

using config_test::Bytes;

class EditorRoundTrip : public config_test::EditorOnController {
protected:
    void Choose(const wchar_t* name, bool selected) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(Editor(name));
        ASSERT_NE(option, nullptr);
        option->Selected(selected, true);
        m_host.PumpUntilIdle();
    }
    // Answers the name dialog of a new configuration with the name.
    void NameTheConfiguration(const std::wstring& name) {
        m_host.SetModalLoopHook([this, name](HWND hwnd) {
            auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
                reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
            ASSERT_NE(dynamic_cast<CNormalEditWnd*>(wnd), nullptr) << "another dialog than the name's opened";
            ++m_nameDialogs;
            wnd->m_PaintManager.FindControl(L"editInput")->SetText(name.c_str());
            wnd->m_PaintManager.SendNotify(wnd->m_PaintManager.FindControl(L"btnConfirm"), L"click");
        });
    }
    size_t Saves() const {
        size_t n = 0;
        for (const Bytes& c : m_sim->ReceivedCommands()) n += c.size() > 2 && c[2] == 0x0E;
        return n;
    }
    int m_nameDialogs = 0;
};

TEST_P(EditorRoundTrip, ASavedConfigurationPickedAfterARestartPutsTheSameBytesOnTheController) {
    const Bytes original = m_sim->Profile();
    const stProfile start = Stored();
    // One setting of each section, as the user changes it.
    Choose(L"opt_motion", true);
    auto* sensitivity = As<CMySliderUI>(L"myslider_gyroscope_sens", L"MySlider");
    ASSERT_NE(sensitivity, nullptr);
    sensitivity->SetSlideValue(start.motion.nSensitivity == 77 ? 78 : 77, false);
    Notify(L"myslider_gyroscope_sens", L"valuechanged");
    Choose(L"option_joystick_sim_responsive_right", true);
    Choose(L"option_RB", true);
    Choose(L"opt_joystick", true);
    auto* centre = As<CTwoWaySliderUI>(L"twowayslider_rocker_center_left_Default", L"TwoWaySlider");
    ASSERT_NE(centre, nullptr);
    centre->SetSlideValue(12, false);
    Notify(L"twowayslider_rocker_center_left_Default", L"valuechanged");
    // The 484-byte image's centre offset is a 16-bit field, which the controller keeps high byte first
    // and the account's text low byte first.
    const stPoint offset = start.joystick[0].curve[0].ptCenterOffset;
    if (Large()) Click(L"btnUp_JoystickCenterPointOffset_left_Default");
    Choose(L"opt_trigger", true);
    Choose(L"opt_right_trigger", start.trigger[1].bMode == 0);
    Choose(L"opt_keymap", true);
    Choose(L"checkbox_turbo_a", start.keymap[4].bTurbo == 0);
    Choose(L"opt_other", true);
    auto* grip = As<CBidSliderUI>(L"bidslider_motor_shake_strength_adjust_LeftGrip", L"BidSlider");
    ASSERT_NE(grip, nullptr);
    grip->SetRightValue(200);
    grip->SetLeftValue(40);
    Notify(L"bidslider_motor_shake_strength_adjust_LeftGrip", L"valuechanged");
    Settle();
    const Bytes edited = m_sim->Profile();
    const stProfile changed = Stored();
    ASSERT_NE(edited, original);
    EXPECT_NE(changed.motion.nSensitivity, start.motion.nSensitivity);
    EXPECT_EQ(CConfigUIMgr::SimulationModeOf(changed.motion), 3);
    EXPECT_EQ(changed.motion.vecTriggerKeys, std::vector<int>{2});
    EXPECT_EQ(changed.joystick[0].curve[0].ptCurve[0], (stPoint{12, 0}));
    if (Large()) EXPECT_EQ(changed.joystick[0].curve[0].ptCenterOffset, (stPoint{offset.x, offset.y + 1}));
    EXPECT_NE(changed.trigger[1].bMode, start.trigger[1].bMode);
    EXPECT_NE(changed.keymap[4].bTurbo, start.keymap[4].bTurbo);
    EXPECT_EQ(changed.motion.nMotorMinLeft, 40);
    EXPECT_EQ(changed.motion.nMotorMaxLeft, 200);

    // Saved to the web account under a name.
    NameTheConfiguration(L"Round trip");
    m_window->m_PaintManager.SendNotify(Editor(L"btn_save_config"), L"click");
    ASSERT_TRUE(Pump([&] {
        return Manager()->Configs().size() == 1 && Manager()->Configs()[0].profile.nId > 0;
    })) << "the configuration was not stored";
    EXPECT_EQ(m_nameDialogs, 1);

    // The program ends; the controller gets its former profile back; the program starts again.
    CloseWindow();
    m_sim->LoadProfile(original);
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_TRUE(Pump([&] { return Manager()->Configs().size() == 1; })) << "the stored list did not load";
    auto* row = dynamic_cast<DuiLib::COptionUI*>(m_window->m_PaintManager.FindSubControlByName(
        Manager()->Configs()[0].pElement, L"opt_config_selected"));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(m_sim->SavedProfile(), original);

    // Picking the stored configuration makes it the controller's own.
    m_sim->ClearRecords();
    row->Selected(true, true);
    ASSERT_TRUE(Pump([&] { return Saves() >= 1; })) << "the pick was not saved on the controller";
    EXPECT_EQ(m_sim->SavedProfile(), edited) << "the controller keeps other bytes than the ones saved";
    EXPECT_EQ(m_sim->Profile(), edited);
}

INSTANTIATE_TEST_SUITE_P(Forms, EditorRoundTrip, ::testing::ValuesIn(config_test::kForms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
