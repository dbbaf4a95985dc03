#include "skinkit/dc.h"

#include <mutex>
#include <unordered_set>

#include "win32/errors.h"

namespace platform::gdi {
namespace {

struct DeviceContext {
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Live DCs, so that a stale or foreign HDC is refused instead of dereferenced.
std::mutex g_lock;
std::unordered_set<const void*>& LiveSet() {
    static std::unordered_set<const void*> live;
    return live;
}

DeviceContext* Lookup(HDC dc) {
    if (!dc) return nullptr;
    std::lock_guard<std::mutex> hold(g_lock);
    return LiveSet().count(dc) ? reinterpret_cast<DeviceContext*>(dc) : nullptr;
}

} // namespace

HDC CreateSurfaceDC(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* ctx = new DeviceContext{cairo_surface_reference(surface), cr};
    HDC dc = reinterpret_cast<HDC>(ctx);
    std::lock_guard<std::mutex> hold(g_lock);
    LiveSet().insert(dc);
    return dc;
}

bool DeleteSurfaceDC(HDC dc) {
    DeviceContext* ctx = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!dc || !LiveSet().erase(dc)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        ctx = reinterpret_cast<DeviceContext*>(dc);
    }
    cairo_destroy(ctx->cr);
    cairo_surface_destroy(ctx->surface);
    delete ctx;
    return true;
}

cairo_t* GetDCCairo(HDC dc) {
    DeviceContext* ctx = Lookup(dc);
    if (!ctx) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return ctx->cr;
}

cairo_surface_t* GetDCSurface(HDC dc) {
    DeviceContext* ctx = Lookup(dc);
    if (!ctx) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return ctx->surface;
}

} // namespace platform::gdi
