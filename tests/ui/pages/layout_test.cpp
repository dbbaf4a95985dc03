// Every main function page is built in its window from each archive's layout: the page answers to its
// name, finds every control it looks up, and the buttons of the classic areas lead where they say.
#include <gtest/gtest.h>

#include <skinkit/layouts.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>

#include <string>
#include <vector>

#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "core/ControlLookup.h"
#include "main_window.h"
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
    };
    for (const auto& c : cases) {
        Click(c.button);
        m_host.PumpUntilIdle();
        EXPECT_EQ(TabOf(c.tab), c.index) << platform::win32::WideToUtf8(c.button);
    }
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

} // namespace
