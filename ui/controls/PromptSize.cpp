#include "controls/PromptSize.h"

#include <skinkit/paint_manager.h>
#include <skinkit/text_extent.h>
#include <win32/misc.h>

#include <algorithm>
#include <cmath>
#include <string>

std::optional<SIZE> PromptClientSize(std::wstring_view tip, SIZE extent, int margin, SIZE screen) {
    const long long breaks = std::count(tip.begin(), tip.end(), L'\n');
    const long long lineHeight = extent.cy + 10;
    const long long w0 = static_cast<long long>(std::sqrt(static_cast<double>(lineHeight * extent.cx * 4 / 3)));
    if (w0 <= 0) return std::nullopt;
    const long long lines = extent.cx / w0;
    const long long width = w0 + margin;
    const long long height = lines * lineHeight + 150 + 22 * breaks;
    if (width < 461 && height < 241) return std::nullopt;
    return SIZE{static_cast<LONG>(std::min<long long>(width, screen.cx)),
                static_cast<LONG>(std::min<long long>(height, screen.cy))};
}

std::optional<SIZE> PromptClientSize(DuiLib::CPaintManagerUI& pm, std::wstring_view tip, int margin) {
    const std::wstring text(tip);
    SIZE extent{0, 0};
    if (!GetTextExtentPoint32W(pm.GetPaintDC(), text.c_str(), static_cast<int>(text.size()), &extent))
        return std::nullopt;
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    std::optional<SIZE> size = PromptClientSize(tip, extent, margin, screen);
    // The rule can ask for less width than the layout was drawn for (a tip of three short lines);
    // the window only grows, so its buttons are never cut off.
    if (size) {
        const SIZE layout = pm.GetInitSize();
        size->cx = std::max(size->cx, std::min(layout.cx, screen.cx));
        size->cy = std::max(size->cy, std::min(layout.cy, screen.cy));
    }
    return size;
}
