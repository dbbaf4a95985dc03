#include "key_recorder.h"

#include <chrono>

namespace gamepadtest {
namespace {

constexpr BYTE kSentinel = VK_F24;
std::vector<std::string>* g_keys = nullptr;
bool g_sentinel = false;

std::string Name(DWORD vk) {
    switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
        return "SHIFT";
    case VK_CONTROL:
    case VK_LCONTROL:
        return "CTRL";
    case VK_MENU:
    case VK_LMENU:
        return "ALT";
    case VK_TAB:
        return "TAB";
    case VK_RETURN:
        return "ENTER";
    case VK_ESCAPE:
        return "ESC";
    default:
        return std::string(1, static_cast<char>(vk));
    }
}

LRESULT Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_keys) {
        const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool up = (k->flags & LLKHF_UP) != 0;
        if (k->vkCode == kSentinel)
            g_sentinel = true;
        else
            g_keys->push_back((up ? "-" : "+") + Name(k->vkCode));
        return 1; // swallowed: the keys reach no window of the test
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

KeyRecorder::KeyRecorder() {
    static std::vector<std::string> keys;
    keys.clear();
    g_keys = &keys;
    hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, Hook, nullptr, 0);
}

KeyRecorder::~KeyRecorder() {
    UnhookWindowsHookEx(hook_);
    g_keys = nullptr;
}

std::vector<std::string> KeyRecorder::Take() {
    g_sentinel = false;
    keybd_event(kSentinel, 0, KEYEVENTF_KEYUP, 0);
    // Generous: the machine is shared, and the sentinel always comes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MSG msg;
    while (!g_sentinel && std::chrono::steady_clock::now() < end) {
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        while (!g_sentinel && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    std::vector<std::string> out;
    out.swap(*g_keys);
    return out;
}

std::vector<std::string> Tab() {
    return {"+TAB", "-TAB"};
}
std::vector<std::string> ShiftTab() {
    return {"+SHIFT", "+TAB", "-TAB", "-SHIFT"};
}

void DrainMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace gamepadtest
