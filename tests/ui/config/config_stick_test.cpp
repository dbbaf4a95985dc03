// The classic editor's stick section as the user works it: the real window and the classic archive's
// own page on the offscreen host, a simulated controller of each large profile form under umockdev
// behind libTarnox, and the stand-in web service. Each action is checked on the image the controller
// then holds and on the number of image writes it caused.
#include <gtest/gtest.h>

#include <skinkit/container.h>
#include <skinkit/edit.h>
#include <skinkit/layouts.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "DeviceTypes.h"
#include "TarnoxLibrary.h"
#include "TempDir.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/LanguageSetup.h"
#include "app/MainWnd.h"
#include "config/ConfigUIMgr.h"
#include "connected_window.h"
#include "editor_fixture.h"
#include "controls/JoystickCurvePresetUI.h"
#include "controls/JoystickCurveStrongerUI.h"
#include "controls/MySliderUI.h"
#include "controls/TwoWaySliderUI.h"
#include "core/Global.h"
#include "main_window.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"
#include "stand_in.h"
#include "test_window.h"
#include "web/MacAddress.h"
#include "win32/text.h"

namespace {

using config_test::kForms;

class StickSection : public config_test::EditorOnController {};
// Fields only the 484-byte form holds (centre offsets, directional triggers).
class LargeStickSection : public StickSection {};

std::wstring SlotName(const wchar_t* prefix, const wchar_t* side, const wchar_t* slot) {
    return std::wstring(prefix) + side + L"_" + slot;
}

TEST_P(StickSection, FillingTheEditorFromAReportWritesNothing) {
    stProfile changed = Stored();
    changed.joystick[1].curve[2].ptCurve[0] = {0, 20};
    changed.joystick[1].curve[2].ptCurve[3] = {90, 100};
    changed.joystick[0].curve[1].nStabilization = -20;
    changed.joystick[0].curve[0].ptCenterOffset = {-300, 7};
    changed.joystick[0].curve[0].directional[2].nPercent = 35;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&changed, false);
    Settle();
    // The report of that image fills the editor; the fill and all it queued send nothing.
    EXPECT_EQ(WritesOf([] {}), 0u);
    auto value = [&](const std::wstring& name) { return As<CTwoWaySliderUI>(name, L"TwoWaySlider")->GetValue(); };
    EXPECT_EQ(value(L"twowayslider_rocker_center_right_Curve_2"), -20);
    EXPECT_EQ(value(L"twowayslider_rocker_margin_right_Curve_2"), 10);
    EXPECT_EQ(Editor(L"labelRockerMargin_right_Curve_2")->GetText(), L"10");
    auto* curve = As<CJoystickCurveStrongerUI>(L"JoystickCurveStrongerCtrlRight_Curve_2", L"JoystickCurveStronger");
    EXPECT_EQ(curve->GetBottomLimitLine(), 20);
    if (Large()) {
        EXPECT_EQ(value(L"twowayslider_stabilization_factor_left_Curve_1"), 20);
        EXPECT_EQ(Editor(L"editJoystickCenterPointOffset_X_left_Default")->GetText(), L"-300");
        EXPECT_EQ(Editor(L"labelJoystickCenterPointOffset_left_Default")->GetText(), L"(-300,7)");
        EXPECT_EQ(Editor(L"btnPercentLeft_JoystickDirectionalTrigger_left_Default")->GetText(), L"35%");
    }
    if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
        auto* body = dynamic_cast<DuiLib::CContainerUI*>(Control(L"tab_setting_vlayout"));
        for (int language : {2, 3}) {
            ApplyLanguage(language);
            m_window->UpdateLanguage();
            for (int scroll : {300, 700}) {
                body->SetScrollPos({0, scroll});
                m_host.PumpUntilIdle();
                m_host.WritePng(m_hWnd, std::string(dir) + "/config_stick_" + GetParam().name + "_" +
                                            std::to_string(language) + "_" + std::to_string(scroll) + ".png");
            }
        }
        ApplyLanguage(2);
    }
    // The thumbs and the profile under edit are the reported ones, not moved by the bands.
    const stProfile stored = Stored();
    if (Large()) EXPECT_TRUE(stored == changed);
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 3; ++slot)
            for (int point = 0; point < 4; ++point)
                EXPECT_EQ(stored.joystick[side].curve[slot].ptCurve[point],
                          changed.joystick[side].curve[slot].ptCurve[point]);
}

