// Both classic archives hold every control the stick, motion, trigger, key map and vibration sections and the
// editor's pages fill and their handlers look up, for each profile protocol's copy of the sections: filling the
// editor and working each control notes no missing name.
#include <gtest/gtest.h>

#include <skinkit/container.h>
#include <skinkit/layouts.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/paint_manager.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DeviceTypes.h"
#include "app/MainWnd.h"
#include "config/ConfigUIMgr.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "keymap/ControlRegistry.h"
#include "keymap/KeyCodes.h"
#include "win32/text.h"

namespace {

struct stCase {
    const char* archive;
    int protocol;
};

class ClassicArchiveWindowStickSection : public ::testing::TestWithParam<stCase> {
protected:
    void SetUp() override {
        DuiLib::CPaintManagerUI::SetResourceType(2);
        DuiLib::CPaintManagerUI::SetResourcePath((platform::win32::Utf8ToWide(PROGRAM_DIR) + L"/").c_str());
        ASSERT_TRUE(DuiLib::CPaintManagerUI::SetResourceZip(platform::win32::Utf8ToWide(GetParam().archive).c_str()));
        RegisterCustomControls();
        m_previous = CGlobal::GetInstance()->GetGlobalParam()->nProtocolCode;
        CGlobal::GetInstance()->GetGlobalParam()->nProtocolCode = GetParam().protocol;
        m_window = new CMainWnd();
        m_hWnd = m_window->Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720);
        ASSERT_NE(m_hWnd, nullptr);
        m_window->ShowWindow(true, true);
        m_host.PumpUntilIdle();
        TakeSkinLookupMisses();
    }
    void TearDown() override {
        if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
        m_host.PumpUntilIdle();
        CGlobal::GetInstance()->GetGlobalParam()->nProtocolCode = m_previous;
    }
    CConfigUIMgr* Manager() const {
        return dynamic_cast<CConfigUIMgr*>(m_window->GetVirtualWnd(L"ConfigVirtualWnd"));
    }
    void Send(const std::wstring& name, const wchar_t* type) {
        DuiLib::CControlUI* control = Manager()->FindConfigControl(name.c_str());
        if (!control) return; // noted as a miss
        if (std::wstring(type) == L"select") {
            if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control)) {
                option->Selected(false, false);
                option->Selected(true, true);
            }
        } else {
            m_window->m_PaintManager.SendNotify(control, type);
        }
        m_host.PumpUntilIdle();
    }

    // With KORVANE_RENDER_DIR set, a picture of the editor page on the section the option shows.
    void RenderSection(const wchar_t* option, const char* picture) {
        const char* dir = std::getenv("KORVANE_RENDER_DIR");
        if (!dir || GetParam().protocol != 0x34) return;
        if (auto* page = dynamic_cast<DuiLib::COptionUI*>(m_window->m_PaintManager.FindControl(L"opt_setting")))
            page->Selected(true, true);
        dynamic_cast<DuiLib::CTabLayoutUI*>(m_window->m_PaintManager.FindControl(L"config_tab_switch"))->SelectItem(1);
        Send(option, L"select");
        dynamic_cast<DuiLib::CContainerUI*>(m_window->m_PaintManager.FindControl(L"tab_setting_vlayout"))
            ->SetScrollPos({0, 300});
        m_host.PumpUntilIdle();
        m_host.WritePng(m_hWnd, std::string(dir) + "/config_" + picture + "_" + GetParam().archive + ".png");
        // Opening the page lays out sections the checks are not about.
        TakeSkinLookupMisses();
    }

    DuiLib::COffscreenHost m_host;
    CMainWnd* m_window = nullptr;
    HWND m_hWnd = nullptr;
    int m_previous = 0;
};

