#include <cwchar>
#include <mutex>
#include <string>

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
    bool changed = false; // set since the clipboard was opened: published when it closes
    platform::win32::ClipboardBridge bridge;
};

std::wstring TextOf(HGLOBAL block) {
    const auto* text = static_cast<const wchar_t*>(block ? GlobalLock(block) : nullptr);
    std::wstring copy = text ? text : L"";
    if (block) GlobalUnlock(block);
    return copy;
}

HGLOBAL BlockOf(const std::wstring& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (text.size() + 1) * sizeof(wchar_t));
    if (auto* place = static_cast<wchar_t*>(GlobalLock(block))) {
        wmemcpy(place, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    return block;
}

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
    c.changed = false;
    return TRUE;
}

BOOL CloseClipboard() {
    auto& c = clipboard();
    std::function<void(const std::wstring&)> publish;
    std::wstring text;
    {
        std::lock_guard g(c.lock);
        if (!OpenedByCaller(c)) {
            SetLastError(1418); // the clipboard is not open
            return FALSE;
        }
        c.openBy = 0;
        if (c.changed && c.bridge.publish) {
            publish = c.bridge.publish;
            text = TextOf(c.text);
        }
        c.changed = false;
    }
    // Outside the lock: the desktop may answer through the host's own loop.
    if (publish) publish(text);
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
    c.changed = true;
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
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    auto& c = clipboard();
    std::function<std::wstring()> fetch;
    {
        std::lock_guard g(c.lock);
        if (!OpenedByCaller(c)) {
            SetLastError(1418);
            return nullptr;
        }
        if (format != CF_UNICODETEXT) return nullptr;
        fetch = c.bridge.fetch;
    }
    // What another program copied replaces the process's own text.
    const std::wstring desktop = fetch ? fetch() : std::wstring();
    std::lock_guard g(c.lock);
    if (!desktop.empty() && desktop != TextOf(c.text)) {
        GlobalFree(c.text);
        c.text = BlockOf(desktop);
    }
    return c.text;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    auto& c = clipboard();
    std::lock_guard g(c.lock);
    return format == CF_UNICODETEXT && c.text != nullptr;
}

void platform::win32::SetClipboardBridge(ClipboardBridge bridge) {
    auto& c = clipboard();
    std::lock_guard g(c.lock);
    c.bridge = std::move(bridge);
}