struct stSliderCase {
    const wchar_t* prefix;
    int side, slot, value;
    int field;      // 0 centre, 3 margin: the point of ptCurve; -1 stabilisation
    stPoint point;  // the point stored
};

TEST_P(StickSection, ReleasingASlotSliderStoresItsPointAndSendsOnce) {
    const wchar_t* sides[] = {L"left", L"right"};
    const wchar_t* slots[] = {L"Default", L"Curve_1", L"Curve_2"};
    const stSliderCase cases[] = {
        {L"twowayslider_rocker_center_", 0, 0, -30, 0, {0, 30}},
        {L"twowayslider_rocker_center_", 1, 2, 12, 0, {12, 0}},
        {L"twowayslider_rocker_center_", 0, 1, 0, 0, {0, 0}},
        {L"twowayslider_rocker_margin_", 1, 1, 5, 3, {95, 100}},
        {L"twowayslider_rocker_margin_", 0, 2, -5, 3, {100, 95}},
        {L"twowayslider_rocker_margin_", 1, 0, 0, 3, {100, 100}},
        {L"twowayslider_stabilization_factor_", 0, 0, 20, -1, {}},
    };
    for (const stSliderCase& c : cases) {
        const std::wstring name = SlotName(c.prefix, sides[c.side], slots[c.slot]);
        SCOPED_TRACE(platform::win32::WideToUtf8(name) + " at " + std::to_string(c.value));
        stProfile expected = Stored();
        auto* slider = As<CTwoWaySliderUI>(name, L"TwoWaySlider");
        ASSERT_NE(slider, nullptr);
        slider->SetSlideValue(c.value, false);
        const size_t writes = WritesOf([&] { Notify(name, L"valuechanged"); });
        // The curve editor's own repositioning report follows and moves the middle points.
        stProfile after = Stored();
        stJoystickCurve& slot = expected.joystick[c.side].curve[c.slot];
        if (c.field >= 0) {
            EXPECT_EQ(after.joystick[c.side].curve[c.slot].ptCurve[c.field], c.point);
            slot.ptCurve[c.field] = c.point;
        } else {
            slot.nStabilization = Large() ? int8_t(-c.value) : slot.nStabilization;
        }
        slot.ptCurve[1] = after.joystick[c.side].curve[c.slot].ptCurve[1];
        slot.ptCurve[2] = after.joystick[c.side].curve[c.slot].ptCurve[2];
        EXPECT_TRUE(after == expected) << "another field changed";
        EXPECT_EQ(writes, 1u);
    }
}

TEST_P(StickSection, DraggingASlotSliderWritesTheProfileButSendsNothing) {
    const std::wstring name = L"twowayslider_rocker_center_left_Default";
    auto* slider = As<CTwoWaySliderUI>(name, L"TwoWaySlider");
    slider->SetSlideValue(25, false);
    EXPECT_EQ(WritesOf([&] {
                  Notify(name, L"movevaluechanged");
                  EXPECT_EQ(Editor(L"labelRockerCenter_left_Default")->GetText(), L"25");
                  EXPECT_EQ(Manager()->GetCurConfigProfile(Manager()->LastProfileTag())->joystick[0].curve[0].ptCurve[0],
                            (stPoint{25, 0}));
              }),
              0u);
    // The release sends the point.
    slider->SetSlideValue(25, false);
    EXPECT_EQ(WritesOf([&] { Notify(name, L"valuechanged"); }), 1u);
    EXPECT_EQ(Stored().joystick[0].curve[0].ptCurve[0], (stPoint{25, 0}));
}

TEST_P(StickSection, ReleasingACurveEditorStoresBothThumbs) {
    const LPARAM a = (40 << 16) | 25, b = (90 << 16) | 80;
    const size_t writes = WritesOf([&] {
        Notify(L"JoystickCurveStrongerCtrlRight_Curve_1", L"valuechanged", WPARAM(a), b);
    });
    EXPECT_EQ(writes, 1u);
    const stJoystickCurve& slot = Stored().joystick[1].curve[1];
    EXPECT_EQ(slot.ptCurve[1], (stPoint{25, 40}));
    EXPECT_EQ(slot.ptCurve[2], (stPoint{80, 90}));
    EXPECT_EQ(WritesOf([&] {
                  Notify(L"JoystickCurveStrongerCtrlLeft_Default", L"movevaluechanged", WPARAM(a), b);
                  EXPECT_EQ(Editor(L"labelJoystickCurveStrongerCoord_left_Default")->GetText(), L"(25,40)-(80,90)");
              }),
              0u);
}

