#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "profile/KeymapHelpers.h"
#include "profile/PadSetRules.h"
#include "profile/ProfileAdaptor.h"

namespace {

using Adaptor = CProfileAdaptor;

TEST(KeyTranslationTest, ApplicationKeysAndDeviceKeyBitsAreOneTable) {
    // index: mask, in the order M1-M4, A, B, X, Y, Up, Down, Left, Right, LB, LT, RB, RT, L3, R3, Share,
    // Menu, View
    const std::vector<std::pair<int, uint32_t>> table = {
        {-1, 0x00000004}, {0, 0x00800000},  {1, 0x01000000},  {2, 0x02000000},  {3, 0x04000000},
        {4, 0x00000001},  {5, 0x00000002},  {6, 0x00000008},  {7, 0x00000010},  {8, 0x00010000},
        {9, 0x00020000},  {10, 0x00040000}, {11, 0x00080000}, {12, 0x00000040}, {13, 0x00000100},
        {14, 0x00000080}, {15, 0x00000200}, {16, 0x00002000}, {17, 0x00004000}, {18, 0x00008000},
        {19, 0x00000800}, {20, 0x00000400},
    };
    std::map<uint32_t, int> byMask;
    for (auto [index, mask] : table) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Adaptor::Transform2HWkey(index), mask);
        EXPECT_EQ(Adaptor::Transform2AppKey(mask), index);
        byMask[mask] = index;
    }
    for (int bit = 0; bit < 32; ++bit) {
        SCOPED_TRACE(bit);
        auto known = byMask.find(1u << bit);
        EXPECT_EQ(Adaptor::Transform2AppKey(1u << bit), known == byMask.end() ? -2 : known->second);
        EXPECT_EQ(Adaptor::GetHWkeyShiftBit(1u << bit), bit);
    }
    for (int index : {-3, -2, 21, 31, 1000})
        EXPECT_EQ(Adaptor::Transform2HWkey(index), 0u) << index;
    EXPECT_EQ(Adaptor::Transform2AppKey(0x00000006), -2);
    EXPECT_EQ(Adaptor::Transform2AppKey(0), -2);
    EXPECT_EQ(Adaptor::GetHWkeyShiftBit(0), -1);
    EXPECT_EQ(Adaptor::GetHWkeyShiftBit(0x00000300), 8);
}

TEST(KeyTranslationTest, MotionKeyIndicesAndTheirMasksAreOneTable) {
    const uint32_t masks[] = {0x40,    0x100,    0x80,      0x200,     0x1,       0x2,     0x8,
                              0x10,    0x800000, 0x1000000, 0x2000000, 0x4000000, 0x10000, 0x20000,
                              0x40000, 0x80000,  0x2000,    0x4000,    0x8000,    0x400,   0x800};
    for (int i = 0; i < padset::kMotionKeyCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(padset::MotionKeyMask(i), masks[i]);
        EXPECT_EQ(padset::MotionKeysOf(masks[i]), std::vector<int>{i});
    }
    EXPECT_EQ(padset::MotionKeyMask(-1), 0u);
    EXPECT_EQ(padset::MotionKeyMask(21), 0u);
    EXPECT_TRUE(padset::MotionKeysOf(0xF8701024u).empty()) << "bits that belong to no motion key";
    EXPECT_EQ(padset::MotionKeyMaskOf({0, 4, 99, -1}), 0x41u);
    EXPECT_EQ(padset::MotionKeysOf(0x41), (std::vector<int>{4, 0})) << "ordered by device key bit";
}

struct RecordCase {
    const char* what;
    stKeyMap keymap;
    gamepad_keymap_t record;
    std::vector<int> readBack;
};

