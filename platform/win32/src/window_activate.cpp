// Foreground window, per-thread focus and the pointer position. Without a display the foreground
// window is the one last shown or activated; a host reports the desktop's focus instead.
#include "window_internal.h"

namespace platform::win32::detail {

void ActivateWindow(HWND hwnd, bool raise) {
    HWND old;
    std::shared_ptr<ThreadQueue> queue;
    {
        std::lock_guard g(WaitMutex());
        auto w = WindowLocked(hwnd);
        if (!w || w->state != Window::State::Alive) return;
        w = RootLocked(w);
        if (w->messageOnly) return;
        hwnd = w->handle;
        queue = w->queue;
        old = DesktopLocked().foreground;
        DesktopLocked().foreground = hwnd;
        queue->active = hwnd;
        if (old == hwnd) old = nullptr;
        if (old) {
            auto previous = WindowLocked(old);
            if (previous && previous->queue != queue && previous->queue->active == old)
                previous->queue->active = nullptr;
        }
    }
    if (old) NotifyWindow(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    NotifyWindow(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    if (raise) HostCall(queue, [hwnd](WindowHost& host) { host.WindowRaised(hwnd); });
}

void LoseForeground(HWND hwnd, bool toOwner) {
    HWND next = nullptr;
    {
        std::lock_guard g(WaitMutex());
        if (DesktopLocked().foreground != hwnd) return;
        auto w = WindowLocked(hwnd);
        auto owner = w && toOwner ? WindowLocked(w->owner) : nullptr;
        if (owner && owner->state == Window::State::Alive && IsVisibleLocked(*owner) &&
            !(owner->style & WS_MINIMIZE))
            next = owner->handle;
        else
            DesktopLocked().foreground = nullptr;
    }
    if (next)
        ActivateWindow(next, true);
    else
        NotifyWindow(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

HWND GetForegroundWindow() {
    std::lock_guard g(WaitMutex());
    return DesktopLocked().foreground;
}

BOOL SetForegroundWindow(HWND hwnd) {
    {
        std::lock_guard g(WaitMutex());
        auto w = WindowLocked(hwnd);
        if (!w || w->state != Window::State::Alive || RootLocked(w)->messageOnly) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    ActivateWindow(hwnd, true);
    return TRUE;
}

void platform::win32::SetNativeForeground(HWND hwnd) {
    if (hwnd) {
        ActivateWindow(hwnd, false);
        return;
    }
    HWND old;
    {
        std::lock_guard g(WaitMutex());
        old = DesktopLocked().foreground;
        DesktopLocked().foreground = nullptr;
    }
    if (old) NotifyWindow(old, WM_ACTIVATE, WA_INACTIVE, 0);
}

HWND SetFocus(HWND hwnd) {
    auto self = CurrentQueue();
    HWND old;
    {
        std::lock_guard g(WaitMutex());
        if (hwnd) {
            auto w = WindowLocked(hwnd);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (w->queue != self) {
                SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
                return nullptr;
            }
            if (!AcceptsInputLocked(*w)) return nullptr; // a disabled window cannot take the focus
        }
        old = self->focus;
        if (old && !WindowLocked(old)) old = nullptr;
        if (old == hwnd) return old;
        self->focus = hwnd;
    }
    if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    auto self = CurrentQueue();
    std::lock_guard g(WaitMutex());
    return self->focus && WindowLocked(self->focus) ? self->focus : nullptr;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard g(WaitMutex());
    *point = DesktopLocked().cursor;
    return TRUE;
}

void platform::win32::UpdateCursorPos(int x, int y) {
    std::lock_guard g(WaitMutex());
    DesktopLocked().cursor = POINT{x, y};
}
