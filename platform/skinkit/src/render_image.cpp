// Pictures: source rectangle to destination rectangle, nine-grid corners kept, bilinear scaling.
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "cairo_util.h"
#include "image_cache.h"
#include "rect_util.h"
#include "skinkit/dc.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {
namespace {

// What a picture drew at a size, kept with the picture's surface (and freed with it): scaling is most
// of a repaint's cost, and a control paints its pictures at the same size each time. A plain patch is
// one cell scaled; a nine-grid is all of its cells put together, so that it costs one draw, not nine.
struct GridKey {
    RECT corners{}; // the kept corner widths (left, top, right, bottom); all 0 for a plain patch
    bool grid = false, hole = false, tiledX = false, tiledY = false;
    bool operator==(const GridKey& o) const {
        return skinkit::Equal(corners, o.corners) && grid == o.grid && hole == o.hole && tiledX == o.tiledX &&
               tiledY == o.tiledY;
    }
};

struct ScaledPatch {
    RECT src;
    int width, height;
    GridKey key;
    cairo_surface_t* surface;
};

struct ScaledPatches {
    std::vector<ScaledPatch> patches;
    long pixels = 0; // of all the kept surfaces
    ~ScaledPatches() {
        for (ScaledPatch& patch : patches)
            cairo_surface_destroy(patch.surface);
    }
};

// Surfaces kept for one picture, the oldest going first: enough for one picture at several control
// sizes, within a pixel budget so that a window resized again and again keeps no screenfuls of them.
// Very large stretches are drawn directly instead of kept.
constexpr size_t kScaledPerPicture = 32;
constexpr long kLargestKeptPixels = 2560L * 1440L;
constexpr long kKeptPixelsPerPicture = 2 * kLargestKeptPixels;
const cairo_user_data_key_t kScaledKey{};
std::mutex g_scaledLock; // pictures are shared by the windows of every thread

// A pattern of the patch for drawing at dst. The sub-surface keeps bilinear sampling from bleeding in
// neighbouring cells of a strip; tiling repeats the patch at its own size along an axis instead of
// stretching it.
cairo_pattern_t* PatchPattern(cairo_surface_t* image, const RECT& src, const RECT& dst, bool tiledX, bool tiledY) {
    const int sw = src.right - src.left, sh = src.bottom - src.top;
    const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    cairo_surface_t* cell = cairo_surface_create_for_rectangle(image, src.left, src.top, sw, sh);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    cairo_surface_destroy(cell);
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    cairo_matrix_scale(&m, tiledX ? 1.0 : static_cast<double>(sw) / dw, tiledY ? 1.0 : static_cast<double>(sh) / dh);
    cairo_matrix_translate(&m, -dst.left, -dst.top);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, (tiledX || tiledY) ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    return pattern;
}

// The kept surface of a dw × dh draw of src as `key` says, made by `make` on a transparent surface of
// that size the first time; a reference the caller releases, or null when none can be made.
template <class Make>
cairo_surface_t* KeptSurfaceOf(cairo_surface_t* image, const RECT& src, int dw, int dh, const GridKey& key,
                               Make&& make) {
    std::lock_guard<std::mutex> lock(g_scaledLock);
    auto* kept = static_cast<ScaledPatches*>(cairo_surface_get_user_data(image, &kScaledKey));
    if (!kept) {
        auto made = std::make_unique<ScaledPatches>();
        if (cairo_surface_set_user_data(image, &kScaledKey, made.get(),
                                        [](void* p) { delete static_cast<ScaledPatches*>(p); }) !=
            CAIRO_STATUS_SUCCESS)
            return nullptr;
        kept = made.release();
    }
    for (const ScaledPatch& patch : kept->patches)
        if (patch.width == dw && patch.height == dh && skinkit::Equal(patch.src, src) && patch.key == key)
            return cairo_surface_reference(patch.surface);
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh);
    cairo_t* cr = cairo_create(scaled);
    make(cr);
    cairo_destroy(cr);
    cairo_surface_flush(scaled);
    if (cairo_surface_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scaled);
        return nullptr;
    }
    const long pixels = long(dw) * dh;
    while (!kept->patches.empty() &&
           (kept->patches.size() >= kScaledPerPicture || kept->pixels + pixels > kKeptPixelsPerPicture)) {
        const ScaledPatch& oldest = kept->patches.front();
        kept->pixels -= long(oldest.width) * oldest.height;
        cairo_surface_destroy(oldest.surface);
        kept->patches.erase(kept->patches.begin());
    }
    kept->patches.push_back(ScaledPatch{src, dw, dh, key, scaled});
    kept->pixels += pixels;
    return cairo_surface_reference(scaled);
}

