// The main windows' analysis browser and repair-tool button, built from the archives on the offscreen
// host: the layout's browser is the window's own, sent to the edition's page with the version, layout
// and theme; the repair tool's button opens the support site of the interface language and, in the
// modern window, widens for its text while the pointer is over it.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "Ini.h"
#include "ProgramFolder.h"
#include "StaticPubFunc.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "app/RepairTool.h"
#include "korvane_hosts.h"
#include "main_window.h"
#include "win32/shell.h"
#include "win32/text.h"

namespace fs = std::filesystem;

namespace {

const std::string kQuery = "?Version=1.0.4.2";

class MainWindowPages : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        fs::remove(SkinIni(), ec);
        fs::remove(GetProgramIniPath(), ec);
        fs::remove_all(common_test::ProgramFolder() / "Informaiton_Client_Required", ec);
        platform::test::SetShellOpener([this](const std::string& target) {
            m_opened.push_back(target);
            return true;
        });
    }
    void TearDown() override {
        mainwnd_test::DestroyAndDrain(m_hWnd);
        platform::test::SetShellOpener(nullptr);
    }
    static std::wstring SkinIni() { return CStaticPubFunc::GetExeDirectory() + L"Skin.ini"; }
    static void StoreSkin(int skin, int theme) {
        CIni ini(SkinIni().c_str());
        ini.WriteString(L"General", L"Skin", std::to_wstring(skin).c_str());
        ini.WriteString(L"General", L"ThemeMode", std::to_wstring(theme).c_str());
    }
    static void StoreLanguage(int language) {
        CIni(GetProgramIniPath().c_str())
            .WriteString(L"General", L"Language", std::to_wstring(language).c_str());
    }
    static void StoreUrls(const std::string& text) {
        const fs::path folder = common_test::ProgramFolder() / "Informaiton_Client_Required";
        fs::create_directories(folder);
        std::ofstream(folder / "URLs.ini") << text;
    }
    // Opens the window of the archive's layout, as TesterWndCreate does.
    void Open(const char* archive) {
        mainwnd_test::UseArchive(archive);
        m_modern = std::string(archive).find("Modern") != std::string::npos;
        if (m_modern) {
            auto* window = new CMainWndModern();
            m_window = window;
            m_browser = [window] { return window->GetAnalysisBrowser(); };
            m_hWnd = mainwnd_test::CreateShown(*window, m_host);
        } else {
            auto* window = new CMainWnd();
            m_window = window;
            m_browser = [window] { return window->GetAnalysisBrowser(); };
            m_hWnd = mainwnd_test::CreateShown(*window, m_host);
        }
        ASSERT_NE(m_hWnd, nullptr);
    }
    DuiLib::CControlUI* Find(LPCTSTR name) { return m_window->m_PaintManager.FindControl(name); }
    std::string ShownAddress() {
        CWebBrowserEx* browser = m_browser();
        return browser ? platform::win32::WideToUtf8(browser->GetCurrentUrl().GetData()) : "(no browser)";
    }
    static POINT Centre(DuiLib::CControlUI* control) {
        const RECT rc = control->GetPos();
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    DuiLib::COffscreenHost m_host;
    HWND m_hWnd = nullptr;
    DuiLib::WindowImplBase* m_window = nullptr;
    std::function<CWebBrowserEx*()> m_browser;
    bool m_modern = false;
    std::vector<std::string> m_opened;
};

TEST_F(MainWindowPages, TheLayoutsBrowserIsTheOneTheWindowCreatedWithItsEventHandler) {
    for (const char* archive : {"skin.dll", "skin_Modern_Dark.dll"}) {
        SCOPED_TRACE(archive);
        Open(archive);
        auto* browser = dynamic_cast<CWebBrowserEx*>(Find(L"wbAnalysis"));
        ASSERT_NE(browser, nullptr) << "the layout's WebBrowserEx did not become the program's browser";
        EXPECT_EQ(browser, m_browser());
        EXPECT_NE(browser->GetWebBrowserEventHandler(), nullptr);
        EXPECT_EQ(m_window->CreateControl(L"Button"), nullptr);
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_hWnd = nullptr;
    }
}

