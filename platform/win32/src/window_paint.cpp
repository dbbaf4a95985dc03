// Update rectangles: an invalid, visible window gets WM_PAINT once nothing but timers is left to retrieve.
#include "window_internal.h"

using namespace platform::win32::detail;

namespace {

RECT ClientOf(const Window& w) {
    return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
}

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

void InvalidateLocked(Window& w, const RECT* rect) {
    RECT client = ClientOf(w);
    RECT r = rect ? RECT{std::max(rect->left, client.left), std::max(rect->top, client.top),
                         std::min(rect->right, client.right), std::min(rect->bottom, client.bottom)}
                  : client;
    if (Empty(r)) return;
    if (w.hasUpdate) {
        w.update = RECT{std::min(w.update.left, r.left), std::min(w.update.top, r.top),
                        std::max(w.update.right, r.right), std::max(w.update.bottom, r.bottom)};
    } else {
        w.update = r;
        w.hasUpdate = true;
    }
    WakeLocked(*w.queue, QS_PAINT);
}

} // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    std::lock_guard g(WaitMutex());
    if (!hwnd) { // every window of the process
        for (auto& w : WindowsLocked())
            if (!w->messageOnly) InvalidateLocked(*w, nullptr);
        return TRUE;
    }
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    InvalidateLocked(*w, rect);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The update area is kept as one rectangle: it is cleared only when the validated part covers it.
    if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top &&
                  rect->right >= w->update.right && rect->bottom >= w->update.bottom))
        w->hasUpdate = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect) *rect = w->hasUpdate ? w->update : RECT{};
    return w->hasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    bool paint;
    {
        std::lock_guard g(WaitMutex());
        auto w = WindowLocked(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        paint = w->hasUpdate && IsVisibleLocked(*w);
    }
    if (paint) SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}