// The patch stretched over a dw × dh surface at its origin.
void PaintStretched(cairo_t* cr, cairo_surface_t* image, const RECT& src, int dw, int dh) {
    cairo_pattern_t* pattern = PatchPattern(image, src, RECT{0, 0, dw, dh}, false, false);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

// The patch scaled to dw × dh once, the same pixels the pattern gives at that size.
cairo_surface_t* ScaledPatchOf(cairo_surface_t* image, const RECT& src, int dw, int dh) {
    return KeptSurfaceOf(image, src, dw, dh, GridKey{},
                         [&](cairo_t* cr) { PaintStretched(cr, image, src, dw, dh); });
}

// A stretched patch comes from its kept scaled surface (`keep`), or from one scaled for this draw alone;
// either way scaled at its own origin, so that sampling sees the same coordinates wherever it lands.
// Very large stretches and tiles are drawn from the pattern.
void DrawPatch(cairo_t* cr, cairo_surface_t* image, const RECT& src, const RECT& dst, bool tiledX, bool tiledY,
               double alpha, bool keep = true) {
    const int sw = src.right - src.left, sh = src.bottom - src.top;
    const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    cairo_save(cr);
    skinkit::ClipRect(cr, dst);
    const bool stretched =
        !tiledX && !tiledY && (sw != dw || sh != dh) && static_cast<long>(dw) * dh <= kLargestKeptPixels;
    cairo_surface_t* scaled = nullptr;
    if (stretched && keep) {
        scaled = ScaledPatchOf(image, src, dw, dh);
    } else if (stretched) {
        scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh);
        cairo_t* own = cairo_create(scaled);
        PaintStretched(own, image, src, dw, dh);
        cairo_destroy(own);
    }
    cairo_pattern_t* pattern = nullptr;
    if (scaled) cairo_set_source_surface(cr, scaled, dst.left, dst.top);
    else cairo_set_source(cr, pattern = PatchPattern(image, src, dst, tiledX, tiledY));
    if (alpha >= 1.0) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    if (pattern) cairo_pattern_destroy(pattern);
    if (scaled) cairo_surface_destroy(scaled);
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
    const int sw = s.right - s.left, sh = s.bottom - s.top;
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    const bool corners = cl > 0 || cr_ > 0 || ct > 0 || cb > 0;
    if (!corners && hole) return; // the middle is all of it
    // At its own size, and whole, the grid is the picture itself.
    if (!corners || (sw == dw && sh == dh && !hole)) {
        DrawPatch(cr, surface, s, d, !corners && tiledX, !corners && tiledY, alpha);
        return;
    }
    auto eachCell = [&](auto&& draw) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const bool middle = row == 1 && col == 1;
                if (middle && hole) continue;
                draw(RECT{sx[col], sy[row], sx[col + 1], sy[row + 1]}, RECT{dx[col], dy[row], dx[col + 1], dy[row + 1]},
                     middle && tiledX, middle && tiledY);
            }
        }
    };
    cairo_surface_t* grid = nullptr;
    if (static_cast<long>(dw) * dh <= kLargestKeptPixels) {
        const GridKey key{RECT{std::max(cl, 0), std::max(ct, 0), std::max(cr_, 0), std::max(cb, 0)}, true, hole,
                          tiledX, tiledY};
        grid = KeptSurfaceOf(surface, s, dw, dh, key, [&](cairo_t* target) {
            // The cells do not overlap: together they are the pixels each would put down on its own.
            eachCell([&](const RECT& src, const RECT& dst, bool cellTiledX, bool cellTiledY) {
                // Not kept on their own: the grid holds them (and the kept list is locked meanwhile).
                const RECT at{dst.left - d.left, dst.top - d.top, dst.right - d.left, dst.bottom - d.top};
                DrawPatch(target, surface, src, at, cellTiledX, cellTiledY, 1.0, false);
            });
        });
    }
    if (!grid) {
        eachCell([&](const RECT& src, const RECT& dst, bool cellTiledX, bool cellTiledY) {
            DrawPatch(cr, surface, src, dst, cellTiledX, cellTiledY, alpha);
        });
        return;
    }
    cairo_save(cr);
    skinkit::ClipRect(cr, d);
    cairo_set_source_surface(cr, grid, d.left, d.top);
    if (alpha >= 1.0) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(grid);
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
