#include "controls/CurveGeometry.h"

#include <skinkit/paint_manager.h>

#include <cwchar>
#include <cwctype>

namespace curve {

POINT PercentToPixel(const Grid& grid, int valueX, int valueY) {
    const float w = float(grid.Width());
    const float h = float(grid.Height());
    return POINT{grid.origin.x + int(float(valueX) / 100.0f * w),
                 grid.origin.y - int(float(valueY) / 100.0f * h)};
}

std::pair<int, int> PixelToPercent(const Grid& grid, POINT pixel) {
    const int w = grid.Width();
    const int h = grid.Height();
    const int x = w == 0 ? 0 : int(float(pixel.x - grid.origin.x) * 100.0f / float(w));
    const int y = h == 0 ? 0 : int(float(grid.origin.y - pixel.y) * 100.0f / float(h));
    return {x, y};
}

RECT ThumbRect(POINT centre, int diameter) {
    const double half = diameter / 2.0;
    return RECT{int(centre.x - half), int(centre.y - half), int(centre.x + half), int(centre.y + half)};
}

bool PointIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

LPARAM PackPoint(int x, int y) {
    return LPARAM((DWORD(y) & 0xFFFF) << 16 | (DWORD(x) & 0xFFFF));
}

std::pair<int, int> UnpackPoint(LPARAM packed) {
    return {int(short(packed & 0xFFFF)), int(short((packed >> 16) & 0xFFFF))};
}

bool ParsePoint(LPCTSTR text, int& x, int& y) {
    if (text == nullptr) return false;
    wchar_t* end = nullptr;
    const long first = std::wcstol(text, &end, 10);
    if (end == text || *end == L'\0') return false;
    const wchar_t* second = end + 1;
    const long value = std::wcstol(second, &end, 10);
    if (end == second) return false;
    x = int(first);
    y = int(value);
    return true;
}

DWORD ParseColor(LPCTSTR text) {
    if (text == nullptr) return 0;
    while (*text == L' ' || *text == L'\t')
        ++text;
    if (*text == L'#') ++text;
    return DWORD(std::wcstoul(text, nullptr, 16));
}

int ParseInt(LPCTSTR text) {
    return text == nullptr ? 0 : int(std::wcstol(text, nullptr, 10));
}

bool IsTrue(LPCTSTR text) {
    return text != nullptr && SameName(text, L"true");
}

bool SameName(LPCTSTR a, LPCTSTR b) {
    return a != nullptr && b != nullptr && wcscasecmp(a, b) == 0;
}

SIZE EstimateFixedSize(DuiLib::CControlUI& control, SIZE available) {
    const int w = control.GetFixedWidth();
    const int h = control.GetFixedHeight();
    if (w > 0 && h > 0) return SIZE{w, h};
    return control.DuiLib::CControlUI::EstimateSize(available);
}

POINT CentreOf(const RECT& rc) {
    return POINT{rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2};
}

float ScaleFactor(const DuiLib::CControlUI& control) {
    const DuiLib::CPaintManagerUI* pm = control.GetManager();
    return pm == nullptr ? 1.0f : float(pm->GetDpiScale()) / 100.0f;
}

} // namespace curve