TEST_P(StickSection, RestoringASlotResetsItsFieldsAndSendsWhatTheEditorShows) {
    stProfile changed = Stored();
    stJoystickCurve& slot = changed.joystick[0].curve[2];
    slot.ptCurve[1] = {10, 20};
    slot.ptCurve[2] = {60, 90};
    slot.ptCurve[0] = {0, 40};
    slot.nSwitchKey = 4;
    slot.ptCenterOffset = {9, -9};
    slot.directional[1].nPercent = 50;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&changed, false);
    Settle();
    const size_t writes = WritesOf([&] { Click(L"btn_joystick_curve_restore_left_Curve_2"); });
    EXPECT_EQ(writes, 1u);
    const stProfile after = Stored();
    const stJoystickCurve& restored = after.joystick[0].curve[2];
    EXPECT_EQ(restored.ptCurve[0], (stPoint{12, 0}));
    // The Vandrel and the Fenk both restore the edge to 3.
    EXPECT_EQ(restored.ptCurve[3], (stPoint{97, 100}));
    EXPECT_EQ(restored.nSwitchKey, 32);
    if (Large()) {
        EXPECT_EQ(restored.ptCenterOffset, (stPoint{0, 0}));
        EXPECT_EQ(restored.directional[1].nPercent, 0);
    }
    // The editor's thumbs after the band moved are what the controller got.
    auto* curve = As<CJoystickCurveStrongerUI>(L"JoystickCurveStrongerCtrlLeft_Curve_2", L"JoystickCurveStronger");
    EXPECT_EQ(restored.ptCurve[1], (stPoint{curve->GetThumbValue(0).first, curve->GetThumbValue(0).second}));
    EXPECT_EQ(restored.ptCurve[2], (stPoint{curve->GetThumbValue(1).first, curve->GetThumbValue(1).second}));
    DuiLib::CControlUI* key = Editor(L"btnSelectCurve2Key_Left");
    EXPECT_TRUE(key->IsResourceText());
    EXPECT_EQ(key->GetText(), L"curve_key_empty_text");
    EXPECT_TRUE(after.joystick[1] == changed.joystick[1]) << "the other stick changed";
}

TEST_P(LargeStickSection, CentreOffsetEditsStoreWhatTheImageHolds) {
    struct {
        const wchar_t* text;
        int stored;
        const wchar_t* shown;
    } const cases[] = {
        {L"-", 0, L"-"}, {L"-12", -12, L"-12"}, {L"7abc", 7, L"7abc"}, {L"", 0, L""},
        {L"40000", 32767, L"32767"}, {L"-99999", -32768, L"-32768"},
    };
    const std::wstring name = L"editJoystickCenterPointOffset_X_right_Curve_1";
    EXPECT_GT(dynamic_cast<DuiLib::CEditUI*>(Editor(name))->GetMaxChar(), 0u);
    EXPECT_LE(dynamic_cast<DuiLib::CEditUI*>(Editor(name))->GetMaxChar(), 6u);
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.text));
        Editor(name)->SetText(c.text);
        EXPECT_EQ(WritesOf([&] {
                      Notify(name, L"textchanged");
                      EXPECT_EQ(Editor(name)->GetText(), c.shown);
                  }),
                  1u);
        EXPECT_EQ(Stored().joystick[1].curve[1].ptCenterOffset.x, c.stored);
    }
    // An arrow steps the edit and its queued report stores it.
    Editor(L"editJoystickCenterPointOffset_Y_right_Curve_2")->SetText(L"abc");
    EXPECT_EQ(WritesOf([&] { Click(L"btnUp_JoystickCenterPointOffset_right_Curve_2"); }), 1u);
    EXPECT_EQ(Stored().joystick[1].curve[2].ptCenterOffset.y, 1);
    EXPECT_EQ(WritesOf([&] { Notify(name, L"textchanged", WPARAM(-1)); }), 0u);
}

TEST_P(StickSection, AStepButtonMovesItsSliderAndReleasesIt) {
    auto* slider = As<CTwoWaySliderUI>(L"twowayslider_rocker_margin_right_Default", L"TwoWaySlider");
    slider->SetSlideValue(10, false);
    // The row's minus button, which names the slider.
    DuiLib::CControlUI* minus = m_window->m_PaintManager.FindSubControlByName(slider->GetParent(), L"btn_minus");
    ASSERT_NE(minus, nullptr);
    const size_t writes = WritesOf([&] {
        m_window->m_PaintManager.SendNotify(minus, L"click");
        m_host.PumpUntilIdle();
    });
    EXPECT_EQ(slider->GetValue(), 9);
    EXPECT_EQ(writes, 1u);
    EXPECT_EQ(Stored().joystick[1].curve[0].ptCurve[3], (stPoint{91, 100}));
}

