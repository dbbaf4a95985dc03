#pragma once
// The key vocabulary every key-binding page speaks: application key indexes of the controller's keys
// (0 M1 … 23 Turbo; -1 no key, -2 a controller key without an index), virtual-key codes of keyboard
// keys, the binding type that says which of the two a key list holds, their display texts, the names
// the layouts give the key buttons and options, and the binding a key-capture button builds.
#include <string>
#include <vector>

#include "profile/KeymapHelpers.h" // IsTurboSupportedKey, IsModifierKey

namespace keymap {

// Binding types: the value of stKeyMap::nMapType.
constexpr int kPadBinding = 0;      // application key indexes
constexpr int kKeyboardBinding = 1; // virtual-key codes
constexpr int kNoKey = -1;
constexpr int kUnindexedPadKey = -2;
// Application key indexes 0 to 23.
constexpr int kPadKeyCount = 24;

} // namespace keymap

// The index of a key-capture button's name ("key_m1" … "key_turbo", any case); -1 for any other name
// or null.
int GetKeyIndexByName(const wchar_t* name);
// The same for the key-picker buttons' names ("key_m1_sel" … "key_turbo_sel").
int GetKeyIndexBySelName(const wchar_t* name);
// The capture button's and the picker button's name of a key index ("key_a", "key_a_sel"); empty for an
// index outside 0 to 23.
std::wstring GetKeyButtonName(int index);
std::wstring GetKeySelButtonName(int index);
// "M1" … "Turbo" for 0 to 23; empty for anything else (-1 among them).
std::wstring GetPadKeyName(int index);
// The text of a keyboard key (low 16 bits of the code); empty for a code without one.
std::wstring GetKeyboardKeyName(int virtualKey);
// As GetKeyboardKeyName, except that Esc (which ends a capture) and Caps Lock have no text.
std::wstring GetCaptureKeyName(int virtualKey);
// The keys' texts joined with "+", by `nameOf` (GetKeyboardKeyName or GetCaptureKeyName).
std::wstring KeyboardBindingText(const std::vector<int>& keys, std::wstring (*nameOf)(int) = GetKeyboardKeyName);
// Splits at every `separator`; empty parts between separators and a leading one stay, a trailing empty
// part is dropped, the empty text gives no part. Appends to `parts`.
void SplitStringByChar(const std::wstring& text, wchar_t separator, std::vector<std::wstring>& parts);
// A layout's preset binding "type:code,code,…" (decimal; a part without digits is 0). False, with
// nothing changed, for a value without ":".
bool ParseDefaultMap(const wchar_t* value, int& type, std::vector<int>& keys);

// The binding a key-capture button keeps: captured controller keys or keyboard keys, never both.
struct stKeymapKeys {
    std::vector<int> padKeys;      // application key indexes, in capture order (may hold -1 and -2)
    std::vector<int> keyboardKeys; // virtual-key codes, in capture order

    void Clear();
    // Appends to the list of the type (0 controller, 1 keyboard), unchecked; other types are ignored.
    void Add(int type, int key);
    // Whether a captured key may join the binding: at most three distinct controller keys and none after
    // -1; a keyboard binding starts with at most one modifier, followed by at most two other keys.
    bool CanAdd(int type, int key) const;
    // 1 while no controller key is held, else 0.
    int Type() const { return padKeys.empty() ? keymap::kKeyboardBinding : keymap::kPadBinding; }
    bool operator==(const stKeymapKeys&) const = default;
};
