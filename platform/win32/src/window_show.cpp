// Showing, placing and enabling windows.
#include "win32/misc.h"
#include "window_internal.h"

using namespace platform::win32::detail;

namespace {

RECT ScreenRectLocked(const Window& window) {
    RECT r = window.rect;
    const Window* w = &window;
    while ((w->style & WS_CHILD) && w->parent) {
        auto parent = WindowLocked(w->parent);
        if (!parent) break;
        r.left += parent->rect.left;
        r.right += parent->rect.left;
        r.top += parent->rect.top;
        r.bottom += parent->rect.top;
        w = parent.get();
    }
    return r;
}

LPARAM SizeParam(const RECT& r) {
    return MAKELPARAM(r.right - r.left, r.bottom - r.top);
}

WPARAM SizeKind(DWORD style) {
    if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

std::shared_ptr<Window> LiveWindowLocked(HWND hwnd) {
    auto w = WindowLocked(hwnd);
    if (!w || w->state != Window::State::Alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return w;
}

} // namespace

BOOL ShowWindow(HWND hwnd, int command) {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    bool wasVisible, visible, minimized, activate = false, firstShow, sizeChanged, wasForeground;
    std::shared_ptr<ThreadQueue> queue;
    RECT rect;
    DWORD style;
    {
        std::lock_guard g(WaitMutex());
        auto w = LiveWindowLocked(hwnd);
        if (!w) return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        if (w->messageOnly) return FALSE; // never visible
        const DWORD before = w->style;
        auto unmaximize = [&] {
            if (w->style & WS_MAXIMIZE) {
                w->style &= ~static_cast<DWORD>(WS_MAXIMIZE);
                w->rect = w->restoreRect;
            }
        };
        switch (command) {
        case SW_HIDE:
            w->style &= ~static_cast<DWORD>(WS_VISIBLE);
            break;
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
        case SW_SHOWNOACTIVATE:
            w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
            unmaximize();
            w->style |= WS_VISIBLE;
            activate = command != SW_SHOWNOACTIVATE;
            break;
        case SW_RESTORE:
            if (w->style & WS_MINIMIZE)
                w->style &= ~static_cast<DWORD>(WS_MINIMIZE); // back to what it was before, maximised or not
            else
                unmaximize();
            w->style |= WS_VISIBLE;
            activate = true;
            break;
        case SW_SHOW:
            w->style |= WS_VISIBLE;
            activate = true;
            break;
        case SW_SHOWNA:
            w->style |= WS_VISIBLE;
            break;
        case SW_SHOWMAXIMIZED:
            if (!(w->style & WS_MAXIMIZE)) w->restoreRect = w->rect;
            w->style = (w->style & ~static_cast<DWORD>(WS_MINIMIZE)) | WS_MAXIMIZE | WS_VISIBLE;
            w->rect = screen;
            activate = true;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            w->style |= WS_MINIMIZE | WS_VISIBLE;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const bool topLevel = !(w->style & WS_CHILD);
        activate = activate && topLevel && !(w->exStyle & WS_EX_NOACTIVATE);
        visible = (w->style & WS_VISIBLE) != 0;
        minimized = (w->style & WS_MINIMIZE) != 0;
        firstShow = topLevel && visible && !w->shownOnce;
        if (visible) w->shownOnce = true;
        sizeChanged = firstShow || ((before ^ w->style) & (WS_MINIMIZE | WS_MAXIMIZE));
        wasForeground = DesktopLocked().foreground == hwnd;
        queue = w->queue;
        rect = w->rect;
        style = w->style;
        if (visible && !wasVisible && w->rect.right > w->rect.left && w->rect.bottom > w->rect.top) {
            w->hasUpdate = true; // a window that appears is painted whole
            w->update = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        }
        if (visible && w->hasUpdate) WakeLocked(*queue, QS_PAINT);
    }
    if (visible != wasVisible) NotifyWindow(hwnd, WM_SHOWWINDOW, visible, 0);
    if (firstShow) HostCall(queue, [hwnd](WindowHost& host) { host.WindowFirstShown(hwnd); });
    HostCall(queue, [hwnd, command](WindowHost& host) { host.WindowShowChanged(hwnd, command); });
    if (sizeChanged) {
        NotifyWindow(hwnd, WM_SIZE, SizeKind(style), SizeParam(rect));
        NotifyWindow(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    }
    // Hiding hands the foreground to the owner, minimising gives it up.
    if (wasForeground && (!visible || minimized)) LoseForeground(hwnd, !visible);
    if (activate && visible && !minimized) ActivateWindow(hwnd, true);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    return w && IsVisibleLocked(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = ScreenRectLocked(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    bool moved, sized, exChanged, topLevel, visible;
    std::shared_ptr<ThreadQueue> queue;
    RECT rect, screenRect;
    DWORD style, exStyle;
    {
        std::lock_guard g(WaitMutex());
        auto w = LiveWindowLocked(hwnd);
        if (!w) return FALSE;
        const RECT old = w->rect;
        if (!(flags & SWP_NOMOVE)) {
            w->rect.right += x - w->rect.left;
            w->rect.bottom += y - w->rect.top;
            w->rect.left = x;
            w->rect.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            w->rect.right = w->rect.left + std::max(cx, 0);
            w->rect.bottom = w->rect.top + std::max(cy, 0);
        }
        const DWORD oldEx = w->exStyle;
        if (!(flags & SWP_NOZORDER)) {
            if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
            if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        }
        exChanged = oldEx != w->exStyle;
        moved = old.left != w->rect.left || old.top != w->rect.top;
        sized = (old.right - old.left) != (w->rect.right - w->rect.left) ||
                (old.bottom - old.top) != (w->rect.bottom - w->rect.top);
        if (sized && !(flags & SWP_NOREDRAW) && w->rect.right > w->rect.left &&
            w->rect.bottom > w->rect.top) {
            w->hasUpdate = true;
            w->update = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
            WakeLocked(*w->queue, QS_PAINT);
        }
        topLevel = !(w->style & WS_CHILD) && !w->messageOnly;
        visible = IsVisibleLocked(*w);
        queue = w->queue;
        rect = w->rect;
        screenRect = ScreenRectLocked(*w);
        style = w->style;
        exStyle = w->exStyle;
    }
    if (moved) NotifyWindow(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    if (sized) NotifyWindow(hwnd, WM_SIZE, SizeKind(style), SizeParam(rect));
    if (moved || sized)
        HostCall(queue, [hwnd, screenRect](WindowHost& host) { host.WindowMoved(hwnd, screenRect); });
    if (exChanged)
        HostCall(queue,
                 [hwnd, style, exStyle](WindowHost& host) { host.WindowStyleChanged(hwnd, style, exStyle); });
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    else if (!(flags & SWP_NOACTIVATE) && topLevel && visible)
        ActivateWindow(hwnd, true);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled;
    {
        std::lock_guard g(WaitMutex());
        auto w = LiveWindowLocked(hwnd);
        if (!w) return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        if (enable)
            w->style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            w->style |= WS_DISABLED;
    }
    if (wasDisabled == !enable) return wasDisabled;
    NotifyWindow(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return (w->style & WS_DISABLED) ? FALSE : TRUE;
}
