#include "protocol/Utils.h"

#include "Log.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace Utils {

const uint8_t* sunday_find_byte(const uint8_t* text, size_t textLength, const uint8_t* pattern,
                                size_t patternLength) {
    CScopeLog trace("Utils::sunday_find_byte");
    if (patternLength == 0) return text;
    if (!text || !pattern || textLength < patternLength) return nullptr;

    std::array<size_t, 256> shift;
    shift.fill(patternLength + 1);
    for (size_t j = 0; j < patternLength; ++j) shift[pattern[j]] = patternLength - j;

    size_t i = 0;
    while (i + patternLength <= textLength) {
        if (std::memcmp(text + i, pattern, patternLength) == 0) return text + i;
        if (i + patternLength >= textLength) break;
        i += shift[text[i + patternLength]];
    }
    return nullptr;
}

std::string BytesToStr(const uint8_t* bytes, size_t count) {
    CScopeLog trace("Utils::BytesToStr");
    std::string text;
    if (!bytes) return text;
    text.reserve(count * 3);
    char digits[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02X ", bytes[i]);
        text += digits;
    }
    return text;
}

namespace {

// The CRC of each nibble value under the reflected polynomial, so a byte costs two table steps.
constexpr std::array<uint16_t, 16> MakeNibbleTable() {
    std::array<uint16_t, 16> table{};
    for (uint16_t nibble = 0; nibble < 16; ++nibble) {
        uint16_t crc = nibble;
        for (int bit = 0; bit < 4; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        table[nibble] = crc;
    }
    return table;
}
constexpr std::array<uint16_t, 16> kNibbleTable = MakeNibbleTable();

}  // namespace

uint16_t crc16_1021(const uint8_t* bytes, size_t count) {
    CScopeLog trace("Utils::crc16_1021");
    uint16_t crc = 0xFFFF;
    if (!bytes) return crc;
    for (size_t i = 0; i < count; ++i) {
        crc = uint16_t((crc >> 4) ^ kNibbleTable[(crc ^ bytes[i]) & 0x0F]);
        crc = uint16_t((crc >> 4) ^ kNibbleTable[(crc ^ (bytes[i] >> 4)) & 0x0F]);
    }
    return crc;
}

}  // namespace Utils
