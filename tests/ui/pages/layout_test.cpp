// Every main function page is built in its window from each archive's layout: the page answers to its
// name, finds every control it looks up, and the buttons of the classic areas lead where they say.
#include <gtest/gtest.h>

#include <skinkit/builder.h>
#include <skinkit/button.h>
#include <skinkit/layouts.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DeviceTypes.h"
#include "core/Global.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "core/ControlLookup.h"
#include "app/LanguageSetup.h"
#include "control_fit.h"
#include "main_window.h"
#include "WindowMessages.h"
#include "controls/JoyKeyUI.h"
#include "controls/NormalEditWnd.h"
#include "pages/CalibrationPages.h"
#include "pages/DevicePages.h"
#include "pages/KeyTestPages.h"
#include "pages/NavigationPages.h"
#include "pages/SettingPages.h"

namespace {

struct ArchiveCase {
    const char* archive;
    bool modern;
};

class PageLayouts : public ::testing::TestWithParam<ArchiveCase> {
protected:
    void SetUp() override {
        mainwnd_test::UseArchive(GetParam().archive);
        TakeSkinLookupMisses();
        if (GetParam().modern)
            m_window = new CMainWndModern();
        else
            m_window = new CMainWnd();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override { mainwnd_test::DestroyAndDrain(m_hWnd); }

    template <class Page> bool Has(const wchar_t* name) const {
        return dynamic_cast<Page*>(m_window->GetVirtualWnd(name)) != nullptr;
    }
    DuiLib::CControlUI* Control(const wchar_t* name) { return m_window->m_PaintManager.FindControl(name); }
    int TabOf(const wchar_t* name) {
        auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(name));
        return tab ? tab->GetCurSel() : -100;
    }
    void Click(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        ASSERT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        m_window->m_PaintManager.SendNotify(control, L"click");
    }

