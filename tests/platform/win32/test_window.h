#pragma once
// Windows whose procedure is a lambda, and a bounded message pump, for the window-layer tests.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <windows.h>

namespace testwin {

// Returns a result to answer the message, or nothing to pass it to DefWindowProcW.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline LRESULT HandlerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* handler = reinterpret_cast<Handler*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (handler && *handler)
        if (auto result = (*handler)(hwnd, msg, wParam, lParam)) return *result;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

inline LPCWSTR ClassName() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = HandlerProc;
        wc.lpszClassName = L"LayerTestWindow";
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    return L"LayerTestWindow";
}

// A window of the calling thread, destroyed with the object when it still exists.
class Window {
public:
    explicit Window(Handler handler = {}, HWND parent = nullptr, DWORD style = WS_POPUP,
                    LPCWSTR title = L"test", DWORD exStyle = 0)
        : m_handler(std::make_unique<Handler>(std::move(handler))) {
        m_hwnd = CreateWindowExW(exStyle, ClassName(), title, style, 10, 20, 300, 200, parent, nullptr,
                                 nullptr, m_handler.get());
    }
    ~Window() {
        if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    HWND hwnd() const { return m_hwnd; }
    operator HWND() const { return m_hwnd; }

private:
    std::unique_ptr<Handler> m_handler;
    HWND m_hwnd;
};

// Retrieves, translates and dispatches on the calling thread until `done()` or `ms` have passed.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        while (!done() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// Dispatches whatever is queued now.
inline void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace testwin
