// Window creation: the calling thread owns the window; WM_NCCREATE and WM_CREATE run before the call returns.
#include "win32/misc.h"
#include "window_internal.h"

using namespace platform::win32::detail;

namespace {

// Position and size with CW_USEDEFAULT resolved (a default window takes half the screen).
RECT InitialRect(int x, int y, int width, int height, bool child) {
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : GetSystemMetrics(SM_CXSCREEN) / 2;
        height = child ? 0 : GetSystemMetrics(SM_CYSCREEN) / 2;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    return RECT{x, y, x + width, y + height};
}

} // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    const bool messageOnly = parent == HWND_MESSAGE;
    RECT rect = InitialRect(x, y, width, height, (style & WS_CHILD) != 0);
    auto queue = CurrentQueue();
    auto w = std::make_shared<Window>();
    HWND hwnd;
    {
        std::lock_guard g(WaitMutex());
        if (!queue->alive) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return nullptr;
        }
        w->cls = FindClassLocked(className);
        if (!w->cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        std::shared_ptr<Window> parentWindow;
        if (parent && !messageOnly) {
            parentWindow = WindowLocked(parent);
            if (!parentWindow || parentWindow->state != Window::State::Alive) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        if ((style & WS_CHILD) && !parentWindow) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (style & WS_CHILD)
            w->parent = parent;
        else if (parentWindow)
            w->owner = RootLocked(parentWindow)->handle; // a top-level window is owned by a top-level window
        w->messageOnly = messageOnly;
        // Visibility comes with the show below, so that it goes through ShowWindow like any other.
        w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        if (messageOnly) w->style &= ~static_cast<DWORD>(WS_CHILD);
        w->exStyle = exStyle;
        w->title = title ? title : L"";
        w->proc = w->cls->proc;
        w->instance = instance;
        if (style & WS_CHILD) w->id = reinterpret_cast<LONG_PTR>(menu);
        w->queue = queue;
        w->rect = rect;
        w->restoreRect = rect;
        hwnd = InsertWindowLocked(w);
    }
    CREATESTRUCTW cs{param,
                     instance,
                     menu,
                     parent,
                     static_cast<int>(rect.bottom - rect.top),
                     static_cast<int>(rect.right - rect.left),
                     static_cast<int>(rect.top),
                     static_cast<int>(rect.left),
                     static_cast<LONG>(style),
                     title,
                     className,
                     exStyle};
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // Refused before it was created for its procedure: only the final message, then it is gone.
        if (!IsWindow(hwnd)) return nullptr; // it destroyed itself meanwhile
        {
            std::lock_guard g(WaitMutex());
            w->state = Window::State::Destroying;
        }
        SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
        FinishDestroy(w);
        return nullptr;
    }
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr; // the procedure destroyed it during creation
    if (messageOnly && title && title[0]) PublishWindow(hwnd, w->cls->name, w->title);
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}
