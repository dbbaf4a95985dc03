// The modern window's macro page as the user works it: the real window over a modern archive on the
// offscreen host, the controller simulated under umockdev behind libTarnox, and the stand-in web
// service on free loopback ports, handing out ids above 2^32.
#include <gtest/gtest.h>

#include <skinkit/label.h>
#include <skinkit/option.h>
#include <skinkit/list.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/resources.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "StaticPubFunc.h"
#include "TarnoxLibrary.h"
#include "TempDir.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/MainWndModern.h"
#include "core/Global.h"
#include "keymap/MacroPage.h"
#include "macro_account.h"
#include "main_window.h"
#include "simcontroller/SimController.h"
#include "stand_in.h"
#include "test_window.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/format.h"

namespace {

using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 90000;
constexpr const char* kListPath = "/dev/queryMacroList";
constexpr int64_t kAbove32Bits = int64_t(1) << 32;

device_test::TarnoxLibrary* g_library = nullptr;
void FreeThroughLibrary(void* block) {
    g_library->Free(block);
}

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

class ModernMacroPage : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        ASSERT_FALSE(std::string(CMacAddress::GetMacAddressEx()).empty()) << "no adapter address";
        m_server = web_test::StartStandIn(m_dir.path());
        m_server->switches().SetLargeIds(true);
        g_library = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(FreeThroughLibrary);
        m_sim = std::make_unique<SimController>(m_testbed, *ModelByUsbId(0x054C, 0x0DF2));

        mainwnd_test::UseArchive(GetParam());
        m_window = new CMainWndModern();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_NE(Page(), nullptr);
        m_device = m_library.Create(m_hWnd);
        ASSERT_NE(m_device, nullptr);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_device;
        ASSERT_TRUE(Pump([&] { return Control(L"btn_connect_device")->IsEnabled(); })) << "no connection";
        Click(L"btn_connect_device");
        ASSERT_TRUE(Pump([&] { return !CGlobal::GetInstance()->GetDeviceUUID().empty(); })) << "no controller id";
        Select(L"optionMainFunctionMacro");
        // The controller's id loads the (empty) list.
        ASSERT_TRUE(Pump([&] { return ListShown(); })) << "the controller's id did not load the list";
        m_host.PumpUntilIdle();
    }

    void TearDown() override {
        if (m_device) m_library.Destroy(m_device);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_sim.reset();
        SetDeviceBlockReleaser(m_previousReleaser);
        g_library = nullptr;
        if (m_server) m_server->Stop();
        web_service::ResetHosts();
        DuiLib::CResourceManager& texts = *DuiLib::CResourceManager::GetInstance();
        // The texts are process-wide: the next test starts in English.
        texts.SetLanguage(L"en");
        texts.LoadLanguage(L"lang\\lan_en.xml");
    }

    static CWebServiceAccessCenter* center() { return CWebServiceAccessCenter::GetInstance(); }
    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    CMainFunctionsMacroVirtualWnd* Page() const {
        return dynamic_cast<CMainFunctionsMacroVirtualWnd*>(m_window->GetVirtualWnd(L"MainFunctionsMacroVirtualWnd"));
    }
    DuiLib::CControlUI* Control(const wchar_t* name) const { return m_window->m_PaintManager.FindControl(name); }
    void Click(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        ASSERT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        m_window->m_PaintManager.SendNotify(control, L"click");
        m_host.PumpUntilIdle();
    }
    void Select(const wchar_t* name) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(Control(name));
        ASSERT_NE(option, nullptr);
        option->Selected(true, true);
        m_host.PumpUntilIdle();
    }
    bool ListShown() const {
        DuiLib::CControlUI* refresh = Control(L"btnRefreshMacroList");
        return refresh && refresh->IsVisible() && !Control(L"gifAnimLoadingMacroList")->IsVisible();
    }
    bool ReloadUntilRows(size_t rows) {
        Click(L"btnRefreshMacroList");
        return Pump([&] { return ListShown() && Page()->Macros().size() == rows; });
    }
    DuiLib::CControlUI* RowControl(size_t row, const wchar_t* name) const {
        return m_window->m_PaintManager.FindSubControlByName(Page()->Macros()[row].listRow, name);
    }
    std::wstring RowText(size_t row, const wchar_t* name) const {
        DuiLib::CControlUI* control = RowControl(row, name);
        return control ? control->GetText().GetData() : L"";
    }

    void StoreOnServer(const web_test::stStoredMacro& stored) { m_account.Store(stored); }
    void Render(const char* name) {
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
            m_host.PumpUntilIdle();
            const std::string archive(GetParam());
            m_host.WritePng(m_hWnd, std::string(dir) + "/" + name + "_" + archive.substr(0, archive.find('.')) + ".png");
        }
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    CMainWndModern* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_device = nullptr;
    DeviceBlockReleaser m_previousReleaser = nullptr;
    web_test::MacroAccount m_account{kPatienceMs};
};