TEST_P(StickSection, AListReloadKeepsTheOpenEdit) {
    // A late completion or a language change reloads the list while the editor is open.
    Click(L"btnRefreshConfigList");
    m_host.PumpUntilIdle();
    EXPECT_EQ(Manager()->LastProfileTag(), CConfigUIMgr::kDeviceConfigTag);
    const size_t writes = WritesOf([&] {
        As<CTwoWaySliderUI>(L"twowayslider_rocker_center_left_Default", L"TwoWaySlider")->SetSlideValue(-10, false);
        Notify(L"twowayslider_rocker_center_left_Default", L"valuechanged");
    });
    EXPECT_EQ(writes, 1u);
    EXPECT_EQ(Stored().joystick[0].curve[0].ptCurve[0], (stPoint{0, 10}));
    EXPECT_EQ(Manager()->LastProfileTag(), CConfigUIMgr::kDeviceConfigTag);
}

TEST_P(LargeStickSection, APercentageButtonStoresTheConfirmedThreshold) {
    struct {
        int chosen;
        bool confirmed;
        int stored;
        const wchar_t* shown;
        size_t writes;
    } const cases[] = {
        {35, true, 35, L"35%", 1}, {35, true, 35, L"35%", 1}, {70, false, 35, L"35%", 0},
        {100, true, 100, L"100%", 1}, {0, true, 0, L"0%", 1},
    };
    const std::wstring name = L"btnPercentDown_JoystickDirectionalTrigger_right_Curve_1";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chosen) + (c.confirmed ? " confirmed" : " cancelled"));
        m_host.SetModalLoopHook([&](HWND hwnd) {
            auto* box = dynamic_cast<DuiLib::WindowImplBase*>(
                reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
            ASSERT_NE(box, nullptr);
            auto* slider = dynamic_cast<CTwoWaySliderUI*>(box->m_PaintManager.FindControl(L"twowayslider_Digital"));
            ASSERT_NE(slider, nullptr);
            slider->SetSlideValue(c.chosen, false);
            box->m_PaintManager.SendNotify(box->m_PaintManager.FindControl(c.confirmed ? L"btnOK" : L"btnCancel"),
                                           L"click");
        });
        const stProfile before = Stored();
        EXPECT_EQ(WritesOf([&] { Click(name.c_str()); }), c.writes);
        stProfile expected = before;
        expected.joystick[1].curve[1].directional[1].nPercent = c.stored;
        EXPECT_TRUE(Stored() == expected);
        EXPECT_EQ(Editor(name)->GetText(), c.shown);
        EXPECT_EQ(std::wstring(Editor(name)->GetCustomAttribute(L"iPercent")), std::to_wstring(c.stored));
    }
}

TEST_P(StickSection, PointSlidersMoveTheCustomCurveAndClearTheDeadZone) {
    struct {
        const wchar_t* slider;
        int value, deadZone;
        bool margin;
        stPoint point;
        size_t writes;
    } const cases[] = {
        {L"myslider_rocker_center_left", -12, 15, false, {0, 12}, 2},
        {L"myslider_rocker_center_left", 0, 0, false, {0, 0}, 1},
        {L"myslider_rocker_margin_left", 5, 0, true, {100, 95}, 1},
        {L"myslider_rocker_margin_left", -5, 20, true, {95, 100}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.slider) + " at " + std::to_string(c.value));
        auto* deadZone = As<CMySliderUI>(L"myslider_joystick_deadzone_left", L"MySlider");
        deadZone->SetValue(c.deadZone, false);
        Edited().joystick[0].nDeadzone = c.deadZone;
        As<CMySliderUI>(c.slider, L"MySlider")->SetValue(c.value, false);
        const size_t writes = WritesOf([&] {
            Notify(c.slider, L"valuechanged");
            const stJoystick& stick = Edited().joystick[0];
            EXPECT_EQ(c.margin ? stick.ptCurveB[0] : stick.ptCurveA[0], c.point);
            EXPECT_EQ(stick.nDeadzone, 0);
            EXPECT_EQ(deadZone->GetValue(), 0);
        });
        EXPECT_EQ(writes, c.writes);
    }
}

