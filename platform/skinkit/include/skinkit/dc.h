#pragma once
// Device contexts over cairo. An HDC here wraps one cairo context on an image surface (a window's back
// buffer, an offscreen canvas, a measuring surface); the kit's renderer and the GDI+ stand-in both take
// the cairo context from it. Single-threaded use per DC, like the windows that own them.
#include <cairo.h>

#include <string>

#include "win32/types.h"

namespace platform::gdi {

// A DC drawing on `surface`, which it keeps referenced until the DC is deleted. Null (last error
// ERROR_INVALID_PARAMETER) for a null or failed surface.
HDC CreateSurfaceDC(cairo_surface_t* surface);
// Frees a DC made by CreateSurfaceDC; false (ERROR_INVALID_HANDLE) for any other value.
bool DeleteSurfaceDC(HDC dc);
// The cairo context of a live DC; null (ERROR_INVALID_HANDLE) for a null, deleted or foreign value.
cairo_t* GetDCCairo(HDC dc);
cairo_surface_t* GetDCSurface(HDC dc);

// An ARGB32 image surface cleared to transparent, with its DC.
class ImageDC {
public:
    ImageDC(int width, int height);
    ~ImageDC();
    ImageDC(const ImageDC&) = delete;
    ImageDC& operator=(const ImageDC&) = delete;

    HDC dc() const { return m_dc; }
    cairo_t* cairo() const;
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Straight (non-premultiplied) 0xAARRGGBB of one pixel; 0 outside the surface.
    DWORD PixelAt(int x, int y) const;
    // Fills the whole surface with one straight ARGB colour (replacing, not blending).
    void Clear(DWORD argb = 0);
    bool WritePng(const std::string& path) const;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    HDC m_dc;
};

} // namespace platform::gdi