    DuiLib::COffscreenHost m_host;
    DuiLib::WindowImplBase* m_window = nullptr;
    HWND m_hWnd = nullptr;
};

TEST_P(PageLayouts, EveryPageIsRegisteredByItsNameAndFindsEveryControl) {
    EXPECT_TRUE((Has<CCalibrationRockerVirtualWnd>(L"CalibrationRockerVirtualWnd")));
    EXPECT_TRUE((Has<CCalibrationGyroscopeVirtualWnd>(L"CalibrationGyroscopeVirtualWnd")));
    if (GetParam().modern) {
        EXPECT_TRUE((Has<CMainFunctionsTestVirtualWnd>(L"MainFunctionsTestVirtualWnd")));
        EXPECT_TRUE((Has<CMainFunctionsLightVirtualWnd>(L"MainFunctionsLightVirtualWnd")));
        EXPECT_TRUE((Has<CMainFunctionsSettingVirtualWnd>(L"MainFunctionsSettingVirtualWnd")));
    } else {
        EXPECT_TRUE((Has<CLightVirtualWnd>(L"LightVirtualWnd")));
        EXPECT_TRUE((Has<CDeviceStatusVirtualWnd>(L"DeviceStatusVirtualWnd")));
        EXPECT_TRUE((Has<CDebugVirtualWnd>(L"DebugVirtualWnd")));
        EXPECT_TRUE((Has<CDebugHomepageVirtualWnd>(L"DebugHomepageVirtualWnd")));
        EXPECT_TRUE((Has<CDebugSettingVirtualWnd>(L"DebugSettingVirtualWnd")));
        EXPECT_TRUE((Has<CCalibrationVirtualWnd>(L"CalibrationVirtualWnd")));
        EXPECT_TRUE((Has<CCalibrationHomepageVirtualWnd>(L"CalibrationHomepageVirtualWnd")));
        EXPECT_TRUE((Has<CTestKeysUIMgr>(L"TestKeyVirtualWnd")));
    }
    const std::vector<std::wstring> misses = TakeSkinLookupMisses();
    EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
    // The key tests found an indicator for every key and both sticks.
    for (const stTestKey& key : kTestKeys)
        EXPECT_NE(Control((std::wstring(L"keyTest_") + key.name).c_str()), nullptr);
}

TEST_P(PageLayouts, ARemovalEndsARunningCalibrationAndBothShowTheReadyState) {
    auto* rocker = dynamic_cast<CCalibrationKindPage*>(m_window->GetVirtualWnd(L"CalibrationRockerVirtualWnd"));
    auto* motion = dynamic_cast<CCalibrationKindPage*>(m_window->GetVirtualWnd(L"CalibrationGyroscopeVirtualWnd"));
    ASSERT_TRUE(rocker && motion);
    // Neither status line is blank before anything ran.
    for (const wchar_t* status : {L"labelRockerCalibrationStatus", L"labelGyroscopeCalibrationStatus"})
        EXPECT_EQ(Control(status)->GetText(), L"calibration_ready_text") << platform::win32::WideToUtf8(status);
    const struct {
        CCalibrationKindPage* page;
        uint8_t kind;
        const wchar_t* start;
    } cases[] = {{rocker, kCalibrationStick, L"btnStartRockerCalibration"},
                 {motion, kCalibrationMotion, L"btnStartGyroscopeCalibration"}};
    for (const auto& c : cases) {
        uint8_t running[8] = {0xA5, 8, 0, c.kind, kCalibrationStart, 40};
        BOOL handled = FALSE;
        c.page->HandleCustomMessage(WM_DeviceCalibrationResponse, reinterpret_cast<WPARAM>(running), 0, handled);
        ASSERT_TRUE(c.page->IsRunning());
        EXPECT_FALSE(Control(c.start)->IsEnabled());
    }
    ASSERT_TRUE(PostMessageW(m_hWnd, WM_PULLDEVICE, 0, 0));
    m_host.PumpUntilIdle();
    for (const auto& c : cases) {
        EXPECT_FALSE(c.page->IsRunning()) << platform::win32::WideToUtf8(c.start);
        EXPECT_EQ(c.page->Progress(), 0);
        EXPECT_TRUE(Control(c.start)->IsEnabled()) << platform::win32::WideToUtf8(c.start);
    }
}

TEST_P(PageLayouts, ANameDialogOpenForTheControllerClosesAsCancelledWhenItIsRemoved) {
    bool closed = false;
    m_host.SetModalLoopHook([&](HWND dialog) {
        m_host.PumpUntilIdle();
        PostMessageW(m_hWnd, WM_PULLDEVICE, 0, 0);
        m_host.PumpUntilIdle();
        closed = !IsWindow(dialog);
        if (!closed) DestroyWindow(dialog);
    });
    std::wstring name = L"Race";
    const int result = CNormalEditWnd::ShowEditWndWithTip(m_hWnd, name, L"save_text", L"custom_text", L"confirm_text",
                                                          L"cancel_text", true);
    m_host.SetModalLoopHook(nullptr);
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, 0) << "nothing is saved for a controller that is gone";
}

TEST_P(PageLayouts, AfterARemovalTheStartViewShowsTheSkinsWaitingPicture) {
    DuiLib::CControlUI* picture = Control(L"labelCurrentDeviceImage");
    ASSERT_NE(picture, nullptr);
    const std::wstring waiting = picture->GetBkImage().GetData();
    EXPECT_FALSE(waiting.empty()) << "the start view opens with a picture";
    picture->SetBkImage(L"file='Devices\\Solvex\\device_enable.png'");
    ASSERT_TRUE(PostMessageW(m_hWnd, WM_PULLDEVICE, 0, 0));
    m_host.PumpUntilIdle();
    EXPECT_EQ(std::wstring(picture->GetBkImage().GetData()), waiting);
}

using ModernPageLayouts = PageLayouts;
using ClassicPageLayouts = PageLayouts;