TEST_P(ClassicArchiveWindowStickSection, FillingAndWorkingTheSectionFindsEveryControl) {
    ASSERT_NE(Manager(), nullptr);
    Manager()->LoadProfile(stProfile{});
    m_host.PumpUntilIdle();
    const wchar_t* sides[] = {L"left", L"right"};
    const wchar_t* Sides[] = {L"Left", L"Right"};
    const wchar_t* slots[] = {L"Default", L"Curve_1", L"Curve_2"};
    const wchar_t* presets[] = {L"delayed", L"performance", L"instant"};
    const wchar_t* Presets[] = {L"Delayed", L"Performance", L"Instant"};
    const wchar_t* directions[] = {L"Up", L"Down", L"Left", L"Right"};
    for (int side = 0; side < 2; ++side) {
        const std::wstring s = sides[side], S = Sides[side];
        Send(L"option_joystick_" + s, L"select");
        for (const wchar_t* kind : {L"movevaluechanged", L"valuechanged"}) {
            Send(L"JoystickCurveCustomCtrl" + S, kind);
            Send(L"myslider_rocker_center_" + s, kind);
            Send(L"myslider_rocker_margin_" + s, kind);
            Send(L"myslider_joystick_deadzone_" + s, kind);
            for (int p = 0; p < 3; ++p) {
                Send(L"JoystickCurveCtrl" + std::wstring(Presets[p]) + S, kind);
                Send(L"myslider_joystick_curve_" + std::wstring(presets[p]) + L"_" + s, kind);
            }
        }
        Send(L"btn_joystick_curve_restore_" + s, L"click");
        for (const wchar_t* type : {L"custom", L"delayed", L"performance", L"instant"})
            Send(L"opt_joystick_curve_" + std::wstring(type) + L"_" + s, L"select");
        for (const wchar_t* page : {L"default", L"1", L"2"})
            Send(std::wstring(L"opt_joystick_curve") + (page[0] == L'd' ? L"_" : L"") + page + L"_" + s, L"select");
        for (const wchar_t* slot : slots) {
            const std::wstring tail = s + L"_" + slot;
            for (const wchar_t* kind : {L"movevaluechanged", L"valuechanged"}) {
                for (const wchar_t* slider : {L"rocker_center_", L"rocker_margin_", L"stabilization_factor_"})
                    Send(L"twowayslider_" + std::wstring(slider) + tail, kind);
                Send(L"JoystickCurveStrongerCtrl" + S + L"_" + slot, kind);
            }
            Send(L"btn_joystick_curve_restore_" + tail, L"click");
            for (const wchar_t* axis : {L"X_", L"Y_"}) {
                Send(L"editJoystickCenterPointOffset_" + std::wstring(axis) + tail, L"textchanged");
                Send(L"editJoystickCenterPointCurrentPosition_" + std::wstring(axis) + tail, L"textchanged");
            }
            for (const wchar_t* d : directions) {
                Send(L"btn" + std::wstring(d) + L"_JoystickCenterPointOffset_" + tail, L"click");
                // The percentage buttons open a dialog; their look-up is the button itself.
                EXPECT_NE(Manager()->FindConfigControl(
                              (L"btnPercent" + std::wstring(d) + L"_JoystickDirectionalTrigger_" + tail).c_str()),
                          nullptr);
            }
        }
    }
    // The same fill gives the key map section its bindings; that section is checked with its own layout.
    std::vector<std::wstring> misses;
    for (const std::wstring& name : TakeSkinLookupMisses())
        if (name.rfind(L"key_", 0) != 0) misses.push_back(name);
    RenderSection(L"opt_joystick", "stick");
    EXPECT_TRUE(misses.empty()) << GetParam().archive << " lacks " << ::testing::PrintToString(misses);
}

// The 280-byte form's curve slots hold no stabilisation, centre point or directional triggers, so their
// rows are offered only on the 484-byte form, whose copy of the section holds the same names.
// The 240-byte forms have a stick section of their own, so only the two later forms are compared.
class ClassicArchiveCurveSlotRows : public ClassicArchiveWindowStickSection {};