TEST_P(ModernMacroPage, TheListShowsEachStoredMacroWithItsKeyNameTooltipModeAndFullId) {
    EXPECT_TRUE(Control(L"vlMainFunctionsMacro")->IsVisible());
    EXPECT_TRUE(Control(L"labelMacroListEmpty")->IsVisible());
    EXPECT_FALSE(Control(L"listMacro")->IsVisible());
    const struct {
        web_test::stStoredMacro stored;
        const wchar_t* key;
        const wchar_t* mode; // the language id of the mode text
    } cases[] = {
        {{"Hold loop on M3", 25, 2, 300, 1}, L"M3", L"macro_mode_hold_loop_text"},
        {{"Hold once on M1", 23, 0, 100, 0}, L"M1", L"macro_mode_hold_once_text"},
        {{"Tap once on M4", 26, 1, 100, 0}, L"M4", L"macro_mode_tap_once_text"},
        {{"Tap loop on M2", 24, 3, 120, 0}, L"M2", L"macro_mode_tap_loop_text"},
    };
    for (const auto& c : cases)
        StoreOnServer(c.stored);
    ASSERT_TRUE(ReloadUntilRows(std::size(cases)));
    EXPECT_TRUE(Control(L"listMacro")->IsVisible());
    EXPECT_FALSE(Control(L"labelMacroListEmpty")->IsVisible());
    auto* list = dynamic_cast<DuiLib::CListUI*>(Control(L"listMacro"));
    ASSERT_NE(list, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.stored.name);
        const stMacroInfo& listed = Page()->Macros()[i];
        const std::wstring name = Utf8ToUnicode(c.stored.name);
        EXPECT_EQ(RowText(i, L"labelMacroName"), name);
        EXPECT_EQ(std::wstring(RowControl(i, L"labelMacroName")->GetToolTip().GetData()), name);
        EXPECT_EQ(RowText(i, L"labelMacroKeyName"), c.key);
        EXPECT_EQ(RowText(i, L"labelMacroDescription"),
                  platform::win32::SubstitutePlaceholders(Text(c.mode), {c.stored.repeatTime}));
        // The row menu names the macro by its whole id.
        EXPECT_GT(listed.id, kAbove32Bits);
        EXPECT_EQ(std::wstring(RowControl(i, L"btn_macro_setting")->GetUserData().GetData()),
                  std::to_wstring(listed.id));
        EXPECT_EQ(MacroIdOf(RowControl(i, L"btn_macro_setting")), listed.id);
        auto* label = dynamic_cast<DuiLib::CLabelUI*>(RowControl(i, L"labelMacroName"));
        EXPECT_EQ(label->GetTextColor(),
                  c.stored.inUse ? list->GetSelectedItemTextColor() : list->GetItemTextColor());
    }
    EXPECT_NE(list->GetSelectedItemTextColor(), list->GetItemTextColor());
    Render("modern_macro_list");
}