TEST(KeyTranslationTest, KeyMapsBecomeDeviceKeyRecordsAndBack) {
    const std::vector<RecordCase> cases = {
        {"own function", {4, 0, 0, {4}}, {0, {0, 0, 0}}, {4}},
        {"controller keys", {4, 0, 0, {5, 12}}, {1, {0x01, 0x06, 0xFF}}, {5, 12}},
        {"its own key and another", {4, 0, 0, {4, 6}}, {1, {0x00, 0x03, 0xFF}}, {4, 6}},
        {"its own key and two others", {4, 0, 0, {4, 5, 7}}, {1, {0x00, 0x01, 0x04}}, {4, 5, 7}},
        {"another key and then its own", {4, 0, 0, {6, 4}}, {1, {0x03, 0x00, 0xFF}}, {6, 4}},
        {"no key is bit 2", {4, 0, 0, {-1}}, {1, {0x02, 0xFF, 0xFF}}, {-1}},
        {"beyond three keys", {4, 0, 0, {5, 6, 7, 8}}, {1, {0x01, 0x03, 0x04}}, {5, 6, 7}},
        {"a key without a bit", {4, 0, 0, {5, 99}}, {1, {0x01, 0xFF, 0xFF}}, {5}},
        {"an empty controller list", {7, 0, 0, {}}, {1, {0xFF, 0xFF, 0xFF}}, {}},
        {"modifier and key", {4, 1, 0, {0xA2, 0x43}}, {2, {0x01, 0x06, 0x00}}, {0xA2, 0x43}},
        {"two keys", {4, 1, 0, {0x43, 0x56}}, {2, {0x00, 0x06, 0x19}}, {0x43, 0x56}},
        {"modifier and two keys", {4, 1, 0, {0xA5, 0x70, 0x60}}, {2, {0x40, 0x3A, 0x62}}, {0xA5, 0x70, 0x60}},
        {"a key without a code", {4, 1, 0, {0x43, 0x10}}, {2, {0x00, 0x06, 0x00}}, {0x43}},
        // A modifier in second place is stored as its bit, which reads back as the usage of that value.
        {"second modifier", {4, 1, 0, {0xA2, 0xA4}}, {2, {0x01, 0x04, 0x00}}, {0xA2, 'A'}},
        {"unknown map type", {4, 2, 0, {5}}, {0, {0, 0, 0}}, {4}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        gamepad_keymap_t record{0x77, {0xA5, 0xA5, 0xA5}};
        record.type = uint8_t(Adaptor::GetKeymapType(c.keymap));
        Adaptor::ImplantKeymap(record, c.keymap.vecKeys);
        EXPECT_EQ(record.type, c.record.type);
        EXPECT_EQ(std::vector<uint8_t>(record.keys, record.keys + 3),
                  std::vector<uint8_t>(c.record.keys, c.record.keys + 3));

        stKeyMap back = c.keymap;
        back.vecKeys = {123};
        Adaptor::ExtractKeymap(record, back);
        EXPECT_EQ(back.vecKeys, c.readBack);
    }
}

TEST(KeyTranslationTest, RecordsThatNameNoKeyReadBackEmpty) {
    const std::vector<gamepad_keymap_t> records = {
        {1, {0xFF, 0xFF, 0xFF}}, // controller keys, none set
        {1, {0x05, 0x0C, 0x1F}}, // bits of no application key
        {3, {0x01, 0x02, 0x03}}, // an unknown type
        {2, {0x03, 0x00, 0x00}}, // two modifier bits at once
        {2, {0x00, 0x01, 0xE0}}, // usages without a key
    };
    for (const gamepad_keymap_t& record : records) {
        stKeyMap key{4, 0, 0, {4}};
        Adaptor::ExtractKeymap(record, key);
        EXPECT_TRUE(key.vecKeys.empty()) << int(record.type) << " " << int(record.keys[0]);
    }
    // A type byte the writer does not know leaves the key bytes as they were.
    gamepad_keymap_t record{9, {1, 2, 3}};
    Adaptor::ImplantKeymap(record, {5});
    EXPECT_EQ(record.keys[0] + record.keys[1] * 10 + record.keys[2] * 100, 321);
}

TEST(KeyTranslationTest, KeyboardCodesTranslateBothWaysOverTheWholeTable) {
    int withCode = 0;
    for (int vk = 0; vk < 256; ++vk) {
        SCOPED_TRACE(vk);
        uint8_t code = Adaptor::Transform2HWKeyboard(vk);
        if (code == 0) continue;
        ++withCode;
        int back = IsModifierKey(vk) ? Adaptor::Transform2AppKeyboardControl(code)
                                     : Adaptor::Transform2AppKeyboardNormal(code);
        EXPECT_EQ(back, vk);
    }
    EXPECT_EQ(withCode, 26 + 10 + 5 + 5 + 6 + 1 + 12 + 7 + 4 + 10 + 8);
    for (int usage = 0; usage < 256; ++usage) {
        int vk = Adaptor::Transform2AppKeyboardNormal(uint8_t(usage));
        if (vk) {
            EXPECT_EQ(Adaptor::Transform2HWKeyboard(vk), usage) << usage;
        }
        int modifier = Adaptor::Transform2AppKeyboardControl(uint8_t(usage));
        if (modifier) {
            EXPECT_EQ(Adaptor::Transform2HWKeyboard(modifier), usage) << usage;
        }
    }
    const std::vector<std::pair<int, uint8_t>> spots = {
        {'A', 0x04},  {'Z', 0x1D},  {'1', 0x1E},  {'0', 0x27},  {0x0D, 0x28}, {0x20, 0x2C},
        {0xDC, 0x31}, {0xBF, 0x38}, {0x14, 0x39}, {0x7B, 0x45}, {0x2C, 0x46}, {0x22, 0x4E},
        {0x26, 0x52}, {0x69, 0x61}, {0x60, 0x62}, {0xA2, 0x01}, {0x5B, 0x08}, {0x5C, 0x80},
        {0x10, 0},    {0x11, 0},    {0x12, 0},    {-1, 0},      {0x141, 0}, // the code must match whole, not
                                                                            // only its low bits
    };
    for (auto [vk, code] : spots)
        EXPECT_EQ(Adaptor::Transform2HWKeyboard(vk, 12345), code) << vk;
    EXPECT_EQ(Adaptor::Transform2AppKeyboardNormal(0x32), 0) << "a usage between two table rows";
}

TEST(KeyTranslationTest, KeyTestsOfTheKeyMappingPages) {
    for (int key = -1; key <= 25; ++key)
        EXPECT_EQ(IsTurboSupportedKey(key), key >= 0 && key <= 17) << key;
    for (int vk : {0x5B, 0x5C, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x100A0, 0x7FFF005B})
        EXPECT_TRUE(IsModifierKey(vk)) << vk;
    for (int vk : {0x10, 0x11, 0x12, 0x5A, 0x5D, 0x9F, 0xA6, 0x41})
        EXPECT_FALSE(IsModifierKey(vk)) << vk;

    int modifiers = -1, others = -1;
    EXPECT_TRUE(Adaptor::CountKeyboardKeys(modifiers, others, {0xA2, 0x43, 0x5B, 0x10}));
    EXPECT_EQ(modifiers, 2);
    EXPECT_EQ(others, 2);
    EXPECT_TRUE(Adaptor::CountKeyboardKeys(modifiers, others, {}));
    EXPECT_EQ(modifiers + others, 0);
}

struct CurveCase {
    int ax, ay, bx, by;
    int preset;
};

TEST(KeyTranslationTest, CurvePointsNameTheirPreset) {
    const std::vector<CurveCase> cases = {
        {30, 30, 70, 70, 0}, {30, 30, 70, 50, 1},  {30, 30, 70, 80, 2}, {30, 30, 30, 40, 3},
        {30, 30, 70, 55, 0}, {30, 30, 70, 45, 1},  {30, 31, 70, 50, 0}, {30, 30, 70, 30, 1},
        {30, 30, 70, 29, 0}, {30, 30, 70, 100, 2}, {30, 30, 30, 60, 3}, {30, 30, 30, 61, 0},
        {29, 30, 30, 40, 0}, {30, 30, 71, 50, 0},
    };
    for (const CurveCase& c : cases)
        EXPECT_EQ(Adaptor::GetJoystickCurveType(int8_t(c.ax), int8_t(c.ay), int8_t(c.bx), int8_t(c.by)),
                  c.preset)
            << c.ax << "," << c.ay << " " << c.bx << "," << c.by;
}

TEST(KeyTranslationTest, SplittingAMaskGroupsTheLeftShoulderKeys) {
    std::vector<uint32_t> bits = {0xDEAD};
    Adaptor::SplitHWkeyBits(0xFFFFFFFF, bits);
    std::vector<uint32_t> expected = {0xDEAD};
    for (int bit : {0, 1, 2, 3, 4, 5, 6, 8, 13, 7, 9, 14, 10, 11, 12, 15})
        expected.push_back(1u << bit);
    for (int bit = 16; bit < 32; ++bit)
        expected.push_back(1u << bit);
    EXPECT_EQ(bits, expected);

    bits.clear();
    Adaptor::SplitHWkeyBits(0x00002140, bits); // LB, LT, L3
    EXPECT_EQ(bits, (std::vector<uint32_t>{0x40, 0x100, 0x2000}));
}

TEST(KeyTranslationTest, MacroKeyCodesRoundTripThroughAFrame) {
    const uint32_t words[32] = {
        0x01000000, 0x09000000, 0x08000000, 0x0A000000, 0x02000000, 0x06000000, 0x04000000, 0x05000000,
        0x10000000, 0x90000000, 0x80000000, 0xA0000000, 0x20000000, 0x60000000, 0x40000000, 0x50000000,
        0x00000800, 0x00000400, 0x00040000, 0x00010000, 0x00020000, 0x00080000, 0x00000001, 0x00000002,
        0x00000008, 0x00000010, 0x00000040, 0x00000100, 0x00000080, 0x00000200, 0x00002000, 0x00004000,
    };
    const int8_t positions[8][2] = {{0, 127},  {90, 90},   {127, 0},  {90, -91},
                                    {0, -128}, {-91, -91}, {-128, 0}, {-91, 90}};
    for (int code = 0; code < 32; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Adaptor::Transform2HWkey_macroKey(code), words[code]);
        gamepad_def_frame_v35_t frame;
        if (code < 16) {
            Adaptor::Transform2JoystickAnalog_macroKey(frame, code);
            const int8_t* at = code < 8 ? frame.leftStick : frame.rightStick;
            EXPECT_EQ(at[0], positions[code % 8][0]);
            EXPECT_EQ(at[1], positions[code % 8][1]);
            EXPECT_EQ(LoadU32(frame.keyWord), 0u);
        } else {
            StoreU32(frame.keyWord, Adaptor::Transform2HWkey_macroKey(code));
        }
        std::vector<uint8_t> codes;
        EXPECT_TRUE(Adaptor::HWkey2MacroKeys(frame, codes));
        EXPECT_EQ(codes, std::vector<uint8_t>{uint8_t(code)});
    }
    for (int code : {-1, 32, 255})
        EXPECT_EQ(Adaptor::Transform2HWkey_macroKey(code), 0u) << code;

    gamepad_def_frame_v35_t untouched;
    untouched.leftStick[0] = 5;
    for (int code : {-1, 16, 31, 40})
        Adaptor::Transform2JoystickAnalog_macroKey(untouched, code);
    EXPECT_EQ(untouched.leftStick[0], 5);
    EXPECT_EQ(untouched.rightStick[0], 0);
}

