// The US keyboard's set-1 scan codes and MapVirtualKeyW.
#include "window_internal.h"

namespace {

struct ScanKey {
    BYTE scan;
    bool extended; // carries the E0 prefix
    BYTE vk;       // side-specific for the modifiers
};

// Scan code to key. Navigation keys come first so that a key's own code wins over the numeric-pad
// position that shares its scan code; the keypad's Enter comes after the main Enter for the same reason.
constexpr ScanKey kScanKeys[] = {
    {0x47, true, VK_HOME},      {0x48, true, VK_UP},         {0x49, true, VK_PRIOR},
    {0x4B, true, VK_LEFT},      {0x4D, true, VK_RIGHT},      {0x4F, true, VK_END},
    {0x50, true, VK_DOWN},      {0x51, true, VK_NEXT},       {0x52, true, VK_INSERT},
    {0x53, true, VK_DELETE},    {0x1D, true, VK_RCONTROL},   {0x38, true, VK_RMENU},
    {0x35, true, VK_DIVIDE},    {0x37, true, VK_SNAPSHOT},   {0x5B, true, VK_LWIN},
    {0x5C, true, VK_RWIN},      {0x5D, true, VK_APPS},       {0x01, false, VK_ESCAPE},
    {0x02, false, '1'},         {0x03, false, '2'},          {0x04, false, '3'},
    {0x05, false, '4'},         {0x06, false, '5'},          {0x07, false, '6'},
    {0x08, false, '7'},         {0x09, false, '8'},          {0x0A, false, '9'},
    {0x0B, false, '0'},         {0x0C, false, VK_OEM_MINUS}, {0x0D, false, VK_OEM_PLUS},
    {0x0E, false, VK_BACK},     {0x0F, false, VK_TAB},       {0x10, false, 'Q'},
    {0x11, false, 'W'},         {0x12, false, 'E'},          {0x13, false, 'R'},
    {0x14, false, 'T'},         {0x15, false, 'Y'},          {0x16, false, 'U'},
    {0x17, false, 'I'},         {0x18, false, 'O'},          {0x19, false, 'P'},
    {0x1A, false, VK_OEM_4},    {0x1B, false, VK_OEM_6},     {0x1C, false, VK_RETURN},
    {0x1D, false, VK_LCONTROL}, {0x1E, false, 'A'},          {0x1F, false, 'S'},
    {0x20, false, 'D'},         {0x21, false, 'F'},          {0x22, false, 'G'},
    {0x23, false, 'H'},         {0x24, false, 'J'},          {0x25, false, 'K'},
    {0x26, false, 'L'},         {0x27, false, VK_OEM_1},     {0x28, false, VK_OEM_7},
    {0x29, false, VK_OEM_3},    {0x2A, false, VK_LSHIFT},    {0x2B, false, VK_OEM_5},
    {0x2C, false, 'Z'},         {0x2D, false, 'X'},          {0x2E, false, 'C'},
    {0x2F, false, 'V'},         {0x30, false, 'B'},          {0x31, false, 'N'},
    {0x32, false, 'M'},         {0x33, false, VK_OEM_COMMA}, {0x34, false, VK_OEM_PERIOD},
    {0x35, false, VK_OEM_2},    {0x36, false, VK_RSHIFT},    {0x37, false, VK_MULTIPLY},
    {0x38, false, VK_LMENU},    {0x39, false, VK_SPACE},     {0x3A, false, VK_CAPITAL},
    {0x3B, false, VK_F1},       {0x3C, false, VK_F2},        {0x3D, false, VK_F3},
    {0x3E, false, VK_F4},       {0x3F, false, VK_F5},        {0x40, false, VK_F6},
    {0x41, false, VK_F7},       {0x42, false, VK_F8},        {0x43, false, VK_F9},
    {0x44, false, VK_F10},      {0x45, false, VK_NUMLOCK},   {0x46, false, VK_SCROLL},
    {0x47, false, VK_HOME},     {0x48, false, VK_UP},        {0x49, false, VK_PRIOR},
    {0x4A, false, VK_SUBTRACT}, {0x4B, false, VK_LEFT},      {0x4C, false, VK_CLEAR},
    {0x4D, false, VK_RIGHT},    {0x4E, false, VK_ADD},       {0x4F, false, VK_END},
    {0x50, false, VK_DOWN},     {0x51, false, VK_NEXT},      {0x52, false, VK_INSERT},
    {0x53, false, VK_DELETE},   {0x56, false, VK_OEM_102},   {0x57, false, VK_F11},
    {0x58, false, VK_F12},      {0x1C, true, VK_RETURN},
};

// Keys that have no scan code of their own but share a position: the numeric pad with Num Lock on,
// and the generic modifier codes (the left key's code).
constexpr ScanKey kSharedKeys[] = {
    {0x52, false, VK_NUMPAD0}, {0x4F, false, VK_NUMPAD1}, {0x50, false, VK_NUMPAD2},
    {0x51, false, VK_NUMPAD3}, {0x4B, false, VK_NUMPAD4}, {0x4C, false, VK_NUMPAD5},
    {0x4D, false, VK_NUMPAD6}, {0x47, false, VK_NUMPAD7}, {0x48, false, VK_NUMPAD8},
    {0x49, false, VK_NUMPAD9}, {0x53, false, VK_DECIMAL}, {0x2A, false, VK_SHIFT},
    {0x1D, false, VK_CONTROL}, {0x38, false, VK_MENU},
};

const ScanKey* ByVk(UINT vk) {
    for (auto& k : kScanKeys)
        if (k.vk == vk) return &k;
    for (auto& k : kSharedKeys)
        if (k.vk == vk) return &k;
    return nullptr;
}

const ScanKey* ByScan(UINT code) {
    bool extended = (code & 0xFF00) == 0xE000 || (code & 0xFF00) == 0xE100;
    BYTE scan = static_cast<BYTE>(code & 0xFF);
    if ((code & 0xFF00) && !extended) return nullptr;
    for (auto& k : kScanKeys)
        if (k.scan == scan && k.extended == extended) return &k;
    return nullptr;
}

BYTE Generic(BYTE vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// The character a key gives without Shift, letters in upper case.
UINT PlainChar(UINT vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_TAB:
        return '\t';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return 0x08;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    case VK_OEM_1:
        return ';';
    case VK_OEM_PLUS:
        return '=';
    case VK_OEM_COMMA:
        return ',';
    case VK_OEM_MINUS:
        return '-';
    case VK_OEM_PERIOD:
        return '.';
    case VK_OEM_2:
        return '/';
    case VK_OEM_3:
        return '`';
    case VK_OEM_4:
        return '[';
    case VK_OEM_5:
        return '\\';
    case VK_OEM_6:
        return ']';
    case VK_OEM_7:
        return '\'';
    case VK_OEM_102:
        return '\\';
    default:
        return 0;
    }
}

} // namespace

