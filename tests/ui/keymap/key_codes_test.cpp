// The key vocabulary: names of the key buttons, key texts, the capture rule of a binding, the split
// and the layouts' preset bindings.
#include <gtest/gtest.h>

#include <windows.h>

#include "keymap/KeyCodes.h"

namespace {

TEST(KeyNames, ButtonNamesGiveTheirKeyIndexWithoutRegardToCase) {
    const struct {
        int (*lookup)(const wchar_t*);
        const wchar_t* name;
        int index;
    } cases[] = {
        {GetKeyIndexByName, L"key_m1", 0},        {GetKeyIndexByName, L"KEY_A", 4},
        {GetKeyIndexByName, L"key_turbo", 23},    {GetKeyIndexByName, L"key_a_sel", -1},
        {GetKeyIndexByName, L"", -1},             {GetKeyIndexByName, nullptr, -1},
        {GetKeyIndexBySelName, L"key_turbo_sel", 23}, {GetKeyIndexBySelName, L"Key_Share_Sel", 18},
        {GetKeyIndexBySelName, L"key_a", -1},     {GetKeyIndexBySelName, L"key_left_up_sel", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lookup(c.name), c.index) << (c.name ? c.name : L"(null)");
}

TEST(KeyNames, PadKeyTextsCoverTheTwentyFourKeysOnly) {
    EXPECT_EQ(GetPadKeyName(0), L"M1");
    EXPECT_EQ(GetPadKeyName(4), L"A");
    EXPECT_EQ(GetPadKeyName(11), L"Right");
    EXPECT_EQ(GetPadKeyName(23), L"Turbo");
    EXPECT_EQ(GetPadKeyName(-1), L"");
    EXPECT_EQ(GetPadKeyName(-2), L"");
    EXPECT_EQ(GetPadKeyName(24), L"");
}

TEST(KeyNames, KeyboardTextsAndTheCaptureTableDifferInEscAndCapsLockOnly) {
    const struct {
        int code;
        const wchar_t* text;
        const wchar_t* captureText;
    } cases[] = {
        {VK_ESCAPE, L"ESCAPE", L""},  {VK_CAPITAL, L"Caps Lock", L""}, {VK_SHIFT, L"", L""},
        {0x41, L"A", L"A"},           {0x5A, L"Z", L"Z"},              {0x30, L"0", L"0"},
        {VK_NUMPAD0, L"NUM0", L"NUM0"}, {VK_NUMPAD9, L"NUM9", L"NUM9"}, {VK_F1, L"F1", L"F1"},
        {VK_F12, L"F12", L"F12"},     {VK_F13, L"", L""},              {VK_LCONTROL, L"L CTRL", L"L CTRL"},
        {VK_RWIN, L"R WIN", L"R WIN"}, {VK_OEM_5, L"\\", L"\\"},       {VK_OEM_3, L"~", L"~"},
        {VK_SNAPSHOT, L"PRINT", L"PRINT"}, {0x10041, L"A", L"A"}, // only the low 16 bits count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeyboardKeyName(c.code), c.text) << std::hex << c.code;
        EXPECT_EQ(GetCaptureKeyName(c.code), c.captureText) << std::hex << c.code;
    }
    EXPECT_EQ(KeyboardBindingText({VK_LCONTROL, 0x43}), L"L CTRL+C");
    EXPECT_EQ(KeyboardBindingText({}), L"");
}

TEST(KeyTests, TurboAndModifierTests) {
    for (int key : {0, 4, 17}) EXPECT_TRUE(IsTurboSupportedKey(key)) << key;
    for (int key : {-1, 18, 20, 23}) EXPECT_FALSE(IsTurboSupportedKey(key)) << key;
    for (int code : {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x5B, 0x5C}) EXPECT_TRUE(IsModifierKey(code)) << code;
    for (int code : {VK_SHIFT, VK_CONTROL, VK_MENU, 0x41}) EXPECT_FALSE(IsModifierKey(code)) << code;
}

TEST(CaptureRule, ControllerKeysAtMostThreeDistinctAndNothingAfterNoKey) {
    const struct {
        std::vector<int> held;
        int key;
        bool accepted;
    } cases[] = {
        {{}, 4, true},          {{}, -1, true},        {{-1}, 4, false},      {{-1}, -2, false},
        {{4}, 4, false},        {{4}, 5, true},        {{4}, -2, true},       {{4}, -1, true},
        {{4, 5, 6}, 7, false},  {{4, 5, 6}, -2, false},
    };
    for (const auto& c : cases) {
        stKeymapKeys keys;
        keys.padKeys = c.held;
        EXPECT_EQ(keys.CanAdd(keymap::kPadBinding, c.key), c.accepted) << c.key << " after " << c.held.size();
    }
}

TEST(CaptureRule, KeyboardModifierOnlyStartsABindingOfAtMostTwoOtherKeys) {
    const struct {
        std::vector<int> held;
        int key;
        bool accepted;
    } cases[] = {
        {{}, 0xA2, true},             {{0x41}, 0xA2, false},       {{0xA2}, 0xA0, false},
        {{0xA2, 0x41}, 0x43, true},   {{0x41, 0x42}, 0x43, false}, {{0xA2, 0x43}, 0x43, false},
        {{0x41}, 0x42, true},         {{0xA2}, 0x41, true},
    };
    for (const auto& c : cases) {
        stKeymapKeys keys;
        keys.keyboardKeys = c.held;
        EXPECT_EQ(keys.CanAdd(keymap::kKeyboardBinding, c.key), c.accepted) << std::hex << c.key;
    }
    EXPECT_FALSE(stKeymapKeys().CanAdd(2, 0x41));
}

TEST(CaptureRule, AddIgnoresTheRuleAndUnknownTypes) {
    stKeymapKeys keys;
    keys.Add(0, -1);
    keys.Add(0, -1);
    keys.Add(1, 0x41);
    keys.Add(7, 0x42);
    EXPECT_EQ(keys.padKeys, (std::vector<int>{-1, -1}));
    EXPECT_EQ(keys.keyboardKeys, (std::vector<int>{0x41}));
    keys.Clear();
    EXPECT_TRUE(keys.padKeys.empty() && keys.keyboardKeys.empty());
    EXPECT_EQ(keys.Type(), keymap::kKeyboardBinding);
}

TEST(Split, EmptyPartsStayExceptATrailingOne) {
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> parts;
    } cases[] = {
        {L"a,,b", {L"a", L"", L"b"}}, {L"a,b,", {L"a", L"b"}}, {L",a", {L"", L"a"}},
        {L"", {}},                   {L",", {L""}},           {L"abc", {L"abc"}},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> parts;
        SplitStringByChar(c.text, L',', parts);
        EXPECT_EQ(parts, c.parts) << c.text;
    }
}

TEST(PresetBinding, TypeColonDecimalCodes) {
    const struct {
        const wchar_t* value;
        bool parsed;
        int type;
        std::vector<int> keys;
    } cases[] = {
        {L"0:4", true, 0, {4}},         {L"1:162,67", true, 1, {162, 67}}, {L"0:4,,5", true, 0, {4, 0, 5}},
        {L"1:", true, 1, {}},           {L"x:4", true, 0, {4}},            {L"4", false, -9, {9}},
        {L"0:4,", true, 0, {4}},
    };
    for (const auto& c : cases) {
        int type = -9;
        std::vector<int> keys{9};
        EXPECT_EQ(ParseDefaultMap(c.value, type, keys), c.parsed) << c.value;
        EXPECT_EQ(type, c.type) << c.value;
        EXPECT_EQ(keys, c.keys) << c.value;
    }
}

} // namespace
