// The interface language: the default for the user's locale, the stored choice, and what each value
// stands for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Ini.h"
#include "ProgramFolder.h"
#include "StaticPubFunc.h"
#include "app/LanguageSetup.h"

namespace {

TEST(LanguageDefault, FollowsTheLocaleAndFallsBackToEnglish) {
    const struct {
        const char* locale;
        int value;
    } cases[] = {{"zh_CN", 1}, {"zh_HK", 5}, {"zh_TW", 5}, {"en_US", 2}, {"ko_KR", 4},
                 {"ja_JP", 3}, {"de_DE", 2}, {"en_GB", 2}, {"", 2},      {"zh", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultLanguageForLocale(c.locale), c.value) << c.locale;
}

TEST(LanguageTable, EachValueNamesItsCodeFileAndCrashReportFile) {
    const struct {
        int value;
        const wchar_t *code, *file, *crash;
    } cases[] = {
        {1, L"chs", L"lang\\lan_chs.xml", L"Cr_lang_files\\crashrpt_lang_ZH-CN.ini"},
        {2, L"en", L"lang\\lan_en.xml", L"Cr_lang_files\\crashrpt_lang_EN.ini"},
        {3, L"jp", L"lang\\lan_jp.xml", L"Cr_lang_files\\crashrpt_lang_JA.ini"},
        {4, L"kr", L"lang\\lan_kr.xml", L"Cr_lang_files\\crashrpt_lang_KO.ini"},
        // No Traditional Chinese crash-report file exists: the English one is used.
        {5, L"cht", L"lang\\lan_cht.xml", L"Cr_lang_files\\crashrpt_lang_EN.ini"},
    };
    for (const auto& c : cases) {
        const stLanguageEntry* entry = FindLanguage(c.value);
        ASSERT_NE(entry, nullptr) << c.value;
        EXPECT_STREQ(entry->pszCode, c.code);
        EXPECT_STREQ(entry->pszFile, c.file);
        EXPECT_STREQ(entry->pszCrashFile, c.crash);
    }
    for (int outside : {0, 6, 9, -1})
        EXPECT_EQ(FindLanguage(outside), nullptr) << outside;
    EXPECT_FALSE(ApplyLanguage(9));
}

class StoredLanguage : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(GetProgramIniPath()); }
    static std::filesystem::path IniPath() { return std::filesystem::path(GetProgramIniPath()); }
    static void WriteIni(const char* text) { std::ofstream(IniPath()) << text; }
    static std::string IniText() {
        std::ifstream in(IniPath());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(StoredLanguage, FirstStartStoresTheLocaleDefault) {
    std::string country, language, locale;
    CStaticPubFunc::GetUILanguage(country, language, locale);
    const int expected = DefaultLanguageForLocale(locale);
    EXPECT_EQ(ChooseLanguage(), expected);
    CIni ini(GetProgramIniPath().c_str());
    EXPECT_EQ(ini.GetInt(L"General", L"Language", -1), expected);
}

TEST_F(StoredLanguage, AStoredValueWinsAndIsNotRewritten) {
    WriteIni("[General]\nLanguage=3\n");
    const std::string before = IniText();
    EXPECT_EQ(ChooseLanguage(), 3);
    EXPECT_EQ(IniText(), before);
}

TEST_F(StoredLanguage, MinusOneCountsAsAbsent) {
    WriteIni("[General]\nLanguage=-1\n");
    const int chosen = ChooseLanguage();
    EXPECT_NE(chosen, -1);
    CIni ini(GetProgramIniPath().c_str());
    EXPECT_EQ(ini.GetInt(L"General", L"Language", -1), chosen);
}

TEST_F(StoredLanguage, AValueOutsideTheTableIsKept) {
    WriteIni("[General]\nLanguage=9\n");
    EXPECT_EQ(ChooseLanguage(), 9);
}

} // namespace
