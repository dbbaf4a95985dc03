// Skin pictures: any bytes decoded as PNG, JPEG, BMP or GIF (all frames) with a colour key, and the
// GIF frame count that bounds the decoding.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    skinkit::CountGifFrames(bytes);
    skinkit::DecodeImage(bytes, 0xFFFF00FF);
    return 0;
}
