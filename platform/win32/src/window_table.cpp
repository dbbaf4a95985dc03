// The window table. Handle values come from a serial that never repeats in a run, so a stale handle
// never names a newer window; the low bits tag the kind (local window or another process's).
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kLocalTag = 0;
constexpr uintptr_t kRemoteTag = 2;

struct Table {
    std::map<uintptr_t, std::shared_ptr<Window>> windows; // ordered by value: oldest first
    uintptr_t serial = 0;
};

Table& TableLocked() {
    static auto* table = new Table;
    return *table;
}

uintptr_t NextValueLocked(uintptr_t tag) {
    return kFirstHandle + 4 * TableLocked().serial++ + tag;
}

uintptr_t Value(HWND hwnd) {
    return reinterpret_cast<uintptr_t>(hwnd);
}

wchar_t FoldAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

HWND InsertWindowLocked(const std::shared_ptr<Window>& window) {
    HWND hwnd = reinterpret_cast<HWND>(NextValueLocked(kLocalTag));
    window->handle = hwnd;
    TableLocked().windows.emplace(Value(hwnd), window);
    return hwnd;
}

std::shared_ptr<Window> WindowLocked(HWND hwnd) {
    auto& windows = TableLocked().windows;
    auto it = windows.find(Value(hwnd));
    return it == windows.end() ? nullptr : it->second;
}

void EraseWindowLocked(HWND hwnd) {
    TableLocked().windows.erase(Value(hwnd));
}

std::vector<std::shared_ptr<Window>> WindowsLocked() {
    std::vector<std::shared_ptr<Window>> all;
    for (auto& [value, window] : TableLocked().windows)
        all.push_back(window);
    return all;
}

HWND NewRemoteHandleLocked() {
    return reinterpret_cast<HWND>(NextValueLocked(kRemoteTag));
}

bool IsRemoteHandle(HWND hwnd) {
    uintptr_t v = Value(hwnd);
    return v >= kFirstHandle && (v & 3) == kRemoteTag && v < kFirstHandle + 0x40000000;
}

std::shared_ptr<Window> RootLocked(const std::shared_ptr<Window>& window) {
    auto w = window;
    while (w && (w->style & WS_CHILD) && w->parent) {
        auto parent = WindowLocked(w->parent);
        if (!parent) break;
        w = parent;
    }
    return w;
}

bool IsDescendantLocked(HWND hwnd, HWND ancestor) {
    auto w = WindowLocked(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent) {
        if (w->parent == ancestor) return true;
        w = WindowLocked(w->parent);
    }
    return false;
}

bool IsVisibleLocked(const Window& window) {
    if (!(window.style & WS_VISIBLE)) return false;
    const Window* w = &window;
    while ((w->style & WS_CHILD) && w->parent) {
        auto parent = WindowLocked(w->parent);
        if (!parent) return false;
        if (!(parent->style & WS_VISIBLE)) return false;
        w = parent.get();
    }
    return true;
}

bool AcceptsInputLocked(const Window& window) {
    const Window* w = &window;
    for (;;) {
        if (w->style & WS_DISABLED) return false;
        if (!(w->style & WS_CHILD) || !w->parent) return true;
        auto parent = WindowLocked(w->parent);
        if (!parent) return true;
        w = parent.get();
    }
}

bool SameClassName(const std::wstring& a, LPCWSTR b) {
    size_t i = 0;
    for (; i < a.size(); ++i)
        if (b[i] == 0 || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return b[i] == 0;
}

} // namespace platform::win32::detail
