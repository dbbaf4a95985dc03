// System cursors and the calling thread's cursor, which the thread's display host shows.
#include "window_internal.h"

namespace {

constexpr WORD kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                   32644, 32645, 32646, 32648, 32649, 32650};

thread_local HCURSOR t_cursor = nullptr;

} // namespace

using namespace platform::win32::detail;

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    if (!instance && id <= 0xFFFF) {
        for (WORD known : kSystemCursors)
            if (known == id) return reinterpret_cast<HCURSOR>(id); // a system cursor is its own id
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = t_cursor;
    if (cursor == previous) return previous;
    t_cursor = cursor;
    HostCall(CurrentQueue(), [cursor](WindowHost& host) { host.CursorChanged(cursor); });
    return previous;
}

HCURSOR GetCursor() {
    return t_cursor;
}
