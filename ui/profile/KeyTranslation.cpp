// Key numberings of the profile, the controller and the keyboard, and the translations between them.
#include <bit>
#include <iterator>
#include <utility>

#include "Log.h"
#include "profile/KeymapHelpers.h"
#include "profile/ProfileAdaptor.h"

namespace {

constexpr int kNoKey = -1;   // the application key index "no key"
constexpr int kNotAKey = -2; // what a mask of no single known key translates to
constexpr int kNoKeyBit = 2; // the device key bit of "no key"
constexpr uint8_t kNoKeyByte = 0xFF;

// Device key bit of each application key index: M1-M4, A, B, X, Y, Up, Down, Left, Right, LB, LT, RB,
// RT, L3, R3, Share, Menu, View.
constexpr int kAppKeyBits[] = {23, 24, 25, 26, 0, 1, 3, 4, 16, 17, 18, 19, 6, 8, 7, 9, 13, 14, 15, 11, 10};
constexpr int kAppKeyCount = int(std::size(kAppKeyBits));

// Runs of virtual-key codes with consecutive HID usages.
struct stUsageRun {
    int nFirstVirtualKey;
    uint8_t byFirstUsage;
    int nCount;
};
constexpr stUsageRun kUsageRuns[] = {
    {'A', 0x04, 26},         {'1', 0x1E, 9},           {'0', 0x27, 1},       {VK_RETURN, 0x28, 1},
    {VK_ESCAPE, 0x29, 1},    {VK_BACK, 0x2A, 1},       {VK_TAB, 0x2B, 1},    {VK_SPACE, 0x2C, 1},
    {VK_OEM_MINUS, 0x2D, 1}, {VK_OEM_PLUS, 0x2E, 1},   {VK_OEM_4, 0x2F, 1},  {VK_OEM_6, 0x30, 1},
    {VK_OEM_5, 0x31, 1},     {VK_OEM_1, 0x33, 1},      {VK_OEM_7, 0x34, 1},  {VK_OEM_3, 0x35, 1},
    {VK_OEM_COMMA, 0x36, 1}, {VK_OEM_PERIOD, 0x37, 1}, {VK_OEM_2, 0x38, 1},  {VK_CAPITAL, 0x39, 1},
    {VK_F1, 0x3A, 12},       {VK_SNAPSHOT, 0x46, 1},   {VK_INSERT, 0x49, 1}, {VK_HOME, 0x4A, 1},
    {VK_PRIOR, 0x4B, 1},     {VK_DELETE, 0x4C, 1},     {VK_END, 0x4D, 1},    {VK_NEXT, 0x4E, 1},
    {VK_RIGHT, 0x4F, 1},     {VK_LEFT, 0x50, 1},       {VK_DOWN, 0x51, 1},   {VK_UP, 0x52, 1},
    {VK_NUMPAD1, 0x59, 9},   {VK_NUMPAD0, 0x62, 1},
};

// HID boot-keyboard modifier bits.
struct stModifier {
    int nVirtualKey;
    uint8_t byBit;
};
constexpr stModifier kModifiers[] = {
    {VK_LCONTROL, 0x01}, {VK_LSHIFT, 0x02}, {VK_LMENU, 0x04}, {VK_LWIN, 0x08},
    {VK_RCONTROL, 0x10}, {VK_RSHIFT, 0x20}, {VK_RMENU, 0x40}, {VK_RWIN, 0x80},
};

// Macro key codes: the key word bits, and for codes 0 to 15 the stick position (x, y).
struct stMacroKey {
    uint32_t dwKeyWord;
    int8_t x;
    int8_t y;
};
constexpr stMacroKey kMacroKeys[] = {
    // left stick: up, up-right, right, down-right, down, down-left, left, up-left
    {0x01000000, 0, 127},
    {0x09000000, 90, 90},
    {0x08000000, 127, 0},
    {0x0A000000, 90, -91},
    {0x02000000, 0, -128},
    {0x06000000, -91, -91},
    {0x04000000, -128, 0},
    {0x05000000, -91, 90},
    // right stick, the same directions
    {0x10000000, 0, 127},
    {0x90000000, 90, 90},
    {0x80000000, 127, 0},
    {0xA0000000, 90, -91},
    {0x20000000, 0, -128},
    {0x60000000, -91, -91},
    {0x40000000, -128, 0},
    {0x50000000, -91, 90},
    // Menu, View, pad Left, Up, Down, Right, A, B, X, Y, LB, LT, RB, RT, L3, R3
    {0x00000800, 0, 0},
    {0x00000400, 0, 0},
    {0x00040000, 0, 0},
    {0x00010000, 0, 0},
    {0x00020000, 0, 0},
    {0x00080000, 0, 0},
    {0x00000001, 0, 0},
    {0x00000002, 0, 0},
    {0x00000008, 0, 0},
    {0x00000010, 0, 0},
    {0x00000040, 0, 0},
    {0x00000100, 0, 0},
    {0x00000080, 0, 0},
    {0x00000200, 0, 0},
    {0x00002000, 0, 0},
    {0x00004000, 0, 0},
};
constexpr int kMacroKeyCount = int(std::size(kMacroKeys));
constexpr int kFirstRightStickCode = 8;
constexpr int kFirstButtonCode = 16;

// The order in which a frame's button bits become codes: (bit, code).
constexpr std::pair<int, uint8_t> kFrameButtonOrder[] = {
    {0, 22}, {1, 23}, {3, 24},  {4, 25}, {16, 19}, {17, 20}, {18, 18}, {19, 21},
    {6, 26}, {8, 27}, {13, 30}, {7, 28}, {9, 29},  {14, 31}, {11, 16}, {10, 17},
};

// The order of SplitHWkeyBits.
constexpr int kSplitOrder[] = {0,  1,  2,  3,  4,  5,  6,  8,  13, 7,  9,  14, 10, 11, 12, 15,
                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// The macro code whose position this is, searching codes [first, first + 8); -1 when none.
int StickCode(const int8_t (&position)[2], int nFirst) {
    for (int code = nFirst; code < nFirst + 8; ++code)
        if (kMacroKeys[code].x == position[0] && kMacroKeys[code].y == position[1]) return code;
    return -1;
}

} // namespace

uint32_t CProfileAdaptor::Transform2HWkey(int nAppKey) {
    if (nAppKey == kNoKey) return 1u << kNoKeyBit;
    if (nAppKey < 0 || nAppKey >= kAppKeyCount) return 0;
    return 1u << kAppKeyBits[nAppKey];
}

int CProfileAdaptor::Transform2AppKey(uint32_t dwMask) {
    if (dwMask == (1u << kNoKeyBit)) return kNoKey;
    for (int i = 0; i < kAppKeyCount; ++i)
        if (dwMask == (1u << kAppKeyBits[i])) return i;
    return kNotAKey;
}

int CProfileAdaptor::GetHWkeyShiftBit(uint32_t dwMask) {
    return dwMask ? std::countr_zero(dwMask) : -1;
}

void CProfileAdaptor::SplitHWkeyBits(uint32_t dwMask, std::vector<uint32_t>& vecBits) {
    for (int bit : kSplitOrder)
        if (dwMask & (1u << bit)) vecBits.push_back(1u << bit);
}

int CProfileAdaptor::GetKeymapType(const stKeyMap& keymap) {
    CScopeLog trace("CProfileAdaptor::GetKeymapType");
    if (keymap.nMapType == 1) return 2;
    if (keymap.nMapType != 0) return 0;
    if (keymap.vecKeys.empty()) return 1;
    // Only the key alone keeps its own function: a key bound to itself plus others (A to A+X) needs
    // the controller-key record, or the other keys would be lost on the controller.
    return keymap.vecKeys.size() == 1 && keymap.vecKeys.front() == keymap.nKey ? 0 : 1;
}

void CProfileAdaptor::ImplantKeymap(gamepad_keymap_t& record, const std::vector<int>& vecKeys) {
    CScopeLog trace("CProfileAdaptor::ImplantKeymap");
    auto keyboardCode = [&](size_t i) -> uint8_t {
        return i < vecKeys.size() ? Transform2HWKeyboard(vecKeys[i]) : 0;
    };
    switch (record.type) {
    case 0:
        for (uint8_t& key : record.keys)
            key = 0;
        break;
    case 1:
        for (size_t j = 0; j < 3; ++j) {
            int bit = j < vecKeys.size() ? GetHWkeyShiftBit(Transform2HWkey(vecKeys[j])) : -1;
            record.keys[j] = bit < 0 ? kNoKeyByte : uint8_t(bit);
        }
        break;
    case 2:
        if (!vecKeys.empty() && IsModifierKey(vecKeys[0])) {
            record.keys[0] = keyboardCode(0);
            record.keys[1] = keyboardCode(1);
            record.keys[2] = keyboardCode(2);
        } else {
            record.keys[0] = 0;
            record.keys[1] = keyboardCode(0);
            record.keys[2] = keyboardCode(1);
        }
        break;
    default:
        break;
    }
}

void CProfileAdaptor::ExtractKeymap(const gamepad_keymap_t& record, stKeyMap& keymap) {
    keymap.vecKeys.clear();
    switch (record.type) {
    case 0:
        keymap.vecKeys.push_back(keymap.nKey);
        break;
    case 1:
        for (uint8_t key : record.keys) {
            if (key == kNoKeyByte) continue;
            int nAppKey = Transform2AppKey(1u << (key % 32));
            if (nAppKey != kNotAKey) keymap.vecKeys.push_back(nAppKey);
        }
        break;
    case 2:
        if (record.keys[0] != 0) {
            int vk = Transform2AppKeyboardControl(record.keys[0]);
            if (vk != 0) keymap.vecKeys.push_back(vk);
        }
        for (int j = 1; j < 3; ++j) {
            if (record.keys[j] == 0) continue;
            int vk = Transform2AppKeyboardNormal(record.keys[j]);
            if (vk != 0) keymap.vecKeys.push_back(vk);
        }
        break;
    default:
        break;
    }
}

uint8_t CProfileAdaptor::Transform2HWKeyboard(int nVirtualKey, int) {
    CScopeLog trace("CProfileAdaptor::Transform2HWKeyboard");
    for (const stModifier& modifier : kModifiers)
        if (modifier.nVirtualKey == nVirtualKey) return modifier.byBit;
    for (const stUsageRun& run : kUsageRuns)
        if (nVirtualKey >= run.nFirstVirtualKey && nVirtualKey < run.nFirstVirtualKey + run.nCount)
            return uint8_t(run.byFirstUsage + (nVirtualKey - run.nFirstVirtualKey));
    return 0;
}

int CProfileAdaptor::Transform2AppKeyboardNormal(uint8_t byUsage) {
    CScopeLog trace("CProfileAdaptor::Transform2AppKeyboardNormal");
    for (const stUsageRun& run : kUsageRuns)
        if (byUsage >= run.byFirstUsage && byUsage < run.byFirstUsage + run.nCount)
            return run.nFirstVirtualKey + (byUsage - run.byFirstUsage);
    return 0;
}

int CProfileAdaptor::Transform2AppKeyboardControl(uint8_t byModifiers) {
    CScopeLog trace("CProfileAdaptor::Transform2AppKeyboardControl");
    for (const stModifier& modifier : kModifiers)
        if (modifier.byBit == byModifiers) return modifier.nVirtualKey;
    return 0;
}

bool CProfileAdaptor::CountKeyboardKeys(int& nModifierCount, int& nOtherCount,
                                        const std::vector<int>& vecKeys) {
    nModifierCount = 0;
    nOtherCount = 0;
    for (int key : vecKeys)
        ++(IsModifierKey(key) ? nModifierCount : nOtherCount);
    return true;
}

int CProfileAdaptor::GetJoystickCurveType(int8_t ax, int8_t ay, int8_t bx, int8_t by) {
    CScopeLog trace("CProfileAdaptor::GetJoystickCurveType");
    if (ax != 30 || ay != 30) return 0;
    if (bx == 70 && by >= 30 && by <= 50) return 1;
    if (bx == 70 && by >= 80 && by <= 100) return 2;
    if (bx == 30 && by >= 40 && by <= 60) return 3;
    return 0;
}

uint32_t CProfileAdaptor::Transform2HWkey_triggerKey(int nTriggerKey) {
    CScopeLog trace("CProfileAdaptor::Transform2HWkey_triggerKey");
    if (nTriggerKey < 0 || nTriggerKey > 3) return 0;
    return Transform2HWkey(nTriggerKey); // M1 to M4 are application key indices 0 to 3
}

uint32_t CProfileAdaptor::Transform2HWkey_macroKey(int nMacroKey) {
    CScopeLog trace("CProfileAdaptor::Transform2HWkey_macroKey");
    if (nMacroKey < 0 || nMacroKey >= kMacroKeyCount) return 0;
    return kMacroKeys[nMacroKey].dwKeyWord;
}

void CProfileAdaptor::Transform2JoystickAnalog_macroKey(gamepad_def_frame_v35_t& frame, int nMacroKey) {
    CScopeLog trace("CProfileAdaptor::Transform2JoystickAnalog_macroKey");
    if (nMacroKey < 0 || nMacroKey >= kFirstButtonCode) return;
    int8_t(&position)[2] = nMacroKey < kFirstRightStickCode ? frame.leftStick : frame.rightStick;
    position[0] = kMacroKeys[nMacroKey].x;
    position[1] = kMacroKeys[nMacroKey].y;
}

bool CProfileAdaptor::HWkey2MacroKeys(gamepad_def_frame_v35_t frame, std::vector<uint8_t>& vecMacroKeys) {
    // Stick directions travel as positions; stick bits in the key word are not decoded.
    uint32_t dwKeyWord = LoadU32(frame.keyWord) & 0x00FFFFFFu;
    for (auto [bit, code] : kFrameButtonOrder)
        if (dwKeyWord & (1u << bit)) vecMacroKeys.push_back(code);
    int nLeft = StickCode(frame.leftStick, 0);
    if (nLeft >= 0) vecMacroKeys.push_back(uint8_t(nLeft));
    int nRight = StickCode(frame.rightStick, kFirstRightStickCode);
    if (nRight >= 0) vecMacroKeys.push_back(uint8_t(nRight));
    return true;
}
