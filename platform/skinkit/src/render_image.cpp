// Pictures: source rectangle to destination rectangle, nine-grid corners kept, bilinear scaling.
#include <algorithm>

#include "cairo_util.h"
#include "image_cache.h"
#include "rect_util.h"
#include "skinkit/dc.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {
namespace {

// One patch of the grid. The sub-surface keeps bilinear sampling from bleeding in neighbouring cells of
// a strip; tiling repeats the patch at its own size along an axis instead of stretching it.
void DrawPatch(cairo_t* cr, cairo_surface_t* image, const RECT& src, const RECT& dst, bool tiledX, bool tiledY,
               double alpha) {
    const int sw = src.right - src.left, sh = src.bottom - src.top;
    const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    cairo_surface_t* cell = cairo_surface_create_for_rectangle(image, src.left, src.top, sw, sh);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    cairo_matrix_scale(&m, tiledX ? 1.0 : static_cast<double>(sw) / dw, tiledY ? 1.0 : static_cast<double>(sh) / dh);
    cairo_matrix_translate(&m, -dst.left, -dst.top);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, (tiledX || tiledY) ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_save(cr);
    skinkit::ClipRect(cr, dst);
    cairo_set_source(cr, pattern);
    if (alpha >= 1.0) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(cell);
}

} // namespace

void CRenderEngine::DrawImageFrame(HDC hDC, const TImageInfo* image, int frame, const RECT& rcDest,
                                   const RECT& rcSource, const RECT& rcCorner, BYTE fade, bool hole, bool tiledX,
                                   bool tiledY) {
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr || !image || image->frames.empty() || fade == 0) return;
    frame = std::clamp(frame, 0, image->GetFrameCount() - 1);
    cairo_surface_t* surface = image->frames[static_cast<size_t>(frame)];
    const double alpha = fade / 255.0;
    const RECT& s = rcSource;
    const RECT& d = rcDest;
    // Corners never exceed half of either rectangle.
    const LONG cl = std::min({rcCorner.left, (s.right - s.left) / 2, (d.right - d.left) / 2});
    const LONG cr_ = std::min({rcCorner.right, (s.right - s.left) / 2, (d.right - d.left) / 2});
    const LONG ct = std::min({rcCorner.top, (s.bottom - s.top) / 2, (d.bottom - d.top) / 2});
    const LONG cb = std::min({rcCorner.bottom, (s.bottom - s.top) / 2, (d.bottom - d.top) / 2});
    const LONG sx[4] = {s.left, s.left + std::max(cl, 0), s.right - std::max(cr_, 0), s.right};
    const LONG sy[4] = {s.top, s.top + std::max(ct, 0), s.bottom - std::max(cb, 0), s.bottom};
    const LONG dx[4] = {d.left, d.left + std::max(cl, 0), d.right - std::max(cr_, 0), d.right};
    const LONG dy[4] = {d.top, d.top + std::max(ct, 0), d.bottom - std::max(cb, 0), d.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool middle = row == 1 && col == 1;
            if (middle && hole) continue;
            const RECT src{sx[col], sy[row], sx[col + 1], sy[row + 1]};
            const RECT dst{dx[col], dy[row], dx[col + 1], dy[row + 1]};
            DrawPatch(cr, surface, src, dst, middle && tiledX, middle && tiledY, alpha);
        }
    }
}

bool CRenderEngine::DrawImageInfo(HDC hDC, CPaintManagerUI* pm, const RECT& rcItem, const RECT& rcPaint,
                                  const TDrawInfo* info) {
    if (!info || info->sImageName.IsEmpty() || !platform::gdi::GetDCCairo(hDC)) return false;
    const TImageInfo* image =
        pm ? pm->GetImageEx(info->sImageName, info->sResType, info->dwMask) : skinkit::GetCachedImage(info->sImageName.str(), info->dwMask);
    if (!image || image->frames.empty()) return false;
    auto scale = [pm](const RECT& rc) { return pm ? pm->ScaleRect(rc) : rc; };
    RECT dest = rcItem;
    if (info->bHasDest) {
        const RECT d = scale(info->rcDest);
        dest = RECT{rcItem.left + d.left, rcItem.top + d.top, rcItem.left + d.right, rcItem.top + d.bottom};
    }
    RECT source{0, 0, image->nX, image->nY};
    if (info->bHasSource) {
        RECT wanted = info->rcSource;
        if (!skinkit::Intersect(source, wanted, RECT{0, 0, image->nX, image->nY})) return false;
    }
    RECT visible;
    if (!skinkit::Intersect(visible, dest, rcPaint)) return true; // nothing of it lies in the paint area
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    cairo_save(cr);
    skinkit::ClipRect(cr, visible);
    DrawImageFrame(hDC, image, 0, dest, source, info->rcCorner, info->uFade, info->bHole, info->bTiledX,
                   info->bTiledY);
    cairo_restore(cr);
    return true;
}

} // namespace DuiLib