TEST(KeyTranslationTest, FramesDecodeButtonsInTheirOrderAndSticksOnlyByPosition) {
    gamepad_def_frame_v35_t frame;
    StoreU32(frame.keyWord, 0x00000009);
    frame.leftStick[0] = 90;
    frame.leftStick[1] = 90;
    std::vector<uint8_t> codes = {200};
    Adaptor::HWkey2MacroKeys(frame, codes);
    EXPECT_EQ(codes, (std::vector<uint8_t>{200, 22, 24, 1}));

    gamepad_def_frame_v35_t sticks;
    StoreU32(sticks.keyWord, 0x01000000 | 0x00F00024); // a stick bit and bits of no key
    codes.clear();
    Adaptor::HWkey2MacroKeys(sticks, codes);
    EXPECT_TRUE(codes.empty());

    gamepad_def_frame_v35_t all;
    StoreU32(all.keyWord, 0xFFFFFFFF);
    all.rightStick[0] = -91;
    all.rightStick[1] = 90;
    all.leftStick[0] = 1; // not one of the eight positions
    codes.clear();
    Adaptor::HWkey2MacroKeys(all, codes);
    EXPECT_EQ(codes,
              (std::vector<uint8_t>{22, 23, 24, 25, 19, 20, 18, 21, 26, 27, 30, 28, 29, 31, 16, 17, 15}));
}

TEST(KeyTranslationTest, MacroTriggerKeysAreM1ToM4) {
    EXPECT_EQ(Adaptor::Transform2HWkey_triggerKey(0), 0x00800000u);
    EXPECT_EQ(Adaptor::Transform2HWkey_triggerKey(3), 0x04000000u);
    for (int key : {-1, 4, 17})
        EXPECT_EQ(Adaptor::Transform2HWkey_triggerKey(key), 0u) << key;
}

} // namespace