TEST_P(ModernPageLayouts, TheSettingsPageOpensOnTheSettingsTabAndItsOptionsSwitchTabs) {
    EXPECT_EQ(TabOf(L"tabLayoutSetting"), 0);
    EXPECT_STREQ(Control(L"optionRockerCalibration")->GetCustomAttribute(L"strNextFocusControlName_Down"),
                 L"btnStartRockerCalibration");
    const struct {
        const wchar_t* option;
        int tab;
    } cases[] = {
        {L"optionGyroscopeCalibration", 2}, {L"optionRockerCalibration", 1}, {L"optionDeviceSetting", 0}};
    for (const auto& c : cases) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(Control(c.option));
        ASSERT_NE(option, nullptr);
        option->Selected(true);
        m_host.PumpUntilIdle();
        EXPECT_EQ(TabOf(L"tabLayoutSetting"), c.tab) << platform::win32::WideToUtf8(c.option);
    }
}

TEST_P(ModernPageLayouts, AFirmwareRowWithCalibrateAndTheLongestTipKeepsEveryControlInsideInEveryLanguage) {
    auto& pm = m_window->m_PaintManager;
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"vl_firmware_upgrade_version_list"));
    ASSERT_NE(list, nullptr);
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* row = builder.Create(L"ListItemFirmware.xml", nullptr, nullptr, &pm, list);
    ASSERT_NE(row, nullptr);
    pm.FindSubControlByName(row, L"device_firmware_version")->SetText(L"Solvex v10.12.255");
    pm.FindSubControlByName(row, L"device_firmware_date")->SetText(L"2026-12-28");
    DuiLib::CControlUI* tip = pm.FindSubControlByName(row, L"device_version_latest");
    tip->SetResourceText(true);
    tip->SetText(L"latest_with_calibration_tip_text");
    tip->SetVisible(true);
    pm.FindSubControlByName(row, L"btnGotoCalibration")->SetVisible(true);
    dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(1);
    dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMainFunctions"))->SelectItem(4);
    for (int language = 1; language <= 5; ++language) {
        ASSERT_TRUE(ApplyLanguage(language));
        list->NeedUpdate();
        m_host.PumpUntilIdle();
        EXPECT_EQ(fit_test::ControlsCutOff(list), std::vector<std::string>{}) << "language " << language;
        const RECT upgrade = pm.FindSubControlByName(row, L"btn_upgrade")->GetPos();
        EXPECT_LE(upgrade.right, row->GetPos().right) << "language " << language;
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR"))
            m_host.WritePng(m_hWnd, std::string(dir) + "/firmware_row_" + GetParam().archive + "_" +
                                        std::to_string(language) + ".png");
    }
    ApplyLanguage(2);
}

TEST_P(ModernPageLayouts, AFirmwareVersionsCalibrateOpensTheStickCalibrationOfTheSettingsPage) {
    // The button of a listed version, where the firmware page's list puts it.
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"vl_firmware_upgrade_version_list"));
    ASSERT_NE(list, nullptr);
    auto* calibrate = new DuiLib::CButtonUI();
    calibrate->SetName(L"btnGotoCalibration");
    ASSERT_TRUE(list->Add(calibrate));
    Click(L"btnGotoCalibration");
    m_host.PumpUntilIdle();
    auto* settings = dynamic_cast<DuiLib::COptionUI*>(Control(L"optionMainFunctionSetting"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsSelected());
    EXPECT_EQ(TabOf(L"tabLayoutSetting"), 1) << "the stick calibration, not the settings";
    auto* stick = dynamic_cast<DuiLib::COptionUI*>(Control(L"optionRockerCalibration"));
    EXPECT_TRUE(stick && stick->IsSelected());
}

