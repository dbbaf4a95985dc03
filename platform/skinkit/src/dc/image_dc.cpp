#include <algorithm>

#include "skinkit/dc.h"

namespace platform::gdi {

ImageDC::ImageDC(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height)),
      m_dc(CreateSurfaceDC(m_surface)) {}

ImageDC::~ImageDC() {
    if (m_dc) DeleteSurfaceDC(m_dc);
    cairo_surface_destroy(m_surface);
}

cairo_t* ImageDC::cairo() const {
    return GetDCCairo(m_dc);
}

DWORD ImageDC::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    if (!data) return 0;
    const int stride = cairo_image_surface_get_stride(m_surface);
    const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    const uint32_t a = px >> 24;
    if (a == 0) return 0;
    auto unpremultiply = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    const uint32_t r = unpremultiply((px >> 16) & 0xFF);
    const uint32_t g = unpremultiply((px >> 8) & 0xFF);
    const uint32_t b = unpremultiply(px & 0xFF);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void ImageDC::Clear(DWORD argb) {
    cairo_t* cr = cairo();
    if (!cr) return;
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_flush(m_surface);
}

bool ImageDC::WritePng(const std::string& path) const {
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace platform::gdi
