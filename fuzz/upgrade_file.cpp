// Upgrade files: any bytes checked as a whole UFW image and as a header alone, and the accepted product
// codes of an image that passes.
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "vendorupgrade/UfwImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    vendorupgrade::UfwImage image;
    uint32_t headerCrc = 0, payloadCrc = 0;
    const vendorupgrade::UfwError whole = vendorupgrade::ParseUfwImage(bytes, image, &headerCrc, &payloadCrc);
    vendorupgrade::UfwErrorName(whole);
    if (whole == vendorupgrade::UfwError::None) {
        vendorupgrade::AcceptsProductCode(image, image.productCode);
        for (const std::string& code : image.accepted)
            vendorupgrade::AcceptsProductCode(image, code);
        std::vector<uint8_t> rebuilt;
        vendorupgrade::BuildUfwImage(image, rebuilt);
    }
    vendorupgrade::UfwImage header;
    uint32_t payloadLength = 0;
    vendorupgrade::ParseUfwHeader(bytes, header, payloadLength, payloadCrc);
    vendorupgrade::Crc32(bytes);
    return 0;
}
