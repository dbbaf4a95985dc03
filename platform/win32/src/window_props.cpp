// Window data, titles, relations, searches and the cross-process message filter.
#include "window_internal.h"

using namespace platform::win32::detail;

namespace {

bool TitleMatches(const Window& w, LPCWSTR title) {
    return !title || w.title == title;
}
bool ClassMatches(const Window& w, LPCWSTR cls) {
    if (!cls) return true;
    if (IS_INTRESOURCE(cls)) return w.cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(cls));
    return SameClassName(w.cls->name, cls);
}

bool IsTopLevel(const Window& w) {
    return !(w.style & WS_CHILD) && !w.messageOnly;
}

// Searches newest first (the most recent window stands for the top of the stacking order), from the
// window after `after` when one is given.
HWND SearchLocked(const std::function<bool(const Window&)>& candidate, HWND after, LPCWSTR cls,
                  LPCWSTR title) {
    auto all = WindowsLocked();
    bool started = after == nullptr;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Window& w = **it;
        if (!started) {
            started = w.handle == after;
            continue;
        }
        if (w.state == Window::State::Alive && candidate(w) && ClassMatches(w, cls) && TitleMatches(w, title))
            return w.handle;
    }
    return nullptr;
}

void CollectChildrenLocked(HWND parent, std::vector<HWND>& out) {
    for (auto& w : WindowsLocked()) {
        if (w->state != Window::State::Alive || !(w->style & WS_CHILD) || w->parent != parent) continue;
        out.push_back(w->handle);
        CollectChildrenLocked(w->handle, out);
    }
}

} // namespace

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID:
        return w->id;
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    LONG_PTR previous;
    bool stylesChanged = false;
    DWORD style = 0, exStyle = 0;
    std::shared_ptr<ThreadQueue> queue;
    {
        std::lock_guard g(WaitMutex());
        auto w = WindowLocked(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        SetLastError(0); // a previous value of 0 is then told from a failure
        switch (index) {
        case GWL_STYLE:
            previous = static_cast<LONG_PTR>(w->style);
            w->style = static_cast<DWORD>(value);
            if (w->messageOnly) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
            stylesChanged = true;
            break;
        case GWL_EXSTYLE:
            previous = static_cast<LONG_PTR>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            stylesChanged = true;
            break;
        case GWLP_USERDATA:
            previous = w->userData;
            w->userData = value;
            break;
        case GWLP_WNDPROC:
            if (!value) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            previous = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_HINSTANCE:
            previous = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            break;
        case GWLP_ID:
            previous = w->id;
            w->id = value;
            break;
        case GWLP_HWNDPARENT: {
            if (w->style & WS_CHILD) { // the parent of a child is fixed here
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            HWND owner = reinterpret_cast<HWND>(value);
            auto ow = owner ? WindowLocked(owner) : nullptr;
            if (owner && !ow) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            previous = reinterpret_cast<LONG_PTR>(w->owner);
            w->owner = ow ? RootLocked(ow)->handle : nullptr;
            break;
        }
        default:
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        style = w->style;
        exStyle = w->exStyle;
        queue = w->queue;
    }
    if (stylesChanged)
        HostCall(queue,
                 [hwnd, style, exStyle](WindowHost& host) { host.WindowStyleChanged(hwnd, style, exStyle); });
    return previous;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                        ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                        : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, wide));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd) || IsRemoteHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        buffer[0] = 0;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    size_t n = std::min(w->title.size(), static_cast<size_t>(size - 1));
    w->title.copy(buffer, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int GetWindowTextLengthW(HWND hwnd) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(w->title.size());
}

HWND GetParent(HWND hwnd) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND relative = (w->style & WS_CHILD) ? w->parent : w->owner;
    return relative && WindowLocked(relative) ? relative : nullptr;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> found;
    {
        std::lock_guard g(WaitMutex());
        if (parent) {
            if (!WindowLocked(parent)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            CollectChildrenLocked(parent, found);
        } else { // the desktop's children: the top-level windows
            for (auto& w : WindowsLocked())
                if (w->state == Window::State::Alive && IsTopLevel(*w)) found.push_back(w->handle);
        }
    }
    for (HWND h : found) {
        if (!IsWindow(h)) continue; // destroyed by an earlier callback
        if (!proc(h, lParam)) break;
    }
    return TRUE;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    std::lock_guard g(WaitMutex());
    return SearchLocked(IsTopLevel, nullptr, className, title);
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR title) {
    if (parent == HWND_MESSAGE) {
        {
            std::lock_guard g(WaitMutex());
            if (!IsRemoteHandle(childAfter)) {
                HWND local =
                    SearchLocked([](const Window& w) { return w.messageOnly; }, childAfter, className, title);
                if (local) return local;
            }
        }
        // Another process's window is named by both its class and its title.
        if (childAfter || !className || IS_INTRESOURCE(className) || !title) return nullptr;
        return FindRemoteWindow(className, title);
    }
    std::lock_guard g(WaitMutex());
    if (!parent) return SearchLocked(IsTopLevel, childAfter, className, title);
    if (!WindowLocked(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return SearchLocked([parent](const Window& w) { return (w.style & WS_CHILD) && w.parent == parent; },
                        childAfter, className, title);
}

BOOL ChangeWindowMessageFilterEx(HWND hwnd, UINT msg, DWORD action, PCHANGEFILTERSTRUCT info) {
    if ((info && info->cbSize != sizeof(CHANGEFILTERSTRUCT)) || action > MSGFLT_DISALLOW) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    DWORD status = MSGFLTINFO_NONE;
    switch (action) {
    case MSGFLT_ALLOW:
        if (!w->remoteAllowed.insert(msg).second) status = MSGFLTINFO_ALREADYALLOWED_FORWND;
        break;
    case MSGFLT_DISALLOW:
        if (!w->remoteAllowed.erase(msg)) status = MSGFLTINFO_ALREADYDISALLOWED_FORWND;
        break;
    default:
        w->remoteAllowed.clear();
        break;
    }
    if (info) info->ExtStatus = status;
    return TRUE;
}
