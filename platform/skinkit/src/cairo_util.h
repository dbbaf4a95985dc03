#pragma once
// Shared cairo helpers of the renderer.
#include <cairo.h>

#include "win32/types.h"

namespace skinkit {

inline void SetSourceArgb(cairo_t* cr, DWORD argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
}

inline void ClipRect(cairo_t* cr, const RECT& rc) {
    cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    cairo_clip(cr);
}

// A rectangle path whose corners are quarter ellipses of radii rx, ry.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry);

} // namespace skinkit
