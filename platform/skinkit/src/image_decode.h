#pragma once
// Picture decoding (PNG, JPEG, BMP, GIF with all frames) from memory into cairo surfaces.
#include <cstdint>
#include <memory>
#include <vector>

#include "skinkit/image.h"

namespace skinkit {

// Null when the bytes are not a picture stb_image can read. A non-zero mask turns pixels of that RGB
// transparent.
std::unique_ptr<DuiLib::TImageInfo> DecodeImage(const std::vector<uint8_t>& bytes, DWORD mask);

} // namespace skinkit
