#pragma once
// Picture decoding (PNG, JPEG, BMP, GIF with all frames) from memory into cairo surfaces.
#include <cstdint>
#include <memory>
#include <vector>

#include "skinkit/image.h"

namespace skinkit {

// Most a picture may decode to, all frames together: a picture is a skin file anyone may replace, and
// a few bytes can declare an enormous canvas or thousands of frames.
constexpr uint64_t kMaxDecodedBytes = 64u << 20;
constexpr int kMaxPictureSide = 16384;

// Null when the bytes are not a picture stb_image can read, or when what they declare would decode to
// more than the limits above. A non-zero mask turns pixels of that RGB transparent.
std::unique_ptr<DuiLib::TImageInfo> DecodeImage(const std::vector<uint8_t>& bytes, DWORD mask);

// Image descriptors of a GIF's block stream, counted without decoding; stops at the trailer or at the
// first block that does not parse (the decoder stops there too).
int CountGifFrames(const std::vector<uint8_t>& bytes);

} // namespace skinkit