TEST_P(ClassicArchiveCurveSlotRows, ASlotOffersStabilisationCentreAndDirectionsOnlyWhereTheFormKeepsThem) {
    ASSERT_NE(Manager(), nullptr);
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const stGlobalParam saved = record;
    record.nDeviceType = DT_VORBO_SERIES;
    record.nDeviceSubType = VEXO_VANDREL;
    record.nBaseProfileSize = GetParam().protocol == 0x37 ? 484 : 280;
    // The editor's page on screen, on the sticks.
    dynamic_cast<DuiLib::CTabLayoutUI*>(m_window->m_PaintManager.FindControl(L"tabLayoutMain"))->SelectItem(3);
    dynamic_cast<DuiLib::CTabLayoutUI*>(m_window->m_PaintManager.FindControl(L"config_tab_switch"))->SelectItem(1);
    m_host.PumpUntilIdle();
    Manager()->SwitchDeviceUI();
    Send(L"opt_joystick", L"select");
    const bool kept = GetParam().protocol == 0x37;
    const wchar_t* slotOptions[] = {L"opt_joystick_curve_default_", L"opt_joystick_curve1_", L"opt_joystick_curve2_"};
    const wchar_t* slots[] = {L"Default", L"Curve_1", L"Curve_2"};
    for (const auto& [side, Side] : {std::pair{L"left", L"Left"}, std::pair{L"right", L"Right"}}) {
        Send(std::wstring(L"option_joystick_") + side, L"select");
        for (int slot = 0; slot < 3; ++slot) {
            Send(slotOptions[slot] + std::wstring(side), L"select");
            const std::wstring tail = std::wstring(side) + L"_" + slots[slot];
            SCOPED_TRACE(platform::win32::WideToUtf8(tail.c_str()));
            // The slot is on screen: its curve is.
            DuiLib::CControlUI* curve = Manager()->FindConfigControl((L"JoystickCurveStrongerCtrl" + std::wstring(Side) + L"_" + slots[slot]).c_str());
            ASSERT_NE(curve, nullptr);
            ASSERT_TRUE(curve->IsVisible());
            for (const wchar_t* row : {L"vl_stabilization_factor_", L"hl_center_point_", L"vl_directional_trigger_"}) {
                DuiLib::CControlUI* control = Manager()->FindConfigControl((row + tail).c_str());
                ASSERT_NE(control, nullptr) << platform::win32::WideToUtf8(row);
                EXPECT_EQ(control->IsVisible(), kept) << platform::win32::WideToUtf8(row);
            }
        }
    }
    record = saved;
}

TEST_P(ClassicArchiveWindowStickSection, FillingAndWorkingTheKeymapSectionFindsEveryControl) {
    ASSERT_NE(Manager(), nullptr);
    Manager()->LoadProfile(stProfile{});
    m_host.PumpUntilIdle();
    Send(L"opt_keymap", L"select");
    for (int key = 0; key < 21; ++key) {
        const std::wstring button = GetKeySelButtonName(key);
        EXPECT_NE(Manager()->FindConfigControl(button.c_str()), nullptr);
        const std::wstring box = L"checkbox_turbo_" + button.substr(4, button.size() - 8);
        EXPECT_EQ(Manager()->GetControlUserData(box.c_str()), button.substr(0, button.size() - 4));
        EXPECT_EQ(Manager()->GetControlUserData(button.c_str()), box);
        Send(box, L"select");
    }
    // The restore asks before it acts; its look-up is the button itself.
    EXPECT_NE(Manager()->FindConfigControl(L"btn_keymap_restore"), nullptr);
    const std::vector<std::wstring> misses = TakeSkinLookupMisses();
    RenderSection(L"opt_keymap", "keymap");
    EXPECT_TRUE(misses.empty()) << GetParam().archive << " lacks " << ::testing::PrintToString(misses);
}

TEST_P(ClassicArchiveWindowStickSection, FillingAndWorkingTheVibrationSectionFindsEveryControl) {
    ASSERT_NE(Manager(), nullptr);
    Manager()->LoadProfile(stProfile{});
    m_host.PumpUntilIdle();
    Send(L"opt_other", L"select");
    for (const wchar_t* grip : {L"", L"_LeftGrip", L"_RightGrip"}) {
        Send(std::wstring(L"bidslider_motor_shake_strength_adjust") + grip, L"valuechanged");
        Manager()->SetControlVisible((std::wstring(L"vlMotorShakeAdjust") + grip).c_str(), true);
    }
    Manager()->SetControlVisible(L"vlMotorShakeLevel", true);
    for (const wchar_t* kind : {L"movevaluechanged", L"valuechanged"}) Send(L"gradeslider_shock_intensity", kind);
    Send(L"btn_grade_plus", L"click");
    Send(L"btn_grade_minus", L"click");
    const std::vector<std::wstring> misses = TakeSkinLookupMisses();
    RenderSection(L"opt_other", "vibration");
    EXPECT_TRUE(misses.empty()) << GetParam().archive << " lacks " << ::testing::PrintToString(misses);
}

