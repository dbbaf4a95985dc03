#pragma once
// Skin files made by the tests: zip archives written with minizip, pictures in every format the kit
// reads, and a small animated GIF.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace skintest {

using Entries = std::vector<std::pair<std::string, std::string>>; // name, bytes (in zip order)

// Writes a zip archive holding `entries` (deflated).
void WriteZip(const std::string& path, const Entries& entries);

// A w×h picture whose pixel (x, y) is pixel(x, y) as straight 0xAARRGGBB.
using PixelFn = std::function<uint32_t(int x, int y)>;
std::string MakePng(int w, int h, const PixelFn& pixel);
std::string MakeBmp(int w, int h, const PixelFn& pixel);
std::string MakeJpeg(int w, int h, const PixelFn& pixel);
// A 1×1 GIF of two frames: red for 100 ms, then blue for 250 ms.
std::string MakeTwoFrameGif();

inline PixelFn Solid(uint32_t argb) {
    return [argb](int, int) { return argb; };
}

} // namespace skintest
