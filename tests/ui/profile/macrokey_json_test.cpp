#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "profile/ProfileAdaptor.h"

namespace {

using Adaptor = CProfileAdaptor;

struct KeyRow {
    int key;
    int code;
    const char* name;
};

// Application macro key, web-service code and name.
const std::vector<KeyRow> kKeyTable = {
    {-1, 2, "Empty"},   {0, 40, "L↑"},  {1, 47, "L↗"},  {2, 39, "L→"},  {3, 49, "L↘"},  {4, 41, "L↓"},
    {5, 48, "L↙"},      {6, 38, "L←"},  {7, 46, "L↖"},  {8, 36, "R↑"},  {9, 43, "R↗"},  {10, 35, "R→"},
    {11, 45, "R↘"},     {12, 37, "R↓"}, {13, 44, "R↙"}, {14, 34, "R←"}, {15, 42, "R↖"}, {16, 11, "Start"},
    {17, 10, "Select"}, {18, 18, "?"},  {19, 16, "▲"},  {20, 17, "▼"},  {21, 19, "?"},  {22, 0, "A"},
    {23, 1, "B"},       {24, 3, "X"},   {25, 4, "Y"},   {26, 6, "LB"},  {27, 8, "LT"},  {28, 7, "RB"},
    {29, 9, "RT"},      {30, 13, "L3"}, {31, 14, "R3"},
};

TEST(MacroKeyJsonTest, EveryMacroKeyHasItsCodeAndNameBothWays) {
    for (const KeyRow& row : kKeyTable) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(Adaptor::AppMacroKey2Json(row.key), row.code);
        EXPECT_EQ(Adaptor::Json2AppMacroKey(row.code), row.key);
        EXPECT_EQ(Adaptor::Translate2JsonKeyName(row.key), row.name);
    }
}

TEST(MacroKeyJsonTest, KeysAndCodesOutsideTheTableTranslateToNoKey) {
    for (int key : {-2, 32, 255, -1000, 1000}) {
        EXPECT_EQ(Adaptor::AppMacroKey2Json(key), -1) << key;
        EXPECT_EQ(Adaptor::Translate2JsonKeyName(key), "Empty") << key;
    }
    std::set<int> used;
    for (const KeyRow& row : kKeyTable)
        used.insert(row.code);
    for (int code = -5; code <= 60; ++code)
        if (!used.count(code)) {
            EXPECT_EQ(Adaptor::Json2AppMacroKey(code), -1) << code;
        }
    for (int code : {5, 12, 15, 20, 33, -1, 50})
        EXPECT_EQ(Adaptor::Json2AppMacroKey(code), -1) << code;
}

TEST(MacroKeyJsonTest, TriggerKeysAreM1ToM4AsCodes23To26) {
    const std::vector<std::tuple<int, int, const char*>> table = {
        {0, 23, "M1"}, {1, 24, "M2"}, {2, 25, "M3"}, {3, 26, "M4"}};
    for (auto [key, code, name] : table) {
        EXPECT_EQ(Adaptor::AppTriggerKey2Json(key), code);
        EXPECT_EQ(Adaptor::Json2AppTriggerKey(code), key);
        EXPECT_EQ(Adaptor::Translate2JsonTriggerKeyName(key), name);
    }
    for (int key : {-1, 4, 23, -100}) {
        EXPECT_EQ(Adaptor::AppTriggerKey2Json(key), -1) << key;
        EXPECT_EQ(Adaptor::Translate2JsonTriggerKeyName(key), "NULL") << key;
    }
    for (int code : {22, 27, 0, 3, -1})
        EXPECT_EQ(Adaptor::Json2AppTriggerKey(code), -1) << code;
}

TEST(MacroKeyJsonTest, TriggerModesSwapTapAndHoldAndUnknownsBecomeZero) {
    const std::vector<std::pair<int, unsigned char>> table = {{0, 1}, {1, 0}, {2, 3}, {3, 2}};
    for (auto [mode, value] : table) {
        EXPECT_EQ(Adaptor::AppTriggerMode2Json(mode), value) << mode;
        EXPECT_EQ(Adaptor::Json2AppTriggerMode(value), mode) << int(value);
    }
    for (int mode : {-1, 4, 7})
        EXPECT_EQ(Adaptor::AppTriggerMode2Json(mode), 0) << mode;
    for (unsigned char value : {4, 7, 255})
        EXPECT_EQ(Adaptor::Json2AppTriggerMode(value), 0) << int(value);
}

} // namespace
