#include "keymap/KeyCodes.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <cwctype>

namespace {

// Indexed by application key index.
constexpr const wchar_t* kPadKeyTexts[keymap::kPadKeyCount] = {
    L"M1", L"M2", L"M3",   L"M4",    L"A",     L"B",     L"X",     L"Y",
    L"Up", L"Down", L"Left", L"Right", L"LB",  L"LT",    L"RB",    L"RT",
    L"L3", L"R3", L"Share", L"Menu", L"View", L"Profile", L"Switch", L"Turbo",
};
// The key part of the button names ("key_" + part, "key_" + part + "_sel"), by index.
constexpr const wchar_t* kKeyNameParts[keymap::kPadKeyCount] = {
    L"m1", L"m2", L"m3",    L"m4",   L"a",    L"b",       L"x",      L"y",
    L"up", L"down", L"left", L"right", L"lb", L"lt",      L"rb",     L"rt",
    L"l3", L"r3", L"share", L"menu", L"view", L"profile", L"switch", L"turbo",
};

using NameTable = std::array<std::wstring, keymap::kPadKeyCount>;

NameTable BuildNames(const wchar_t* suffix) {
    NameTable names;
    for (int i = 0; i < keymap::kPadKeyCount; ++i)
        names[i] = std::wstring(L"key_") + kKeyNameParts[i] + suffix;
    return names;
}

int IndexIn(const NameTable& names, const wchar_t* name) {
    if (!name) return keymap::kNoKey;
    for (int i = 0; i < keymap::kPadKeyCount; ++i)
        if (wcscasecmp(names[i].c_str(), name) == 0) return i;
    return keymap::kNoKey;
}

struct stNamedKey {
    int code;
    const wchar_t* text;
};
// Keys whose text is not the character itself; digits, letters, NUM0-9 and F1-F12 are built.
constexpr stNamedKey kNamedKeys[] = {
    {VK_BACK, L"Backspace"}, {VK_TAB, L"TAB"},         {VK_RETURN, L"ENTER"},    {VK_CAPITAL, L"Caps Lock"},
    {VK_ESCAPE, L"ESCAPE"},  {VK_SPACE, L"SPACE"},     {VK_PRIOR, L"PageUp"},    {VK_NEXT, L"PageDown"},
    {VK_END, L"END"},        {VK_HOME, L"Home"},       {VK_LEFT, L"LEFT"},       {VK_UP, L"UP"},
    {VK_RIGHT, L"RIGHT"},    {VK_DOWN, L"DOWN"},       {VK_SNAPSHOT, L"PRINT"},  {VK_INSERT, L"Insert"},
    {VK_DELETE, L"Delete"},  {VK_LWIN, L"L WIN"},      {VK_RWIN, L"R WIN"},      {VK_LSHIFT, L"L SHIFT"},
    {VK_RSHIFT, L"R SHIFT"}, {VK_LCONTROL, L"L CTRL"}, {VK_RCONTROL, L"R CTRL"}, {VK_LMENU, L"L ALT"},
    {VK_RMENU, L"R ALT"},    {VK_OEM_1, L";"},         {VK_OEM_PLUS, L"+"},      {VK_OEM_COMMA, L","},
    {VK_OEM_MINUS, L"-"},    {VK_OEM_PERIOD, L"."},    {VK_OEM_2, L"/"},         {VK_OEM_3, L"~"},
    {VK_OEM_4, L"["},        {VK_OEM_5, L"\\"},        {VK_OEM_6, L"]"},         {VK_OEM_7, L"'"},
};

// The C library's decimal conversion: leading blanks and a sign, then digits; 0 without any.
int DecimalOf(const std::wstring& text) {
    return int(wcstol(text.c_str(), nullptr, 10));
}

bool Holds(const std::vector<int>& keys, int key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const NameTable& ButtonNames() {
    static const NameTable names = BuildNames(L"");
    return names;
}

const NameTable& SelButtonNames() {
    static const NameTable names = BuildNames(L"_sel");
    return names;
}

} // namespace

int GetKeyIndexByName(const wchar_t* name) {
    return IndexIn(ButtonNames(), name);
}

int GetKeyIndexBySelName(const wchar_t* name) {
    return IndexIn(SelButtonNames(), name);
}

std::wstring GetKeyButtonName(int index) {
    return index >= 0 && index < keymap::kPadKeyCount ? ButtonNames()[index] : std::wstring();
}

std::wstring GetKeySelButtonName(int index) {
    return index >= 0 && index < keymap::kPadKeyCount ? SelButtonNames()[index] : std::wstring();
}

std::wstring GetPadKeyName(int index) {
    if (index < 0 || index >= keymap::kPadKeyCount) return std::wstring();
    return kPadKeyTexts[index];
}

std::wstring GetKeyboardKeyName(int virtualKey) {
    const int code = virtualKey & 0xFFFF;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return std::wstring(1, wchar_t(code));
    if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) return L"NUM" + std::to_wstring(code - VK_NUMPAD0);
    if (code >= VK_F1 && code <= VK_F12) return L"F" + std::to_wstring(code - VK_F1 + 1);
    for (const stNamedKey& key : kNamedKeys)
        if (key.code == code) return key.text;
    return std::wstring();
}

std::wstring GetCaptureKeyName(int virtualKey) {
    const int code = virtualKey & 0xFFFF;
    if (code == VK_ESCAPE || code == VK_CAPITAL) return std::wstring();
    return GetKeyboardKeyName(code);
}

std::wstring KeyboardBindingText(const std::vector<int>& keys, std::wstring (*nameOf)(int)) {
    std::wstring text;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) text += L'+';
        text += nameOf(keys[i]);
    }
    return text;
}

void SplitStringByChar(const std::wstring& text, wchar_t separator, std::vector<std::wstring>& parts) {
    std::wstring part;
    for (wchar_t c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
}

bool ParseDefaultMap(const wchar_t* value, int& type, std::vector<int>& keys) {
    if (!value) return false;
    const std::wstring text = value;
    const size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return false;
    type = DecimalOf(text.substr(0, colon));
    std::vector<std::wstring> parts;
    SplitStringByChar(text.substr(colon + 1), L',', parts);
    keys.clear();
    for (const std::wstring& part : parts)
        keys.push_back(DecimalOf(part));
    return true;
}

void stKeymapKeys::Clear() {
    padKeys.clear();
    keyboardKeys.clear();
}

void stKeymapKeys::Add(int type, int key) {
    if (type == keymap::kPadBinding)
        padKeys.push_back(key);
    else if (type == keymap::kKeyboardBinding)
        keyboardKeys.push_back(key);
}

bool stKeymapKeys::CanAdd(int type, int key) const {
    if (type == keymap::kPadBinding) {
        if (!padKeys.empty() && padKeys.front() == keymap::kNoKey) return false;
        return padKeys.size() < 3 && !Holds(padKeys, key);
    }
    if (type != keymap::kKeyboardBinding) return false;
    if (IsModifierKey(key)) {
        if (std::any_of(keyboardKeys.begin(), keyboardKeys.end(), IsModifierKey)) return false;
        return keyboardKeys.empty() || IsModifierKey(keyboardKeys.front());
    }
    if (Holds(keyboardKeys, key)) return false;
    return std::count_if(keyboardKeys.begin(), keyboardKeys.end(), [](int k) { return !IsModifierKey(k); }) <= 1;
}
