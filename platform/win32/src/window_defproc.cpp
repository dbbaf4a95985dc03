// The default window procedure: closing, system commands, caption actions, titles, paint validation.
#include "window_internal.h"

using namespace platform::win32::detail;

namespace {

HWND RootOf(HWND hwnd) {
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    return w ? RootLocked(w)->handle : hwnd;
}

LRESULT SetTitle(HWND hwnd, LPCWSTR text) {
    std::wstring title = text ? text : L"";
    std::shared_ptr<ThreadQueue> queue;
    {
        std::lock_guard g(WaitMutex());
        auto w = WindowLocked(hwnd);
        if (!w) return FALSE;
        w->title = title;
        queue = w->queue;
    }
    HostCall(queue, [hwnd, title](WindowHost& host) { host.WindowTitleChanged(hwnd, title); });
    return TRUE;
}

LRESULT CopyTitle(HWND hwnd, WPARAM size, LPWSTR buffer) {
    if (!buffer || size == 0) return 0;
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) return 0;
    size_t n = std::min(w->title.size(), static_cast<size_t>(size - 1));
    w->title.copy(buffer, n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

void RequestCaptionDrag(HWND hwnd) {
    std::shared_ptr<ThreadQueue> queue;
    {
        std::lock_guard g(WaitMutex());
        auto w = WindowLocked(hwnd);
        if (!w) return;
        queue = w->queue;
    }
    HostCall(queue, [hwnd](WindowHost& host) { host.CaptionDragRequested(hwnd); });
}

} // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessageW(RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) RequestCaptionDrag(RootOf(hwnd));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION)
            SendMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_RBUTTONUP: {
        // The right button's release asks for a context menu at the pointer, in screen coordinates.
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        const int x = rect.left + GET_X_LPARAM(lParam);
        const int y = rect.top + GET_Y_LPARAM(lParam);
        SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(x, y));
        return 0;
    }
    case WM_SETTEXT:
        return SetTitle(hwnd, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return CopyTitle(hwnd, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return GetWindowTextLengthW(hwnd);
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_ACTIVATE:
        // An activated window takes the focus unless the focus is already inside it.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) {
            HWND focus = GetFocus();
            bool inside;
            {
                std::lock_guard g(WaitMutex());
                inside = focus && (focus == hwnd || IsDescendantLocked(focus, hwnd));
            }
            if (!inside) SetFocus(hwnd);
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
