// Ini-file access: numbers in four bases, booleans, strings and their buffers.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Ini.h"
#include "ProgramFolder.h"
#include "TempDir.h"

namespace {

class IniFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Skin.ini", "[General]\n"
                              "Skin=1\n"
                              "Mixed=12abc\n"
                              "Letters=abc\n"
                              "Minus=-1\n"
                              "Hex=ff\n"
                              "HexPrefix=0xff\n"
                              "Binary=10\n"
                              "Octal=17\n"
                              "Empty=\n"
                              "Yes=YES\n"
                              "True=true\n"
                              "Two=2\n"
                              "No=no\n"
                              "Off=off\n"
                              "Zero=0\n"
                              "Six=abcdef\n");
        ini.SetFilePath(path().c_str());
    }
    std::wstring path() const { return (dir / "Skin.ini").wstring(); }
    std::wstring Read(const wchar_t* key) const {
        wchar_t buffer[MAX_PATH] = {};
        ini.GetString(L"General", key, buffer, MAX_PATH, L"missing");
        return buffer;
    }

    testing_support::TempDir dir;
    CIni ini;
};

TEST_F(IniFile, ReadsIntegersInTheirBase) {
    struct Case {
        const wchar_t* key;
        int base;
        int fallback;
        int expected;
    };
    const std::vector<Case> cases = {
        {L"Skin", 10, 0, 1},      {L"Mixed", 10, 9, 12},     {L"Letters", 10, 9, 0},  {L"Absent", 10, 9, 9},
        {L"Empty", 10, 9, 9},     {L"Minus", 10, 9, -1},     {L"Hex", 16, 9, 255},    {L"HexPrefix", 16, 9, 255},
        {L"Binary", 2, 9, 2},     {L"Octal", 8, 9, 15},      {L"Mixed", 7, 9, 12},    {L"Hex", 10, 9, 0},
        {L"Minus", 16, 9, -1},    {L"Binary", 0, 9, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << platform::win32::WideToUtf8(c.key) << " base " << c.base);
        EXPECT_EQ(ini.GetInt(L"General", c.key, c.fallback, c.base), c.expected);
    }
}

TEST_F(IniFile, ReadsBooleans) {
    struct Case {
        const wchar_t* key;
        int expected;
    };
    const std::vector<Case> cases = {{L"Yes", 1}, {L"True", 1}, {L"Two", 1},   {L"Skin", 1},  {L"No", 0},
                                     {L"Off", 0}, {L"Zero", 0}, {L"Empty", 5}, {L"Absent", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.key));
        EXPECT_EQ(ini.GetBool(L"General", c.key, 5), c.expected);
    }
}

TEST_F(IniFile, WritesIntegersInTheirBase) {
    struct Case {
        int value;
        int base;
        const wchar_t* expected;
    };
    const std::vector<Case> cases = {{255, 16, L"FF"},          {5, 2, L"101"},
                                     {0, 2, L"0"},              {-1, 10, L"-1"},
                                     {-1, 8, L"37777777777"},   {-1, 2, L"11111111111111111111111111111111"},
                                     {42, 7, L"42"},            {-5, 3, L"-5"},
                                     {-1, 16, L"FFFFFFFF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " base " << c.base);
        EXPECT_NE(ini.WriteInt(L"Numbers", L"Value", c.value, c.base), 0);
        wchar_t buffer[80] = {};
        ini.GetString(L"Numbers", L"Value", buffer, 80, nullptr);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST_F(IniFile, KeepsReturnedTextsTerminatedInsideTheBuffer) {
    wchar_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(ini.GetString(L"General", L"Six", buffer, 4, nullptr), 3);
    EXPECT_STREQ(buffer, L"abc");
    EXPECT_EQ(buffer[4], L'#') << "nothing is written past the given length";
    EXPECT_EQ(ini.GetString(L"General", L"Six", nullptr, 0, nullptr), 6) << "without a buffer: the length";
    EXPECT_EQ(ini.GetString(L"General", L"Absent", buffer, 8, L"dflt"), 4);
    EXPECT_STREQ(buffer, L"dflt");
}

TEST_F(IniFile, ReadsLongValuesWhole) {
    std::wstring value(700, L'v');
    value[699] = L'z';
    ASSERT_NE(ini.WriteString(L"Long", L"Text", value.c_str()), 0);
    LPWSTR read = ini.ReadStringAlloc(L"Long", L"Text", nullptr);
    EXPECT_EQ(std::wstring(read), value);
    delete[] read;
}

TEST_F(IniFile, WritesStringsAndKeepsKeysOfNullValues) {
    EXPECT_NE(ini.WriteString(L"New", L"Name", L"x y"), 0);
    EXPECT_NE(ini.WriteString(L"General", L"Yes", nullptr), 0);
    EXPECT_EQ(ini.WriteString(nullptr, L"Key", L"v"), 0);
    EXPECT_EQ(ini.WriteString(L"New", nullptr, L"v"), 0);
    wchar_t buffer[MAX_PATH] = {};
    ini.GetString(L"New", L"Name", buffer, MAX_PATH, nullptr);
    EXPECT_STREQ(buffer, L"x y");
    EXPECT_EQ(Read(L"Yes"), L"") << "the key stays, with an empty value";
    EXPECT_NE(dir.Read("Skin.ini").find("Yes="), std::string::npos);
}

TEST_F(IniFile, WithoutAPathReadsDefaultsAndWritesNothing) {
    ini.SetFilePath(nullptr);
    EXPECT_EQ(ini.GetInt(L"General", L"Skin", 7, 10), 7);
    EXPECT_EQ(Read(L"Skin"), L"missing");
    EXPECT_EQ(ini.WriteString(L"General", L"Skin", L"3"), 0);
    CIni none;
    EXPECT_EQ(none.GetInt(L"General", L"Skin", 4, 10), 4);
}

TEST(IniNumbers, FormatAndParseWithoutAFile) {
    wchar_t buffer[65] = {};
    CIni::FormatBinary(5, buffer, 2);
    EXPECT_STREQ(buffer, L"01") << "at most count digits, least significant ones kept";
    wchar_t untouched[4] = L"xyz";
    CIni::FormatBinary(5, untouched, 0);
    EXPECT_STREQ(untouched, L"xyz");
    EXPECT_EQ(CIni::CheckBase(16), 16);
    EXPECT_EQ(CIni::CheckBase(7), 10);
    EXPECT_EQ(CIni::ParseBool(nullptr, 3), 3);
    EXPECT_EQ(CIni::ParseBool(L"yEs", 0), 1);
    EXPECT_EQ(CIni::ParseBool(L"false", 1), 0);
}

} // namespace