TEST_P(ClassicArchiveWindowStickSection, FillingAndWorkingTheTriggerSectionFindsEveryControl) {
    ASSERT_NE(Manager(), nullptr);
    Manager()->LoadProfile(stProfile{});
    m_host.PumpUntilIdle();
    Send(L"opt_trigger", L"select");
    for (const wchar_t* side : {L"left", L"right"}) {
        for (const wchar_t* kind : {L"movevaluechanged", L"valuechanged"})
            Send(std::wstring(L"bidslider_trigger_") + side, kind);
        Send(std::wstring(L"opt_") + side + L"_trigger", L"select");
    }
    const std::vector<std::wstring> misses = TakeSkinLookupMisses();
    RenderSection(L"opt_trigger", "trigger");
    EXPECT_TRUE(misses.empty()) << GetParam().archive << " lacks " << ::testing::PrintToString(misses);
}

TEST_P(ClassicArchiveWindowStickSection, FillingAndWorkingTheMotionSectionAndThePagesFindsEveryControl) {
    ASSERT_NE(Manager(), nullptr);
    stProfile profile;
    profile.motion.vecTriggerKeys = {0, 4, 20};
    Manager()->LoadProfile(profile);
    m_host.PumpUntilIdle();
    for (const wchar_t* page : {L"opt_joystick", L"opt_trigger", L"opt_keymap", L"opt_other", L"opt_motion"})
        Send(page, L"select");
    for (const wchar_t* slider : {L"myslider_gyroscope_sens", L"myslider_gyroscope_hvratio",
                                  L"myslider_gyroscope_response", L"myslider_gyroscope_deadzone"})
        for (const wchar_t* kind : {L"movevaluechanged", L"valuechanged"}) Send(slider, kind);
    for (const wchar_t* option :
         {L"opt_axis_y", L"opt_axis_z", L"option_axis_reversal_x", L"option_axis_reversal_y",
          L"opt_left_joystick_axis_reversal_x", L"opt_left_joystick_axis_reversal_y",
          L"opt_right_joystick_axis_reversal_x", L"opt_right_joystick_axis_reversal_y", L"option_joystick_sim_left",
          L"option_joystick_sim_right", L"option_joystick_sim_close", L"option_joystick_sim_responsive_right"})
        Send(option, L"select");
    for (const wchar_t* key : {L"LB", L"LT", L"RB", L"RT", L"A", L"B", L"X", L"Y", L"M1", L"M2", L"M3", L"M4", L"Up",
                               L"Down", L"Left", L"Right", L"L3", L"R3", L"Capture", L"Select", L"Start"})
        Send(std::wstring(L"option_") + key, L"select");
    const std::vector<std::wstring> misses = TakeSkinLookupMisses();
    RenderSection(L"opt_motion", "motion");
    EXPECT_TRUE(misses.empty()) << GetParam().archive << " lacks " << ::testing::PrintToString(misses);
}

std::string CaseName(const ::testing::TestParamInfo<stCase>& info) {
    std::string name = info.param.archive;
    name = name.substr(0, name.find('.'));
    return name + "_" + std::to_string(info.param.protocol);
}

INSTANTIATE_TEST_SUITE_P(Archives, ClassicArchiveWindowStickSection,
                         ::testing::Values(stCase{"skin.dll", 0x34}, stCase{"skin.dll", 0x36},
                                           stCase{"skin.dll", 0x37}, stCase{"skin_Morvessa.dll", 0x34},
                                           stCase{"skin_Morvessa.dll", 0x36}, stCase{"skin_Morvessa.dll", 0x37}),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Archives, ClassicArchiveCurveSlotRows,
                         ::testing::Values(stCase{"skin.dll", 0x36}, stCase{"skin.dll", 0x37},
                                           stCase{"skin_Morvessa.dll", 0x36}, stCase{"skin_Morvessa.dll", 0x37}),
                         CaseName);

} // namespace