struct stAnalysisCase {
    const char* name;
    const char* archive;
    int skin;
    int theme;
    std::string urls; // URLs.ini of the information package; empty: none
    std::string expected;
};
void PrintTo(const stAnalysisCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kBothSections =
    "[Quelvar_URLs]\nAnalysis=https://pages.example/quelvar.html\n[Morvessa_URLs]\nAnalysis=https://"
    "pages.example/morvessa.html\n";

const stAnalysisCase kAnalysisCases[] = {
    {"ClassicBuiltInPage", "skin.dll", 0, 0, "", KORVANE_ANALYSIS_URL_QUELVAR + kQuery + "&UIType=Common"},
    {"ClassicIgnoresTheTheme", "skin.dll", 0, 1, "",
     KORVANE_ANALYSIS_URL_QUELVAR + kQuery + "&UIType=Common"},
    {"ModernLight", "skin_Modern.dll", 0, 0, "",
     KORVANE_ANALYSIS_URL_QUELVAR + kQuery + "&UIType=Modern&ThemeMode=Light"},
    {"ModernDark", "skin_Modern_Dark.dll", 0, 1, "",
     KORVANE_ANALYSIS_URL_QUELVAR + kQuery + "&UIType=Modern&ThemeMode=Dark"},
    {"ModernUnknownThemeNamesNone", "skin_Modern.dll", 0, 2, "",
     KORVANE_ANALYSIS_URL_QUELVAR + kQuery + "&UIType=Modern"},
    {"PartnerBuiltInPage", "skin_Modern_Morvessa.dll", 1, 0, "",
     KORVANE_ANALYSIS_URL_MORVESSA + kQuery + "&UIType=Modern&ThemeMode=Light"},
    {"PartnerTakesItsSection", "skin_Morvessa.dll", 1, 0, kBothSections,
     "https://pages.example/morvessa.html" + kQuery + "&UIType=Common"},
    {"MakerTakesItsSection", "skin_Modern_Dark.dll", 0, 1, kBothSections,
     "https://pages.example/quelvar.html" + kQuery + "&UIType=Modern&ThemeMode=Dark"},
    {"OtherEditionValuesAreTheMakers", "skin.dll", 2, 0, kBothSections,
     "https://pages.example/quelvar.html" + kQuery + "&UIType=Common"},
    {"ALocalFileFromThePackageIsNotShown", "skin.dll", 0, 0, "[Quelvar_URLs]\nAnalysis=file:///etc/passwd\n",
     KORVANE_ANALYSIS_URL_QUELVAR + kQuery + "&UIType=Common"},
};

class AnalysisPage : public MainWindowPages, public ::testing::WithParamInterface<stAnalysisCase> {};

TEST_P(AnalysisPage, TheBrowserShowsTheEditionsPageWithVersionLayoutAndTheme) {
    const stAnalysisCase& c = GetParam();
    StoreSkin(c.skin, c.theme);
    if (!c.urls.empty()) StoreUrls(c.urls);
    Open(c.archive);
    EXPECT_EQ(ShownAddress(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Editions, AnalysisPage, ::testing::ValuesIn(kAnalysisCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct stRepairCase {
    const char* name;
    const char* archive;
    int language;
    std::string page;
};
void PrintTo(const stRepairCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kRepairPath = "/support/controller/pc-tool-Mendrel";
const stRepairCase kRepairCases[] = {
    {"ClassicSimplifiedChineseIsMainland", "skin.dll", 1, KORVANE_SUPPORT_HOST_MAINLAND + kRepairPath},
    {"ClassicEnglishIsInternational", "skin.dll", 2, KORVANE_SUPPORT_HOST_INTERNATIONAL + kRepairPath},
    {"ModernSimplifiedChineseIsMainland", "skin_Modern.dll", 1, KORVANE_SUPPORT_HOST_MAINLAND + kRepairPath},
    {"ModernTraditionalChineseIsInternational", "skin_Modern.dll", 5,
     KORVANE_SUPPORT_HOST_INTERNATIONAL + kRepairPath},
    {"ModernJapaneseIsInternational", "skin_Modern_Dark.dll", 3,
     KORVANE_SUPPORT_HOST_INTERNATIONAL + kRepairPath},
    {"ModernKoreanIsInternational", "skin_Modern.dll", 4, KORVANE_SUPPORT_HOST_INTERNATIONAL + kRepairPath},
};

class RepairToolPage : public MainWindowPages, public ::testing::WithParamInterface<stRepairCase> {};

TEST_P(RepairToolPage, TheButtonOpensTheSupportSiteOfTheLanguage) {
    const stRepairCase& c = GetParam();
    StoreLanguage(c.language);
    Open(c.archive);
    DuiLib::CControlUI* button = Find(L"btnMendrelDownload");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsVisible());
    m_host.Click(m_hWnd, Centre(button));
    m_host.PumpUntilIdle();
    EXPECT_EQ(m_opened, std::vector<std::string>{c.page});
}

INSTANTIATE_TEST_SUITE_P(Languages, RepairToolPage, ::testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowPages, ThePartnerEditionHasNoRepairToolInEitherLayout) {
    for (const char* archive : {"skin_Morvessa.dll", "skin_Modern_Morvessa.dll"}) {
        SCOPED_TRACE(archive);
        StoreSkin(1, 0);
        Open(archive);
        ASSERT_NE(Find(L"btnMendrelDownload"), nullptr);
        EXPECT_FALSE(Find(L"btnMendrelDownload")->IsVisible());
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_hWnd = nullptr;
    }
}

TEST_F(MainWindowPages, TheModernRepairButtonWidensForItsTextWhileThePointerIsOverIt) {
    const struct {
        int language;
        int width;
    } cases[] = {{1, 100}, {2, 150}, {3, 180}, {4, 140}, {5, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        StoreLanguage(c.language);
        Open("skin_Modern.dll");
        DuiLib::CControlUI* button = Find(L"btnMendrelDownload");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetFixedWidth(), main_wnd::kRepairToolRestWidth);
        const POINT over = Centre(button);
        m_host.MoveMouse(m_hWnd, over);
        m_host.PumpUntilIdle();
        EXPECT_EQ(button->GetFixedWidth(), c.width);
        EXPECT_EQ(button->GetMinWidth(), c.width);
        EXPECT_EQ(button->GetMaxWidth(), c.width);
        m_host.MoveMouse(m_hWnd, POINT{over.x, 400});
        m_host.PumpUntilIdle();
        EXPECT_EQ(button->GetFixedWidth(), main_wnd::kRepairToolRestWidth);
        EXPECT_EQ(button->GetMaxWidth(), main_wnd::kRepairToolRestWidth);
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_hWnd = nullptr;
    }
}

} // namespace
