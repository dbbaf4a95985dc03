#include "keymap/KeyCapture.h"

#include <algorithm>
#include <cstring>

#include "profile/KeymapHelpers.h"
#include "profile/ProfileAdaptor.h"
#include "win32/input.h"

namespace key_capture {

int KeyboardKey(WPARAM virtualKey) {
    int key = int(virtualKey);
    if (key == VK_SHIFT) key = VK_LSHIFT;
    if (key == VK_CONTROL) key = VK_LCONTROL;
    if (key == VK_MENU) key = VK_LMENU;
    return CProfileAdaptor::Transform2HWKeyboard(key, 0) == 0 ? 0 : key;
}

std::vector<int> PressedButtons(const void* report) {
    std::vector<int> keys;
    if (!report) return keys;
    uint32_t pressed = 0;
    // The key mask follows the report's three header bytes.
    std::memcpy(&pressed, static_cast<const uint8_t*>(report) + 3, sizeof(pressed));
    std::vector<uint32_t> bits;
    CProfileAdaptor::SplitHWkeyBits(pressed, bits);
    for (uint32_t bit : bits) {
        const int key = CProfileAdaptor::Transform2AppKey(bit);
        if (key != -2) keys.push_back(key);
    }
    return keys;
}

bool Take(int& type, std::vector<int>& keys, int key, bool keyboard) {
    // Keyboard keys and controller buttons never share a binding.
    if (type == (keyboard ? 0 : 1) || keys.size() >= 3 || std::find(keys.begin(), keys.end(), key) != keys.end())
        return false;
    const bool modifier = keyboard && IsModifierKey(key);
    if (keyboard) {
        int modifiers = 0, others = 0;
        CProfileAdaptor::CountKeyboardKeys(modifiers, others, keys);
        if ((modifier && modifiers >= 1) || (!modifier && others >= 2)) return false;
    }
    if (modifier) keys.insert(keys.begin(), key);
    else keys.push_back(key);
    type = keyboard ? 1 : 0;
    return true;
}

bool Expired(uint32_t started, uint32_t now) {
    return now - started > kTimeoutMs;
}

} // namespace key_capture
