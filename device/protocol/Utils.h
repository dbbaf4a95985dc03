#pragma once
// Byte search, hexadecimal dump and the CRC of profile images and macro definitions.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Utils {

// First occurrence of the pattern in the text (Sunday's search), or null. An empty pattern matches at
// the start; a pattern that would end past the text is never compared.
const uint8_t* sunday_find_byte(const uint8_t* text, size_t textLength, const uint8_t* pattern,
                                size_t patternLength);

// Each byte as two upper-case hexadecimal digits and a space, the last byte included.
std::string BytesToStr(const uint8_t* bytes, size_t count);

// CRC-16/MODBUS (reflected 0xA001, initial 0xFFFF, no final XOR), computed a nibble at a time.
// The name is the protocol's own, although the polynomial is not 0x1021.
uint16_t crc16_1021(const uint8_t* bytes, size_t count);

}  // namespace Utils
