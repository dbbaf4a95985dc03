#include "core/FrequentMessages.h"

namespace main_wnd {

bool IsFrequentMessage(UINT uMsg) {
    switch (uMsg) {
    case WM_MOVE:
    case WM_PAINT:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
    case WM_TIMER:
    case WM_MOUSEMOVE:
    case WM_MOVING:
        return true;
    default:
        return false;
    }
}

} // namespace main_wnd
