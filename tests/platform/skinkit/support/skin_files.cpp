#include "skin_files.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <zip.h>

#include <cstring>

namespace skintest {

void WriteZip(const std::string& path, const Entries& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr) << path;
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

namespace {

std::vector<unsigned char> Rgba(int w, int h, const PixelFn& pixel) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixel(x, y);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = c >> 24;
        }
    }
    return rgba;
}

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::string MakePng(int w, int h, const PixelFn& pixel) {
    const std::vector<unsigned char> rgba = Rgba(w, h, pixel);
    std::string out;
    stbi_write_png_to_func(Append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::string MakeBmp(int w, int h, const PixelFn& pixel) {
    const std::vector<unsigned char> rgba = Rgba(w, h, pixel);
    std::string out;
    stbi_write_bmp_to_func(Append, &out, w, h, 4, rgba.data());
    return out;
}

std::string MakeJpeg(int w, int h, const PixelFn& pixel) {
    const std::vector<unsigned char> rgba = Rgba(w, h, pixel);
    std::string out;
    stbi_write_jpg_to_func(Append, &out, w, h, 4, rgba.data(), 95);
    return out;
}

std::string MakeTwoFrameGif() {
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, // screen, 2-colour table
        0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,                                     // red, blue
        0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,                         // 10 hundredths
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,             // frame 1
        0x02, 0x02, 0x44, 0x01, 0x00,                                           // index 0
        0x21, 0xF9, 0x04, 0x00, 0x19, 0x00, 0x00, 0x00,                         // 25 hundredths
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,             // frame 2
        0x02, 0x02, 0x4C, 0x01, 0x00,                                           // index 1
        0x3B,
    };
    return std::string(reinterpret_cast<const char*>(gif), sizeof(gif));
}

} // namespace skintest