namespace platform::win32::detail {

WORD ScanCodeOf(BYTE vk) {
    const ScanKey* k = ByVk(vk);
    return k ? k->scan : 0;
}

wchar_t CharacterOf(BYTE vk, bool shift) {
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    UINT plain = PlainChar(vk);
    if (!plain) return 0;
    if (vk >= 'A' && vk <= 'Z') return static_cast<wchar_t>(shift ? plain : plain - 'A' + 'a');
    if (!shift || vk >= VK_NUMPAD0) return static_cast<wchar_t>(plain);
    if (vk >= '0' && vk <= '9') return static_cast<wchar_t>(kShiftedDigits[vk - '0']);
    switch (vk) {
    case VK_OEM_1:
        return ':';
    case VK_OEM_PLUS:
        return '+';
    case VK_OEM_COMMA:
        return '<';
    case VK_OEM_MINUS:
        return '_';
    case VK_OEM_PERIOD:
        return '>';
    case VK_OEM_2:
        return '?';
    case VK_OEM_3:
        return '~';
    case VK_OEM_4:
        return '{';
    case VK_OEM_5:
        return '|';
    case VK_OEM_6:
        return '}';
    case VK_OEM_7:
        return '"';
    case VK_OEM_102:
        return '|';
    default:
        return static_cast<wchar_t>(plain);
    }
}

} // namespace platform::win32::detail

UINT MapVirtualKeyW(UINT code, UINT mapType) {
    switch (mapType) {
    case MAPVK_VK_TO_VSC: {
        const ScanKey* k = ByVk(code);
        return k ? k->scan : 0;
    }
    case MAPVK_VK_TO_VSC_EX: {
        const ScanKey* k = ByVk(code);
        return k ? (k->extended ? 0xE000u : 0u) | k->scan : 0;
    }
    case MAPVK_VSC_TO_VK: {
        const ScanKey* k = ByScan(code);
        return k ? Generic(k->vk) : 0;
    }
    case MAPVK_VSC_TO_VK_EX: {
        const ScanKey* k = ByScan(code);
        return k ? k->vk : 0;
    }
    case MAPVK_VK_TO_CHAR:
        return PlainChar(code);
    default:
        return 0;
    }
}
