#include "image_decode.h"

#include <stb_image.h>

#include <cstring>

namespace skinkit {
namespace {

// Straight RGBA bytes → premultiplied native ARGB32; returns whether any pixel is translucent.
bool FillSurface(cairo_surface_t* surface, const unsigned char* rgba, int width, int height, DWORD mask) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const DWORD maskRgb = mask & 0x00FFFFFF;
    bool translucent = false;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
            uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
            if (mask && ((r << 16) | (g << 8) | b) == maskRgb) a = 0;
            if (a < 255) translucent = true;
            r = (r * a + 127) / 255;
            g = (g * a + 127) / 255;
            b = (b * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return translucent;
}

bool IsGif(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

} // namespace

std::unique_ptr<DuiLib::TImageInfo> DecodeImage(const std::vector<uint8_t>& bytes, DWORD mask) {
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return nullptr;
    const auto* buffer = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, frames = 1, channels = 0;
    int* delays = nullptr;
    stbi_uc* pixels = IsGif(bytes)
                          ? stbi_load_gif_from_memory(buffer, length, &delays, &width, &height, &frames, &channels, 4)
                          : stbi_load_from_memory(buffer, length, &width, &height, &channels, 4);
    if (!pixels || width <= 0 || height <= 0 || frames <= 0) {
        stbi_image_free(pixels);
        stbi_image_free(delays);
        return nullptr;
    }
    auto info = std::make_unique<DuiLib::TImageInfo>();
    info->nX = width;
    info->nY = height;
    info->dwMask = mask;
    const size_t frameBytes = static_cast<size_t>(width) * height * 4;
    for (int i = 0; i < frames; ++i) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            info.reset();
            break;
        }
        if (FillSurface(surface, pixels + frameBytes * i, width, height, mask)) info->bAlpha = true;
        info->frames.push_back(surface);
        info->delays.push_back(delays ? delays[i] : 0);
    }
    stbi_image_free(pixels);
    stbi_image_free(delays);
    return info;
}

} // namespace skinkit