TEST_P(ClassicPageLayouts, TheHomePagesAndBackButtonsSwitchTheirTabs) {
    const struct {
        const wchar_t* button;
        const wchar_t* tab;
        int index;
    } cases[] = {
        {L"btnCalibrationRocker", L"tabLayoutCalibration", 1},
        {L"btnBackFromCalibration", L"tabLayoutCalibration", 0},
        {L"btnCalibrationGyroscope", L"tabLayoutCalibration", 2},
        {L"btnDebugRocker", L"tabLayoutDebug", 1},
        {L"btnBackFromDebug", L"tabLayoutDebug", 0},
        {L"btnTest4Debug", L"tabLayoutMain", kClassicKeyTestTab},
        {L"btn_back_keystrock", L"tabLayoutMain", 0},
        {L"btnTest4Calibration", L"tabLayoutMain", kClassicKeyTestTab},
        {L"btnDebugRocker", L"tabLayoutDebug", 1},
        {L"btnDebugGyroscope", L"tabLayoutMain", kClassicCalibrationTab},
        {L"btnDebugGyroscope", L"tabLayoutCalibration", 2},
    };
    for (const auto& c : cases) {
        Click(c.button);
        m_host.PumpUntilIdle();
        EXPECT_EQ(TabOf(c.tab), c.index) << platform::win32::WideToUtf8(c.button);
    }
}

TEST_P(ClassicPageLayouts, TheKeyTestForgetsTestedKeysOnRemovalAndWhenItsTabIsLeft) {
    auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
    ASSERT_NE(tabs, nullptr);
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"leaving the tab", [&] { tabs->SelectItem(2); }},
        {"removal", [&] { PostMessageW(m_hWnd, WM_PULLDEVICE, 0, 0); }},
    };
    for (const auto& c : cases) {
        tabs->SelectItem(7);
        m_host.PumpUntilIdle();
        auto* key = dynamic_cast<CJoyKeyUI*>(Control(L"keyTest_A"));
        ASSERT_NE(key, nullptr);
        key->SetKeyPushed(true);
        key->SetKeyPushed(false);
        ASSERT_TRUE(key->IsTested()) << c.what;
        c.act();
        m_host.PumpUntilIdle();
        EXPECT_FALSE(key->IsTested()) << c.what;
    }
}

TEST_P(ClassicPageLayouts, EachPageNamesTheControllerAndShowsItsModelKeysWithNothingCutOff) {
    auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
    ASSERT_NE(tabs, nullptr);
    for (const wchar_t* name : {L"label_Calibration_device_name", L"label_Debug_device_name",
                                L"tab_keystrock_device_name", L"tab_highlight_device_name",
                                L"label_upgrade_device_name_navigator"})
        Control(name)->SetText(L"Solvex Pro / 0105");
    for (const wchar_t* key : {L"Key_Fn", L"key_FnTriangle", L"key_Turbo", L"key_Keymap", L"key_Macromap", L"key_Config"})
        Control(key)->SetVisible(true);
    for (int language : {1, 4}) {
        ASSERT_TRUE(ApplyLanguage(language));
        for (int page : {2, 6, 7, 8, 9}) {
            tabs->SelectItem(page);
            m_host.PumpUntilIdle();
            EXPECT_EQ(fit_test::ControlsCutOff(tabs->GetItemAt(page)), std::vector<std::string>{})
                << "page " << page << ", language " << language;
            // The name follows the heading it belongs to, whatever the heading's length in the language.
            const std::map<int, const wchar_t*> names = {{2, L"tab_highlight_device_name"},
                                                         {6, L"label_upgrade_device_name_navigator"},
                                                         {7, L"tab_keystrock_device_name"},
                                                         {8, L"label_Calibration_device_name"},
                                                         {9, L"label_Debug_device_name"}};
            DuiLib::CControlUI* label = Control(names.at(page));
            auto* row = dynamic_cast<DuiLib::CContainerUI*>(label->GetParent());
            ASSERT_NE(row, nullptr);
            const int index = row->GetItemIndex(label);
            ASSERT_GT(index, 0) << "page " << page;
            const RECT heading = row->GetItemAt(index - 1)->GetPos();
            const RECT at = label->GetPos();
            EXPECT_LE(at.left - heading.right, 24) << "page " << page << ", language " << language;
            EXPECT_NEAR((at.top + at.bottom) / 2, (heading.top + heading.bottom) / 2, 4)
                << "page " << page << ": the name sits off the heading's line";
            if (const char* dir = std::getenv("KORVANE_RENDER_DIR"))
                m_host.WritePng(m_hWnd, std::string(dir) + "/classic_page_" + std::to_string(page) + "_" +
                                            GetParam().archive + "_" + std::to_string(language) + ".png");
        }
    }
    ApplyLanguage(2);
}

