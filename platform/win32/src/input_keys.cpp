// The path of every key event: hooks, hot keys, key state, then the input queue of the foreground
// window's thread. keybd_event hands its events to one input thread, so they are delivered in order and
// only after the caller has returned; a display host runs its keys through the same path at once.
#include <thread>

#include "time_internal.h"
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

struct Key {
    BYTE generic;  // VK_SHIFT, VK_CONTROL, VK_MENU for the modifiers
    BYTE specific; // VK_LSHIFT … for the modifiers
    WORD scan;
    bool extended;
    bool up;
    bool injected;
    ULONG_PTR extra;
};

BYTE GenericOf(BYTE vk) {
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

Key Normalize(const platform::win32::KeyEvent& e) {
    Key k{};
    k.scan = e.scan ? e.scan : ScanCodeOf(e.vk);
    k.extended = e.extended;
    switch (e.vk) {
    case VK_SHIFT:
        k.specific = (k.scan & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
        break;
    case VK_CONTROL:
        k.specific = k.extended ? VK_RCONTROL : VK_LCONTROL;
        break;
    case VK_MENU:
        k.specific = k.extended ? VK_RMENU : VK_LMENU;
        break;
    default:
        k.specific = e.vk;
        break;
    }
    // Keys that exist only with the extended prefix.
    switch (k.specific) {
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
        k.extended = true;
        break;
    default:
        break;
    }
    k.generic = GenericOf(k.specific);
    k.up = e.up;
    k.injected = e.injected;
    k.extra = e.extraInfo;
    return k;
}

bool Down(const BYTE* keys, BYTE vk) {
    return (keys[vk] & 0x80) != 0;
}

void Apply(BYTE* keys, BYTE specific, BYTE generic, bool up) {
    bool wasDown = Down(keys, specific);
    if (up) {
        keys[specific] &= ~0x80;
    } else {
        if (!wasDown && (specific == VK_CAPITAL || specific == VK_NUMLOCK || specific == VK_SCROLL))
            keys[specific] ^= 0x01;
        keys[specific] |= 0x80;
    }
    if (generic != specific) {
        BYTE left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        bool either = Down(keys, left) || Down(keys, static_cast<BYTE>(left + 1));
        keys[generic] = static_cast<BYTE>((keys[generic] & 0x01) | (either ? 0x80 : 0));
    }
}

UINT ModifiersLocked(const BYTE* keys) {
    UINT mods = 0;
    if (Down(keys, VK_MENU)) mods |= MOD_ALT;
    if (Down(keys, VK_CONTROL)) mods |= MOD_CONTROL;
    if (Down(keys, VK_SHIFT)) mods |= MOD_SHIFT;
    if (Down(keys, VK_LWIN) || Down(keys, VK_RWIN)) mods |= MOD_WIN;
    return mods;
}

void ProcessKeyEvent(const platform::win32::KeyEvent& event) {
    const Key k = Normalize(event);
    bool altHeld;
    DWORD time;
    {
        std::lock_guard g(WaitMutex());
        altHeld = Down(DesktopLocked().asyncKeys, VK_MENU) || (!k.up && k.generic == VK_MENU);
        time = static_cast<DWORD>(TickMilliseconds());
    }
    const bool system = altHeld || k.generic == VK_F10;
    const UINT msg = k.up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    KBDLLHOOKSTRUCT data{};
    data.vkCode = k.specific;
    data.scanCode = k.scan & 0xFF;
    data.flags = (k.extended ? LLKHF_EXTENDED : 0) | (k.injected ? LLKHF_INJECTED : 0) |
                 (altHeld ? LLKHF_ALTDOWN : 0) | (k.up ? LLKHF_UP : 0);
    data.time = time;
    data.dwExtraInfo = k.extra;
    if (CallKeyboardHooks(msg, data)) return; // a hook swallowed it

    std::lock_guard g(WaitMutex());
    BYTE* keys = DesktopLocked().asyncKeys;
    const bool wasDown = Down(keys, k.specific);
    const bool hotKey = !k.up && MatchHotKeyLocked(k.generic, k.specific, ModifiersLocked(keys), wasDown);
    Apply(keys, k.specific, k.generic, k.up);
    if (hotKey) return;
    if (!k.up && k.generic == VK_SNAPSHOT) return; // Print Screen's key-down reaches the hooks only

    auto foreground = WindowLocked(DesktopLocked().foreground);
    if (!foreground || foreground->state != Window::State::Alive) return; // no window of ours has the focus
    ThreadQueue& queue = *foreground->queue;
    auto target = foreground;
    if (auto focus = WindowLocked(queue.focus);
        focus && focus->state == Window::State::Alive && RootLocked(focus) == foreground)
        target = focus;
    if (!AcceptsInputLocked(*target)) return;
    DWORD bits = 1u | (static_cast<DWORD>(k.scan & 0xFF) << 16) | (k.extended ? 1u << 24 : 0) |
                 (altHeld ? 1u << 29 : 0) | ((k.up || wasDown) ? 1u << 30 : 0) | (k.up ? 1u << 31 : 0);
    InputEntry entry;
    entry.msg = MakeMessageLocked(target->handle, msg, k.generic, static_cast<LPARAM>(bits));
    entry.msg.time = time;
    entry.specificVk = k.specific;
    entry.injected = k.injected;
    queue.input.push_back(entry);
    WakeLocked(queue, QS_KEY);
}

struct Pending {
    std::deque<platform::win32::KeyEvent> events;
    bool threadStarted = false;
    WaitList arrived; // the input thread, sleeping until an event comes
};

Pending& PendingLocked() {
    static auto* pending = new Pending;
    return *pending;
}

void InputThread() {
    auto self = CurrentQueue();
    Lock lock(WaitMutex());
    for (;;) {
        if (!self->sent.empty()) {
            RunSentLocked(lock, *self);
            continue;
        }
        auto& pending = PendingLocked();
        if (pending.events.empty()) {
            SleepLocked(lock, {&self->waiters, &pending.arrived});
            continue;
        }
        auto event = pending.events.front();
        pending.events.pop_front();
        lock.unlock();
        ProcessKeyEvent(event);
        lock.lock();
    }
}

thread_local BYTE t_keys[256];
thread_local InputEntry t_lastKey;
thread_local bool t_hasLastKey = false;

bool IsKeyMessage(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

} // namespace

void NoteRetrievedKey(const InputEntry& entry) {
    const UINT msg = entry.msg.message;
    if (!IsKeyMessage(msg)) return;
    Apply(t_keys, entry.specificVk, static_cast<BYTE>(entry.msg.wParam),
          msg == WM_KEYUP || msg == WM_SYSKEYUP);
    t_lastKey = entry;
    t_hasLastKey = true;
}

bool IsInjectedKeyMessage(const MSG& msg) {
    const MSG& last = t_lastKey.msg;
    return t_hasLastKey && t_lastKey.injected && last.hwnd == msg.hwnd && last.message == msg.message &&
           last.wParam == msg.wParam && last.lParam == msg.lParam && last.time == msg.time;
}

BYTE ThreadKeyState(BYTE vk) {
    return t_keys[vk];
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

void platform::win32::InjectKeyEvent(const KeyEvent& event) {
    ProcessKeyEvent(event);
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo) {
    platform::win32::KeyEvent event;
    event.vk = vk;
    event.scan = scan;
    event.extended = (flags & KEYEVENTF_EXTENDEDKEY) != 0;
    event.up = (flags & KEYEVENTF_KEYUP) != 0;
    event.injected = true;
    event.extraInfo = extraInfo;
    std::lock_guard g(WaitMutex());
    auto& pending = PendingLocked();
    pending.events.push_back(event);
    if (!pending.threadStarted) {
        pending.threadStarted = true;
        std::thread(InputThread).detach();
    }
    pending.arrived.NotifyLocked();
}

SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 0xFF) return 0;
    BYTE state = ThreadKeyState(static_cast<BYTE>(vk));
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 0xFF) return 0;
    std::lock_guard g(WaitMutex());
    return static_cast<SHORT>(Down(DesktopLocked().asyncKeys, static_cast<BYTE>(vk)) ? 0x8000 : 0);
}

BOOL platform::win32::InjectInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w || w->state != Window::State::Alive || !w->queue->alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    InputEntry entry;
    entry.msg = MakeMessageLocked(hwnd, msg, wParam, lParam);
    w->queue->input.push_back(entry);
    WakeLocked(*w->queue, msg == WM_MOUSEMOVE                                ? QS_MOUSEMOVE
                          : (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ? QS_MOUSEBUTTON
                                                                          : QS_KEY);
    return TRUE;
}
