// Colour fills and borders.
#include <vector>

#include "cairo_util.h"
#include "skinkit/dc.h"
#include "skinkit/render.h"

namespace DuiLib {
namespace {

// Dash patterns in multiples of the line width: dash 3-1, dot 1-1, dash-dot 3-1-1-1, dash-dot-dot 3-1-1-1-1-1.
void SetDash(cairo_t* cr, int style, double width) {
    static const std::vector<double> patterns[] = {{}, {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
    if (style <= 0 || style > 4) {
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    std::vector<double> dashes = patterns[style];
    for (double& d : dashes) d *= width;
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
}

void StrokeLine(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

} // namespace

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr || (color >> 24) == 0 || rc.right <= rc.left || rc.bottom <= rc.top) return;
    cairo_save(cr);
    skinkit::SetSourceArgb(cr, color);
    cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CRenderEngine::DrawRoundColor(HDC hDC, const RECT& rc, SIZE round, DWORD color) {
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr || (color >> 24) == 0 || rc.right <= rc.left || rc.bottom <= rc.top) return;
    cairo_save(cr);
    skinkit::SetSourceArgb(cr, color);
    skinkit::RoundRectPath(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, round.cx / 2.0, round.cy / 2.0);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CRenderEngine::DrawBorder(HDC hDC, const RECT& rc, int size, SIZE round, DWORD color, int style) {
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (!cr || size <= 0 || (color >> 24) == 0 || w <= 0 || h <= 0) return;
    cairo_save(cr);
    skinkit::SetSourceArgb(cr, color);
    cairo_set_line_width(cr, size);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetDash(cr, style, size);
    // The stroke is centred on a path half a width inside, so the border lies within rc.
    const double inset = size / 2.0;
    if (round.cx > 0 && round.cy > 0)
        skinkit::RoundRectPath(cr, rc.left + inset, rc.top + inset, w - size, h - size, round.cx / 2.0 - inset,
                               round.cy / 2.0 - inset);
    else
        cairo_rectangle(cr, rc.left + inset, rc.top + inset, w - size, h - size);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CRenderEngine::DrawSideBorders(HDC hDC, const RECT& rc, const RECT& sizes, DWORD color, int style) {
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr || (color >> 24) == 0 || rc.right <= rc.left || rc.bottom <= rc.top) return;
    cairo_save(cr);
    skinkit::SetSourceArgb(cr, color);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (sizes.left > 0) {
        SetDash(cr, style, sizes.left);
        StrokeLine(cr, rc.left + sizes.left / 2.0, rc.top, rc.left + sizes.left / 2.0, rc.bottom, sizes.left);
    }
    if (sizes.top > 0) {
        SetDash(cr, style, sizes.top);
        StrokeLine(cr, rc.left, rc.top + sizes.top / 2.0, rc.right, rc.top + sizes.top / 2.0, sizes.top);
    }
    if (sizes.right > 0) {
        SetDash(cr, style, sizes.right);
        StrokeLine(cr, rc.right - sizes.right / 2.0, rc.top, rc.right - sizes.right / 2.0, rc.bottom, sizes.right);
    }
    if (sizes.bottom > 0) {
        SetDash(cr, style, sizes.bottom);
        StrokeLine(cr, rc.left, rc.bottom - sizes.bottom / 2.0, rc.right, rc.bottom - sizes.bottom / 2.0, sizes.bottom);
    }
    cairo_restore(cr);
}

} // namespace DuiLib