TEST_P(ClassicPageLayouts, TheStatusPageShowsTheWaitingPictureWithoutAController) {
    DuiLib::CControlUI* picture = Control(L"labelStatusDeviceImage");
    ASSERT_NE(picture, nullptr);
    picture->SetBkImage(L"file='Devices\\Solvex\\device_enable.png'");
    dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(1);
    m_host.PumpUntilIdle();
    EXPECT_EQ(std::wstring(picture->GetBkImage().GetData()), L"UI/start_controller.png");
    EXPECT_EQ(fit_test::ControlsCutOff(Control(L"vlDeviceStatus")), std::vector<std::string>{});
}

constexpr int kClassicStatusTab = 1;
constexpr int kClassicConfigTab = 3;
constexpr int kClassicFirmwareTab = 6;
constexpr int kClassicDebugTab = 9;

// The classic left bar after the connect click for a controller with every function; the firmware
// notes that its firmware option opens are dismissed at once.
class ClassicLeftBar : public PageLayouts {
protected:
    void SetUp() override {
        RecordTheController();
        Click(L"btn_connect_device");
        m_host.PumpUntilIdle();
    }
    void RecordTheController() {
        PageLayouts::SetUp();
        stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
        record.nDeviceType = DT_VORBO_SERIES;
        record.nDeviceSubType = VEXO_FENK;
        record.nBaseProfileSize = 280;
        record.nProtocolCode = 0x36;
        swprintf_s(record.sDeviceVer, L"%s", L"300000");
        m_host.SetModalLoopHook([](HWND hwnd) { DestroyWindow(hwnd); });
    }
    void TearDown() override {
        m_host.SetModalLoopHook(nullptr);
        stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
        record.nDeviceType = record.nDeviceSubType = record.nBaseProfileSize = record.nProtocolCode = 0;
        CGlobal::GetInstance()->ResetDeviceState();
        PageLayouts::TearDown();
    }
    // The user's click on an option of the bar: the option's own activation.
    void Choose(const wchar_t* name) {
        DuiLib::CControlUI* option = Control(name);
        ASSERT_NE(option, nullptr) << platform::win32::WideToUtf8(name);
        ASSERT_TRUE(option->IsVisible()) << platform::win32::WideToUtf8(name);
        option->Activate();
        m_host.PumpUntilIdle();
    }
    bool Chosen(const wchar_t* name) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(Control(name));
        return option && option->IsSelected();
    }
};

TEST_P(ClassicLeftBar, EachManagersBackReturnsToTheStatusPageRightAfterTheConnectClick) {
    ASSERT_EQ(TabOf(L"tabLayoutMain"), kClassicStatusTab);
    Choose(L"opt_upgrade");
    ASSERT_EQ(TabOf(L"tabLayoutMain"), kClassicFirmwareTab);
    Click(L"btn_back_upgrade");
    m_host.PumpUntilIdle();
    EXPECT_EQ(TabOf(L"tabLayoutMain"), kClassicStatusTab) << "the firmware page's back";
    Choose(L"opt_upgrade");
    EXPECT_EQ(TabOf(L"tabLayoutMain"), kClassicFirmwareTab) << "the firmware option leads there again";
}