TEST_P(ModernMacroPage, AFailedListSaysSoAndItsRetryShowsTheStoredMacros) {
    StoreOnServer({"Kept", 23, 0, 100, 0});
    ASSERT_TRUE(ReloadUntilRows(1));
    webservice::Fault failure;
    failure.code = 500;
    failure.times = 1;
    m_server->switches().Set(kListPath, failure);
    Click(L"btnRefreshMacroList");
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->ListFailed(); }));
    EXPECT_TRUE(Page()->Macros().empty());
    EXPECT_TRUE(Control(L"hlMacroListFailed")->IsVisible());
    EXPECT_FALSE(Control(L"labelMacroListEmpty")->IsVisible()) << "a failure is not an empty list";
    Click(L"btnRetryMacroList");
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->Macros().size() == 1; }));
    EXPECT_FALSE(Page()->ListFailed());
    EXPECT_FALSE(Control(L"hlMacroListFailed")->IsVisible());
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"Kept");
}

TEST_P(ModernMacroPage, TheRowsModeTextsFollowALanguageChange) {
    StoreOnServer({"연사 매크로", 24, 2, 240, 1});
    StoreOnServer({"Jump", 26, 1, 100, 0});
    ASSERT_TRUE(ReloadUntilRows(2));
    EXPECT_EQ(RowText(0, L"labelMacroDescription"), L"Hold - repeat - 240ms");
    DuiLib::CResourceManager& texts = *DuiLib::CResourceManager::GetInstance();
    texts.SetLanguage(L"kr");
    ASSERT_TRUE(texts.LoadLanguage(L"lang\\lan_kr.xml"));
    texts.ReloadText();
    PostMessageW(m_hWnd, WM_LanguageChanged, 0, 0);
    ASSERT_TRUE(Pump([&] { return RowText(1, L"labelMacroDescription") == L"탭 - 1회"; }));
    EXPECT_EQ(RowText(0, L"labelMacroDescription"), L"길게 누르기 - 반복 - 240ms");
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"연사 매크로");
    Render("modern_macro_list_kr");
}

// The row's own look-ups, on a row built alone from the archive's layout.
TEST_P(ModernMacroPage, ARowShowsNoKeyForAnotherRunKeyAndCarriesItsIdInFull) {
    const struct {
        int runKey;
        int isRepeat;
        int64_t id;
        const wchar_t* key;
    } cases[] = {
        {0, 0, 42, L""},
        {27, 7, kAbove32Bits + 7, L""},
        {23, 1, (int64_t(1) << 53) - 1, L"M1"},
    };
    for (const auto& c : cases) {
        CMacroListContainerElementUI* row = CMacroListContainerElementUI::Create(&m_window->m_PaintManager);
        ASSERT_NE(row, nullptr);
        stMacroInfo info;
        info.id = c.id;
        info.runKey = c.runKey;
        info.isRepeat = c.isRepeat;
        info.macroName = "Row";
        row->SetMacroInfo(info);
        DuiLib::CControlUI* key = m_window->m_PaintManager.FindSubControlByName(row, L"labelMacroKeyName");
        DuiLib::CControlUI* setting = m_window->m_PaintManager.FindSubControlByName(row, L"btn_macro_setting");
        EXPECT_EQ(std::wstring(key->GetText().GetData()), c.key) << c.runKey;
        EXPECT_EQ(MacroIdOf(setting), c.id);
        EXPECT_EQ(row->MacroInfo().id, c.id);
        // A service code outside the four modes shows the tap text.
        const wchar_t* mode = c.isRepeat == 0 ? L"macro_mode_hold_once_text" : L"macro_mode_tap_once_text";
        EXPECT_EQ(std::wstring(m_window->m_PaintManager.FindSubControlByName(row, L"labelMacroDescription")->GetText().GetData()),
                  Text(mode));
        delete row;
    }
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ModernMacroPage, ::testing::Values("skin_Modern.dll", "skin_Modern_Dark.dll"),
                         [](const auto& info) {
                             const std::string name(info.param);
                             return name.substr(0, name.find('.'));
                         });

} // namespace
