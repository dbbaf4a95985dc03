// Hot keys: a process-wide table of key combinations, checked after the hooks.
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

struct HotKey {
    HWND hwnd = nullptr; // null: a thread message to `queue`
    int id = 0;
    UINT modifiers = 0;
    UINT vk = 0;
    std::shared_ptr<ThreadQueue> queue;
};

std::vector<HotKey>& HotKeysLocked() {
    static auto* keys = new std::vector<HotKey>;
    return *keys;
}

} // namespace

bool MatchHotKeyLocked(BYTE genericVk, BYTE specificVk, UINT modifiers, bool repeat) {
    for (auto& key : HotKeysLocked()) {
        if ((key.vk != genericVk && key.vk != specificVk) || (key.modifiers & kModifierMask) != modifiers)
            continue;
        // The combination belongs to the hot key; an auto-repeat of a MOD_NOREPEAT one posts nothing.
        if (repeat && (key.modifiers & MOD_NOREPEAT)) return true;
        WPARAM id = static_cast<WPARAM>(static_cast<intptr_t>(key.id));
        LPARAM lParam = MAKELPARAM(modifiers, key.vk);
        if (key.hwnd) {
            auto w = WindowLocked(key.hwnd);
            if (w) PostToWindowLocked(*w, WM_HOTKEY, id, lParam, QS_POSTMESSAGE | QS_HOTKEY);
        } else {
            PostToQueueLocked(*key.queue, nullptr, WM_HOTKEY, id, lParam, QS_POSTMESSAGE | QS_HOTKEY);
        }
        return true;
    }
    return false;
}

void RemoveWindowHotKeysLocked(HWND hwnd) {
    std::erase_if(HotKeysLocked(), [hwnd](const HotKey& k) { return k.hwnd == hwnd; });
}

void RemoveThreadHotKeysLocked(const ThreadQueue& queue) {
    std::erase_if(HotKeysLocked(), [&](const HotKey& k) { return !k.hwnd && k.queue.get() == &queue; });
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    if ((modifiers & ~(kModifierMask | MOD_NOREPEAT)) || vk == 0 || vk > 0xFE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto self = CurrentQueue();
    std::lock_guard g(WaitMutex());
    if (hwnd) {
        auto w = WindowLocked(hwnd);
        if (!w || w->state != Window::State::Alive) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->queue != self) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return FALSE;
        }
    }
    for (auto& key : HotKeysLocked()) {
        if (key.vk == vk && (key.modifiers & kModifierMask) == (modifiers & kModifierMask)) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    HotKeysLocked().push_back(HotKey{hwnd, id, modifiers, vk, self});
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
    auto self = CurrentQueue();
    std::lock_guard g(WaitMutex());
    size_t removed = std::erase_if(HotKeysLocked(), [&](const HotKey& k) {
        return k.hwnd == hwnd && k.id == id && (hwnd || k.queue == self);
    });
    if (!removed) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    return TRUE;
}