TEST_P(StickSection, APresetSliderStoresTheHeightItsCurveHolds) {
    auto* curve = As<CJoystickCurveSpecificUI>(L"JoystickCurveCtrlPerformanceLeft", L"JoystickCurveSpecific");
    auto* slider = As<CMySliderUI>(L"myslider_joystick_curve_performance_left", L"MySlider");
    ASSERT_TRUE(curve && slider);
    curve->SetFixedPoint(1, 70, 95);
    struct {
        int value;
        int stored; // -1: the height the curve held before
    } const cases[] = {{50, 95}, {75, 100}, {100, -1}, {0, 85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const int held = curve->GetFloatPoint().second;
        slider->SetValue(c.value, false);
        const size_t writes = WritesOf([&] {
            Notify(L"myslider_joystick_curve_performance_left", L"valuechanged");
            EXPECT_EQ(Edited().joystick[0].ptCurveB[2], (stPoint{70, c.stored < 0 ? held : c.stored}));
            EXPECT_EQ(curve->GetFloatPoint().second, c.stored < 0 ? held : c.stored);
        });
        EXPECT_EQ(writes, 1u);
    }
}

TEST_P(StickSection, CurveDragsAndChoicesFollowTheStickPageShown) {
    const LPARAM a = (0 << 16) | 25, b = (100 << 16) | 80;
    // On the left stick's page a right-stick curve only shows its points.
    const stJoystick right = Edited().joystick[1];
    EXPECT_EQ(WritesOf([&] {
                  Notify(L"JoystickCurveCustomCtrlRight", L"movevaluechanged", WPARAM(a), b);
                  EXPECT_TRUE(Edited().joystick[1] == right);
                  EXPECT_EQ(Editor(L"joystick_curve_custom_coord_right")->GetText(), L"(25,0)-(80,100)");
                  Notify(L"JoystickCurveCustomCtrlLeft", L"movevaluechanged", WPARAM(a), b);
                  EXPECT_EQ(Edited().joystick[0].ptCurveA[0], (stPoint{25, 0}));
                  EXPECT_EQ(Edited().joystick[0].ptCurveB[0], (stPoint{80, 100}));
                  // A display-only dead-zone report leaves the dead zone.
                  const int deadZone = Edited().joystick[0].nDeadzone;
                  As<CMySliderUI>(L"myslider_joystick_deadzone_left", L"MySlider")->SetValue(40, false);
                  Notify(L"myslider_joystick_deadzone_left", L"movevaluechanged", WPARAM(-1));
                  EXPECT_EQ(Edited().joystick[0].nDeadzone, deadZone);
                  EXPECT_EQ(Editor(L"labelJoystickDeadzone_left")->GetText(), L"40");
              }),
              0u);
    // Choosing a curve type shows its page and sends it; a curve slot's tab only shows its page.
    auto* option = dynamic_cast<DuiLib::COptionUI*>(Editor(L"opt_joystick_curve_instant_left"));
    option->Selected(false, false);
    EXPECT_EQ(WritesOf([&] {
                  option->Selected(true, true);
                  m_host.PumpUntilIdle();
                  EXPECT_EQ(Edited().joystick[0].nCurveType, 3);
              }),
              1u);
    auto* slotTab = dynamic_cast<DuiLib::COptionUI*>(Editor(L"opt_joystick_curve2_right"));
    EXPECT_EQ(WritesOf([&] {
                  slotTab->Selected(true, true);
                  m_host.PumpUntilIdle();
              }),
              0u);
    EXPECT_EQ(dynamic_cast<DuiLib::CTabLayoutUI*>(Editor(L"tablayout_joystick_curve_right"))->GetCurSel(), 2);
    // With the right stick's page shown, the right curve's drag goes into the right stick.
    dynamic_cast<DuiLib::COptionUI*>(Editor(L"option_joystick_right"))->Selected(true, true);
    m_host.PumpUntilIdle();
    EXPECT_EQ(dynamic_cast<DuiLib::CTabLayoutUI*>(Editor(L"tablayout_joystick"))->GetCurSel(), 1);
    Notify(L"JoystickCurveCustomCtrlRight", L"movevaluechanged", WPARAM(a), b);
    EXPECT_EQ(Edited().joystick[1].ptCurveA[0], (stPoint{25, 0}));
}

INSTANTIATE_TEST_SUITE_P(Forms, StickSection, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Forms, LargeStickSection, ::testing::Values(kForms[1]),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
