// The interface language both windows choose at start: the stored value wins; without one the
// locale decides and the choice is written back; the matching crash-report language file is copied.
#include <gtest/gtest.h>

#include <skinkit/resources.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Ini.h"
#include "ProgramFolder.h"
#include "StaticPubFunc.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "main_window.h"

namespace fs = std::filesystem;

namespace {

struct LanguageCase {
    const char* name;
    const char* archive;
    const char* locale;
    int stored;   // -2: no ini at all
    int iniAfter; // [General] Language after the start
    const wchar_t* kitLanguage;
    const char* crashFile; // copied over crashrpt_lang.ini; null: nothing copied
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StartLanguage : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        const fs::path folder = common_test::ProgramFolder();
        fs::remove(GetProgramIniPath());
        fs::remove(folder / "crashrpt_lang.ini");
        fs::create_directories(folder / "Cr_lang_files");
        for (const char* file : {"crashrpt_lang_ZH-CN.ini", "crashrpt_lang_EN.ini", "crashrpt_lang_JA.ini",
                                 "crashrpt_lang_KO.ini"})
            std::ofstream(folder / "Cr_lang_files" / file) << file;
        DuiLib::CResourceManager::GetInstance()->SetLanguage(L"");
    }
    void TearDown() override {
        mainwnd_test::DestroyAndDrain(m_hWnd);
        unsetenv("LC_ALL");
    }
    template <class Window> void Open() {
        auto* window = new Window();
        m_hWnd = mainwnd_test::CreateShown(*window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
    }

    DuiLib::COffscreenHost m_host;
    HWND m_hWnd = nullptr;
};

TEST_P(StartLanguage, ComesFromTheStoredValueOrTheLocale) {
    const LanguageCase& c = GetParam();
    setenv("LC_ALL", c.locale, 1);
    if (c.stored != -2)
        std::ofstream(fs::path(GetProgramIniPath())) << "[General]\nLanguage=" << c.stored << "\n";
    mainwnd_test::UseArchive(c.archive);
    if (std::string(c.archive).find("Modern") != std::string::npos)
        Open<CMainWndModern>();
    else
        Open<CMainWnd>();

    CIni ini(GetProgramIniPath().c_str());
    EXPECT_EQ(ini.GetInt(L"General", L"Language", -100, 10), c.iniAfter);
    EXPECT_EQ(DuiLib::CResourceManager::GetInstance()->GetLanguage().str(), c.kitLanguage);
    const fs::path copied = common_test::ProgramFolder() / "crashrpt_lang.ini";
    if (c.crashFile)
        EXPECT_EQ(Read(copied), c.crashFile);
    else
        EXPECT_FALSE(fs::exists(copied));
    // The title is the chosen language's text.
    wchar_t title[128] = {};
    GetWindowTextW(m_hWnd, title, 128);
    EXPECT_EQ(std::wstring(title),
              DuiLib::CResourceManager::GetInstance()->GetText(L"DariVozodazad_text").str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguage,
    ::testing::Values(LanguageCase{"GermanLocaleChoosesEnglishAndWritesItBack", "skin.dll", "de_DE.UTF-8", -2,
                                   2, L"en", "crashrpt_lang_EN.ini"},
                      LanguageCase{"TaiwanLocaleChoosesTraditionalChineseWithTheEnglishCrashFile",
                                   "skin_Modern.dll", "zh_TW.UTF-8", -2, 5, L"cht", "crashrpt_lang_EN.ini"},
                      LanguageCase{"MainlandLocale", "skin_Modern_Dark.dll", "zh_CN.UTF-8", -2, 1, L"chs",
                                   "crashrpt_lang_ZH-CN.ini"},
                      LanguageCase{"MinusOneCountsAsAbsent", "skin_Morvessa.dll", "ko_KR.UTF-8", -1, 4, L"kr",
                                   "crashrpt_lang_KO.ini"},
                      LanguageCase{"AStoredValueWinsOverTheLocale", "skin_Modern.dll", "de_DE.UTF-8", 3, 3,
                                   L"jp", "crashrpt_lang_JA.ini"},
                      LanguageCase{"AValueOutsideTheTableLoadsNoLanguage", "skin.dll", "ja_JP.UTF-8", 9, 9,
                                   L"", nullptr}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

} // namespace
