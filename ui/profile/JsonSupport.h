#pragma once
// What the JSON conversions of the profile share: trimming, strict parsing, compact writing, the
// exception log line, and checked conversions of JSON values. A checked conversion throws the JSON
// library's own exceptions, so that one handler per operation logs every kind of bad input the same way.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace profile_json {

using json = nlohmann::json;

// Without the blanks, carriage returns and line feeds at both ends.
std::string Trimmed(std::string text);
// Throws json::parse_error for anything that is not one JSON text; comments are not allowed. A text
// nested or sized beyond the bounds of JsonBounds.h throws json::out_of_range before it is parsed.
json Parse(const std::string& text);
// Compact, object members in ascending byte order of their names; bytes that are not UTF-8 are
// replaced, so writing never throws.
std::string Dump(const json& value);

// "<trace> <line>, nlohmann::json::exception, <message>".
void LogException(const char* pszTrace, int nLine, const json::exception& e);

// An integer JSON number from nMin to nMax; anything else (fractions and booleans included) throws.
int64_t IntegerOf(const json& value, int64_t nMin, int64_t nMax);
inline uint8_t ByteOf(const json& value) {
    return uint8_t(IntegerOf(value, 0, 255));
}
inline int8_t SignedByteOf(const json& value) {
    return int8_t(IntegerOf(value, -128, 127));
}
inline uint16_t WordOf(const json& value) {
    return uint16_t(IntegerOf(value, 0, 65535));
}
inline int IntOf(const json& value) {
    return int(IntegerOf(value, INT32_MIN, INT32_MAX));
}
// The string member, or a throw when it is missing or no string.
const std::string& StringOf(const json& value);
// A JSON array of at most nMax byte numbers; anything else throws.
std::vector<uint8_t> BytesOf(const json& value, size_t nMax);

// Upper-case hexadecimal without prefix or leading zeros ("0" for zero).
std::string HexText(uint32_t dwValue);
// A hexadecimal text as strtoul reads it: leading blanks, one sign, a 0x or 0X prefix, digits up to the
// first other character (none gives 0), a minus giving the two's complement. Not a string, or more
// than 32 bits, throws.
uint32_t HexTextOf(const json& value);

// Throws json::type_error or json::out_of_range with the message.
[[noreturn]] void ThrowTypeError(const std::string& strMessage, const json& context);
[[noreturn]] void ThrowOutOfRange(const std::string& strMessage, const json& context);

} // namespace profile_json
