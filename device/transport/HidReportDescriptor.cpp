#include "transport/HidReportDescriptor.h"

namespace {

// Short-item prefixes with their size bits masked off.
constexpr uint8_t kInput = 0x80, kEndCollection = 0xC0;
constexpr uint8_t kReportSize = 0x74, kReportCount = 0x94;
// A long item: its data size in the next byte, its tag in the one after.
constexpr uint8_t kLongItem = 0xFE;

}  // namespace

int HidInputReportBytes(const uint8_t* descriptor, size_t length) {
    if (!descriptor) return 0;
    uint64_t reportSize = 0, reportCount = 0, inputBits = 0;
    size_t at = 0;
    while (at < length) {
        const uint8_t prefix = descriptor[at];
        if (prefix == kLongItem) {
            if (at + 1 >= length) break;
            at += 3 + size_t(descriptor[at + 1]);
            continue;
        }
        const size_t dataSize = (prefix & 3) == 3 ? 4 : size_t(prefix & 3);
        if (at + 1 + dataSize > length) break;
        const uint8_t* data = descriptor + at + 1;
        uint64_t value = 0;
        for (size_t i = dataSize; i-- > 0;) value = value << 8 | data[i];

        switch (prefix & 0xFC) {
        case kReportSize: reportSize = dataSize ? data[0] : 0; break;
        case kReportCount: reportCount = value; break;
        case kInput: inputBits += reportCount * reportSize; break;
        case kEndCollection: reportSize = reportCount = 0; break;
        default: break;
        }
        at += 1 + dataSize;
    }
    // Output and Feature items are not counted: the OUT direction uses the input report's size.
    const uint64_t bytes = (inputBits + 7) / 8;
    return bytes > uint64_t(INT32_MAX) ? INT32_MAX : int(bytes);
}
