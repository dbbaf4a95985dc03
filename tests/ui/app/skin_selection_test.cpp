// Which skin archive the installation's edition, layout and theme select, as read from the ini files
// beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "ProgramFolder.h"
#include "app/SkinSelection.h"

namespace {

struct ArchiveCase {
    int uiType, skin, themeMode;
    const wchar_t* archive; // null: no archive
};

void PrintTo(const ArchiveCase& c, std::ostream* os) {
    *os << "UIType " << c.uiType << ", Skin " << c.skin << ", ThemeMode " << c.themeMode;
}

class SkinArchiveTable : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(SkinArchiveTable, ChoosesTheArchiveOfLayoutEditionAndTheme) {
    const ArchiveCase& c = GetParam();
    const wchar_t* archive = SkinArchiveFor({c.uiType, c.skin, c.themeMode});
    if (!c.archive) {
        EXPECT_EQ(archive, nullptr) << std::wstring(archive ? archive : L"");
        return;
    }
    ASSERT_NE(archive, nullptr);
    EXPECT_STREQ(archive, c.archive);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, SkinArchiveTable,
    ::testing::Values(ArchiveCase{0, 0, 0, L"skin.dll"},
                      // The classic layout has one theme: dark mode changes nothing.
                      ArchiveCase{0, 0, 1, L"skin.dll"}, ArchiveCase{0, 1, 0, L"skin_Morvessa.dll"},
                      ArchiveCase{0, 1, 1, L"skin_Morvessa.dll"}, ArchiveCase{1, 0, 0, L"skin_Modern.dll"},
                      ArchiveCase{1, 0, 1, L"skin_Modern_Dark.dll"},
                      // Only 1 means dark.
                      ArchiveCase{1, 0, 2, L"skin_Modern.dll"}, ArchiveCase{1, 0, -1, L"skin_Modern.dll"},
                      ArchiveCase{1, 1, 0, L"skin_Modern_Morvessa.dll"},
                      ArchiveCase{1, 1, 1, L"skin_Modern_Dark_Morvessa.dll"},
                      ArchiveCase{1, 1, 2, L"skin_Modern_Morvessa.dll"},
                      // Layouts and editions other than 0 and 1 select nothing.
                      ArchiveCase{2, 0, 0, nullptr}, ArchiveCase{-1, 0, 0, nullptr},
                      ArchiveCase{0, 2, 0, nullptr}, ArchiveCase{1, 2, 1, nullptr},
                      ArchiveCase{1, -1, 0, nullptr}),
    [](const ::testing::TestParamInfo<ArchiveCase>& info) {
        auto number = [](int n) { return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n); };
        return "UIType" + number(info.param.uiType) + "_Skin" + number(info.param.skin) + "_Theme" +
               number(info.param.themeMode);
    });

class SkinChoiceFromIni : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(Folder() / "Skin.ini");
        std::filesystem::remove(Folder() / "UIType.ini");
    }
    static std::filesystem::path Folder() { return common_test::ProgramFolder(); }
    static void Write(const char* name, const std::string& text) { std::ofstream(Folder() / name) << text; }
    static stSkinChoice Read() { return ReadSkinChoice(Folder().wstring() + L"/"); }
};

TEST_F(SkinChoiceFromIni, MissingFilesReadAsTheClassicStandardSkin) {
    const stSkinChoice choice = Read();
    EXPECT_EQ(choice.nUIType, 0);
    EXPECT_EQ(choice.nSkin, 0);
    EXPECT_EQ(choice.nThemeMode, 0);
    EXPECT_STREQ(SkinArchiveFor(choice), L"skin.dll");
}

TEST_F(SkinChoiceFromIni, ReadsEditionAndThemeFromSkinIniAndLayoutFromUITypeIni) {
    Write("Skin.ini", "[General]\nSkin=1\nThemeMode=1\n");
    Write("UIType.ini", "[General]\nUIType=1\n");
    const stSkinChoice choice = Read();
    EXPECT_EQ(choice.nUIType, 1);
    EXPECT_EQ(choice.nSkin, 1);
    EXPECT_EQ(choice.nThemeMode, 1);
    EXPECT_STREQ(SkinArchiveFor(choice), L"skin_Modern_Dark_Morvessa.dll");
}

TEST_F(SkinChoiceFromIni, KeysInOtherSectionsOrFilesDoNotCount) {
    // UIType lives in UIType.ini only, the edition in Skin.ini only.
    Write("Skin.ini", "[General]\nUIType=1\n[Other]\nSkin=1\n");
    Write("UIType.ini", "[General]\nSkin=1\nThemeMode=1\n");
    const stSkinChoice choice = Read();
    EXPECT_EQ(choice.nUIType, 0);
    EXPECT_EQ(choice.nSkin, 0);
    EXPECT_EQ(choice.nThemeMode, 0);
}

} // namespace