TEST_P(ClassicLeftBar, TheKeyTestsLinkToTheKeyMappingMovesTheBarToTheConfiguration) {
    Choose(L"opt_debug");
    ASSERT_EQ(TabOf(L"tabLayoutMain"), kClassicDebugTab);
    Click(L"btnTest4Debug");
    m_host.PumpUntilIdle();
    ASSERT_EQ(TabOf(L"tabLayoutMain"), kClassicKeyTestTab);
    Click(L"btn_goto_keymap");
    m_host.PumpUntilIdle();
    EXPECT_EQ(TabOf(L"tabLayoutMain"), kClassicConfigTab);
    EXPECT_TRUE(Chosen(L"opt_setting"));
    EXPECT_FALSE(Chosen(L"opt_debug"));
    Choose(L"opt_debug");
    EXPECT_EQ(TabOf(L"tabLayoutMain"), kClassicDebugTab) << "the diagnostics option answers again";
}

TEST_P(ClassicLeftBar, TheChosenOptionBringsItsPageBackAfterAPageLedAway) {
    const struct {
        const wchar_t* option;
        const wchar_t* link;
        int tab;
    } cases[] = {
        {L"opt_debug", L"btnTest4Debug", kClassicDebugTab},
        {L"opt_debug", L"btnDebugGyroscope", kClassicDebugTab},
    };
    for (const auto& c : cases) {
        Choose(c.option);
        Click(c.link);
        m_host.PumpUntilIdle();
        ASSERT_NE(TabOf(L"tabLayoutMain"), c.tab) << platform::win32::WideToUtf8(c.link);
        ASSERT_TRUE(Chosen(c.option));
        Choose(c.option);
        EXPECT_EQ(TabOf(L"tabLayoutMain"), c.tab) << platform::win32::WideToUtf8(c.link);
    }
}

// The same controller on the start view, before any click.
class ClassicStartView : public ClassicLeftBar {
protected:
    void SetUp() override { RecordTheController(); }
};

TEST_P(ClassicStartView, StartSetupWithAReadyControllerOpensTheLeftBarAndItsFirstPage) {
    DuiLib::CControlUI* start = Control(L"btn_start_setting");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->IsVisible());
    Control(L"btn_connect_device")->SetEnabled(true); // the controller's profile has been read
    m_host.PumpUntilIdle();
    const RECT rc = start->GetPos();
    m_host.Click(m_hWnd, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    m_host.PumpUntilIdle();
    EXPECT_TRUE(Control(L"left_bar")->IsVisible());
    EXPECT_TRUE(Chosen(L"opt_setting"));
    EXPECT_EQ(TabOf(L"tabLayoutMain"), kClassicConfigTab);
}

std::string ArchiveName(const ::testing::TestParamInfo<ArchiveCase>& info) {
    const std::string name = info.param.archive;
    return name.substr(0, name.find('.'));
}

const ArchiveCase kClassic[] = {{"skin.dll", false}, {"skin_Morvessa.dll", false}};
const ArchiveCase kModern[] = {{"skin_Modern.dll", true}, {"skin_Modern_Dark.dll", true}};
INSTANTIATE_TEST_SUITE_P(Classic, PageLayouts, ::testing::ValuesIn(kClassic), ArchiveName);
INSTANTIATE_TEST_SUITE_P(Modern, PageLayouts, ::testing::ValuesIn(kModern), ArchiveName);
INSTANTIATE_TEST_SUITE_P(Classic, ClassicPageLayouts, ::testing::ValuesIn(kClassic), ArchiveName);
INSTANTIATE_TEST_SUITE_P(Modern, ModernPageLayouts, ::testing::ValuesIn(kModern), ArchiveName);
INSTANTIATE_TEST_SUITE_P(Classic, ClassicLeftBar, ::testing::ValuesIn(kClassic), ArchiveName);
INSTANTIATE_TEST_SUITE_P(Classic, ClassicStartView, ::testing::ValuesIn(kClassic), ArchiveName);

} // namespace
