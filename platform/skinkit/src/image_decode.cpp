#include "image_decode.h"

#include <stb_image.h>

#include <algorithm>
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

// Skips a run of data sub-blocks (length byte, then that many bytes; a zero length ends the run).
bool SkipSubBlocks(const std::vector<uint8_t>& bytes, size_t& at) {
    while (at < bytes.size()) {
        const size_t length = bytes[at++];
        if (length == 0) return true;
        at += length;
    }
    return false;
}

// Whether decoding would stay within the limits, from the header alone.
bool WithinLimits(const std::vector<uint8_t>& bytes, const stbi_uc* buffer, int length) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(buffer, length, &width, &height, &channels)) return false;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    const uint64_t frames = IsGif(bytes) ? static_cast<uint64_t>(std::max(1, CountGifFrames(bytes))) : 1;
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u * frames <= kMaxDecodedBytes;
}

} // namespace

int CountGifFrames(const std::vector<uint8_t>& bytes) {
    if (!IsGif(bytes) || bytes.size() < 13) return 0;
    size_t at = 13;
    const uint8_t flags = bytes[10];
    if (flags & 0x80) at += 3u * (2u << (flags & 7));
    int frames = 0;
    while (at < bytes.size()) {
        const uint8_t block = bytes[at++];
        if (block == 0x3B) break;
        if (block == 0x21) {
            if (++at > bytes.size() || !SkipSubBlocks(bytes, at)) break;
        } else if (block == 0x2C) {
            if (at + 9 > bytes.size()) break;
            const uint8_t local = bytes[at + 8];
            at += 9;
            if (local & 0x80) at += 3u * (2u << (local & 7));
            ++at; // LZW minimum code size
            if (at > bytes.size()) break;
            ++frames;
            if (!SkipSubBlocks(bytes, at)) break;
        } else {
            break;
        }
    }
    return frames;
}

std::unique_ptr<DuiLib::TImageInfo> DecodeImage(const std::vector<uint8_t>& bytes, DWORD mask) {
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return nullptr;
    const auto* buffer = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    if (!WithinLimits(bytes, buffer, length)) return nullptr;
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
