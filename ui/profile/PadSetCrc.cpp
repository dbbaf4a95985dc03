#include <array>

#include "Log.h"
#include "profile/ProfileAdaptor.h"

namespace {

// CRC-16 of each nibble value under the reflected polynomial 0xA001.
constexpr auto kNibbleTable = [] {
    std::array<uint16_t, 16> table{};
    for (uint16_t n = 0; n < 16; ++n) {
        uint16_t crc = n;
        for (int bit = 0; bit < 4; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        table[n] = crc;
    }
    return table;
}();

} // namespace

uint16_t CProfileAdaptor::crc16_1021(const uint8_t* pData, size_t nCount) {
    CScopeLog trace("CProfileAdaptor::crc16_1021");
    uint16_t crc = 0xFFFF;
    if (!pData) return crc;
    for (size_t i = 0; i < nCount; ++i) {
        crc = uint16_t((crc >> 4) ^ kNibbleTable[(crc ^ pData[i]) & 0x0F]);
        crc = uint16_t((crc >> 4) ^ kNibbleTable[(crc ^ (pData[i] >> 4)) & 0x0F]);
    }
    return crc;
}
