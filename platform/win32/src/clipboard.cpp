#include <mutex>

#include "win32/errors.h"
#include "win32/handles.h"
#include "win32/heap.h"
#include "win32/misc.h"

namespace {
// One clipboard per process: the text block it owns and the thread that has it open.
struct Clipboard {
    std::mutex lock;
    DWORD openBy = 0;
    HGLOBAL text = nullptr;
};

Clipboard& clipboard() {
    static Clipboard* c = new Clipboard;
    return *c;
}

bool OpenedByCaller(Clipboard& c) { return c.openBy == GetCurrentThreadId(); }
} // namespace

BOOL OpenClipboard(HWND) {
    auto& c = clipboard();
    std::lock_guard g(c.lock);
    if (c.openBy != 0 && !OpenedByCaller(c)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.openBy = GetCurrentThreadId();
    return TRUE;
}

BOOL CloseClipboard() {
    auto& c = clipboard();
    std::lock_guard g(c.lock);
    if (!OpenedByCaller(c)) {
        SetLastError(1418); // the clipboard is not open
        return FALSE;
    }
    c.openBy = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    auto& c = clipboard();
    std::lock_guard g(c.lock);
    if (!OpenedByCaller(c)) {
        SetLastError(1418);
        return FALSE;
    }
    GlobalFree(c.text);
    c.text = nullptr;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    auto& c = clipboard();
    std::lock_guard g(c.lock);
    if (!OpenedByCaller(c)) {
        SetLastError(1418);
        return nullptr;
    }
    if (format != CF_UNICODETEXT || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (c.text != data) GlobalFree(c.text);
    c.text = data; // the clipboard owns the block from now on
    return data;
}

HANDLE GetClipboardData(UINT format) {
    auto& c = clipboard();
    std::lock_guard g(c.lock);
    if (!OpenedByCaller(c)) {
        SetLastError(1418);
        return nullptr;
    }
    return format == CF_UNICODETEXT ? c.text : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    auto& c = clipboard();
    std::lock_guard g(c.lock);
    return format == CF_UNICODETEXT && c.text != nullptr;
}
