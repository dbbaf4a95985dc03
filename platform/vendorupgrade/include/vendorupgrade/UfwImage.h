#pragma once
// The UFW image: a fixed header naming the chip family, the image's own product code and PID text, the
// product codes of the devices it may be written to, and a payload guarded by CRC-32. The check images
// of the device library and the UFW files of a firmware upgrade are both of this form.
//
// Header (little-endian, 204 bytes): "UFWS", u16 version 1, u8 family (1 or 2), u8 number of accepted
// codes (0 to 16), product code text [28], PID text [28], 16 accepted codes [8 each], u32 payload
// length, u32 payload CRC-32, u32 CRC-32 of the 200 header bytes before it. Texts end with a zero byte
// inside their field and hold printable ASCII only; unused bytes are zero.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vendorupgrade {

inline constexpr char kUfwMagic[4] = {'U', 'F', 'W', 'S'};
inline constexpr uint16_t kUfwVersion = 1;
inline constexpr size_t kUfwTextSize = 28;   // product code and PID fields, terminator included
inline constexpr size_t kUfwCodeSize = 8;    // one accepted product code, terminator included
inline constexpr size_t kUfwMaxAccepted = 16;
inline constexpr size_t kUfwHeaderSize = 204;

namespace ufw_offset {
inline constexpr size_t kMagic = 0, kVersion = 4, kFamily = 6, kAcceptedCount = 7, kProductCode = 8,
                        kPid = 36, kAccepted = 64, kPayloadLength = 192, kPayloadCrc = 196, kHeaderCrc = 200;
}
static_assert(ufw_offset::kAccepted + kUfwMaxAccepted * kUfwCodeSize == ufw_offset::kPayloadLength);
static_assert(ufw_offset::kHeaderCrc + 4 == kUfwHeaderSize);

// Chip families: the first library serves family 1, the second family 2.
enum UfwFamily : uint8_t { kFamilyFirst = 1, kFamilySecond = 2 };

struct UfwImage {
    uint8_t family = kFamilyFirst;
    std::string productCode;
    std::string pid;
    std::vector<std::string> accepted;
    std::vector<uint8_t> payload;
};

enum class UfwError {
    None,
    TooShort,       // fewer bytes than a header, or than the payload length says
    BadMagic,
    BadVersion,
    BadFamily,
    BadText,        // a text without terminator in its field, or with a byte outside printable ASCII
    BadCount,       // more accepted codes than slots
    BadHeaderCrc,
    TrailingBytes,  // bytes after the payload
    BadPayloadCrc,
};

const char* UfwErrorName(UfwError error);

// CRC-32 (reflected, polynomial 0xEDB88320, initial and final value 0xFFFFFFFF).
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

// Checks the whole image and fills `image`; the CRCs read from the header come back when asked for.
UfwError ParseUfwImage(std::span<const uint8_t> bytes, UfwImage& image, uint32_t* headerCrc = nullptr,
                       uint32_t* payloadCrc = nullptr);
// Checks only the header (the payload may follow or not) and fills `image` without payload.
UfwError ParseUfwHeader(std::span<const uint8_t> bytes, UfwImage& image, uint32_t& payloadLength,
                        uint32_t& payloadCrc);

// The image's bytes; false (nothing written) when a text is too long or not printable ASCII, a code
// list is longer than 16, or the family is not 1 or 2.
bool BuildUfwImage(const UfwImage& image, std::vector<uint8_t>& bytes);

// Whether the image may be written to a device of this product code.
bool AcceptsProductCode(const UfwImage& image, const std::string& code);

} // namespace vendorupgrade
