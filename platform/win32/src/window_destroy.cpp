// Window destruction: owned windows first, then WM_DESTROY, the children, WM_NCDESTROY.
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

std::vector<std::shared_ptr<Window>> SnapshotLocked(const std::function<bool(const Window&)>& pick) {
    std::vector<std::shared_ptr<Window>> picked;
    for (auto& w : WindowsLocked())
        if (w->state == Window::State::Alive && pick(*w)) picked.push_back(w);
    return picked;
}

// `window` is marked as being destroyed; runs on its thread.
void DestroyTree(const std::shared_ptr<Window>& window) {
    const HWND hwnd = window->handle;
    bool wasForeground;
    std::vector<std::shared_ptr<Window>> owned;
    {
        std::lock_guard g(WaitMutex());
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
        wasForeground = DesktopLocked().foreground == hwnd;
        owned = SnapshotLocked([&](const Window& w) { return w.owner == hwnd && w.queue == window->queue; });
    }
    if (wasForeground) LoseForeground(hwnd, true);
    for (auto& w : owned)
        DestroyWindow(w->handle);
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    std::vector<std::shared_ptr<Window>> children;
    {
        std::lock_guard g(WaitMutex());
        children = SnapshotLocked([&](const Window& w) { return (w.style & WS_CHILD) && w.parent == hwnd; });
        for (auto& child : children)
            child->state = Window::State::Destroying;
        NotifyAllLocked();
    }
    for (auto& child : children) {
        if (child->queue == window->queue)
            DestroyTree(child);
        else
            FinishDestroy(child); // its procedure belongs to another thread: released without messages
    }
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    FinishDestroy(window);
}

} // namespace

void FinishDestroy(const std::shared_ptr<Window>& window) {
    const HWND hwnd = window->handle;
    bool published;
    {
        std::lock_guard g(WaitMutex());
        ThreadQueue& queue = *window->queue;
        RemoveWindowTimersLocked(queue, hwnd);
        std::erase_if(queue.posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
        std::erase_if(queue.input, [hwnd](const InputEntry& e) { return e.msg.hwnd == hwnd; });
        if (queue.focus == hwnd) queue.focus = nullptr;
        if (queue.active == hwnd) queue.active = nullptr;
        if (DesktopLocked().foreground == hwnd) DesktopLocked().foreground = nullptr;
        RemoveWindowHotKeysLocked(hwnd);
        for (auto& w : WindowsLocked())
            if (w->owner == hwnd) w->owner = nullptr;
        published = window->published;
        window->published = false;
        EraseWindowLocked(hwnd);
        NotifyAllLocked();
    }
    if (published) UnpublishWindow(hwnd);
    HostCall(window->queue, [hwnd](WindowHost& host) { host.WindowDestroyed(hwnd); });
}

void DestroyThreadWindows(const std::shared_ptr<ThreadQueue>& queue, bool quiet) {
    if (quiet) {
        std::vector<std::shared_ptr<Window>> mine;
        {
            std::lock_guard g(WaitMutex());
            mine = SnapshotLocked([&](const Window& w) { return w.queue == queue; });
            for (auto& w : mine)
                w->state = Window::State::Destroying;
            NotifyAllLocked();
        }
        for (auto& w : mine)
            FinishDestroy(w);
        return;
    }
    for (;;) {
        HWND next = nullptr;
        {
            std::lock_guard g(WaitMutex());
            for (auto& w : WindowsLocked()) {
                if (w->queue != queue || w->state != Window::State::Alive) continue;
                auto parent = (w->style & WS_CHILD) ? WindowLocked(w->parent) : nullptr;
                if (parent && parent->queue == queue) continue; // goes with its parent
                next = w->handle;
                break;
            }
        }
        if (!next) return;
        DestroyWindow(next);
    }
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

BOOL DestroyWindow(HWND hwnd) {
    if (IsRemoteHandle(hwnd)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto self = CurrentQueue();
    std::shared_ptr<Window> w;
    {
        std::lock_guard g(WaitMutex());
        w = WindowLocked(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->queue != self) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (w->state == Window::State::Destroying) return TRUE; // already on its way
        w->state = Window::State::Destroying;
        NotifyAllLocked(); // senders waiting for it give up now
    }
    DestroyTree(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    if (!hwnd) return FALSE;
    if (IsRemoteHandle(hwnd)) return RemoteWindowExists(hwnd) ? TRUE : FALSE;
    std::lock_guard g(WaitMutex());
    return WindowLocked(hwnd) ? TRUE : FALSE;
}
