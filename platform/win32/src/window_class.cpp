// Window classes: one process-wide table by name.
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

struct Classes {
    std::vector<std::shared_ptr<const WindowClass>> all;
    ATOM nextAtom = 0xC000;
};

Classes& ClassesLocked() {
    static auto* classes = new Classes;
    return *classes;
}

} // namespace

std::shared_ptr<const WindowClass> FindClassLocked(LPCWSTR nameOrAtom) {
    if (!nameOrAtom) return nullptr;
    for (auto& cls : ClassesLocked().all) {
        if (IS_INTRESOURCE(nameOrAtom)
                ? cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom))
                : SameClassName(cls->name, nameOrAtom))
            return cls;
    }
    return nullptr;
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpfnWndProc || !wc->lpszClassName ||
        IS_INTRESOURCE(wc->lpszClassName) || !wc->lpszClassName[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard g(WaitMutex());
    if (FindClassLocked(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto& classes = ClassesLocked();
    if (classes.nextAtom == 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->atom = classes.nextAtom++;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->smallIcon = wc->hIconSm;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    classes.all.push_back(cls);
    return cls->atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExW(&ex);
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    size_t n = std::min(w->cls->name.size(), static_cast<size_t>(size - 1));
    w->cls->name.copy(buffer, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}
