#include "vendorupgrade/UfwImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vendorupgrade {
namespace {

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void WriteU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

bool Printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// A zero-terminated printable text inside its field; the bytes after the terminator must be zero.
bool ReadText(std::span<const uint8_t> field, std::string& text) {
    auto end = std::find(field.begin(), field.end(), uint8_t(0));
    if (end == field.end()) return false;
    text.assign(field.begin(), end);
    return Printable(text) && std::all_of(end, field.end(), [](uint8_t b) { return b == 0; });
}

bool WriteText(std::vector<uint8_t>& b, size_t at, size_t field, const std::string& text) {
    if (text.size() >= field || !Printable(text)) return false;
    std::copy(text.begin(), text.end(), b.begin() + std::ptrdiff_t(at));
    return true;
}

} // namespace

const char* UfwErrorName(UfwError error) {
    switch (error) {
    case UfwError::None: return "none";
    case UfwError::TooShort: return "too short";
    case UfwError::BadMagic: return "bad magic";
    case UfwError::BadVersion: return "bad version";
    case UfwError::BadFamily: return "bad family";
    case UfwError::BadText: return "bad text";
    case UfwError::BadCount: return "bad code count";
    case UfwError::BadHeaderCrc: return "bad header CRC";
    case UfwError::TrailingBytes: return "trailing bytes";
    case UfwError::BadPayloadCrc: return "bad payload CRC";
    }
    return "unknown";
}

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    const auto& table = CrcTable();
    crc = ~crc;
    for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

UfwError ParseUfwHeader(std::span<const uint8_t> bytes, UfwImage& image, uint32_t& payloadLength,
                        uint32_t& payloadCrc) {
    using namespace ufw_offset;
    if (bytes.size() < kUfwHeaderSize) return UfwError::TooShort;
    if (std::memcmp(bytes.data() + kMagic, kUfwMagic, sizeof kUfwMagic) != 0) return UfwError::BadMagic;
    if (ReadU32(bytes, kHeaderCrc) != Crc32(bytes.first(kHeaderCrc))) return UfwError::BadHeaderCrc;
    if ((bytes[kVersion] | bytes[kVersion + 1] << 8) != kUfwVersion) return UfwError::BadVersion;
    const uint8_t family = bytes[kFamily];
    if (family != kFamilyFirst && family != kFamilySecond) return UfwError::BadFamily;
    const size_t count = bytes[kAcceptedCount];
    if (count > kUfwMaxAccepted) return UfwError::BadCount;

    UfwImage parsed;
    parsed.family = family;
    if (!ReadText(bytes.subspan(kProductCode, kUfwTextSize), parsed.productCode) ||
        !ReadText(bytes.subspan(kPid, kUfwTextSize), parsed.pid))
        return UfwError::BadText;
    for (size_t i = 0; i < kUfwMaxAccepted; ++i) {
        std::string code;
        if (!ReadText(bytes.subspan(kAccepted + i * kUfwCodeSize, kUfwCodeSize), code)) return UfwError::BadText;
        if (i < count) {
            if (code.empty()) return UfwError::BadText;
            parsed.accepted.push_back(code);
        } else if (!code.empty()) {
            return UfwError::BadCount;
        }
    }
    payloadLength = ReadU32(bytes, kPayloadLength);
    payloadCrc = ReadU32(bytes, kPayloadCrc);
    image = std::move(parsed);
    return UfwError::None;
}

UfwError ParseUfwImage(std::span<const uint8_t> bytes, UfwImage& image, uint32_t* headerCrc, uint32_t* payloadCrc) {
    UfwImage parsed;
    uint32_t length = 0, crc = 0;
    if (UfwError e = ParseUfwHeader(bytes, parsed, length, crc); e != UfwError::None) return e;
    const size_t available = bytes.size() - kUfwHeaderSize;
    if (available < length) return UfwError::TooShort;
    if (available > length) return UfwError::TrailingBytes;
    auto payload = bytes.subspan(kUfwHeaderSize, length);
    if (Crc32(payload) != crc) return UfwError::BadPayloadCrc;
    parsed.payload.assign(payload.begin(), payload.end());
    if (headerCrc) *headerCrc = ReadU32(bytes, ufw_offset::kHeaderCrc);
    if (payloadCrc) *payloadCrc = crc;
    image = std::move(parsed);
    return UfwError::None;
}

bool BuildUfwImage(const UfwImage& image, std::vector<uint8_t>& bytes) {
    using namespace ufw_offset;
    if (image.family != kFamilyFirst && image.family != kFamilySecond) return false;
    if (image.accepted.size() > kUfwMaxAccepted || image.payload.size() > UINT32_MAX) return false;
    std::vector<uint8_t> out(kUfwHeaderSize, 0);
    std::memcpy(out.data() + kMagic, kUfwMagic, sizeof kUfwMagic);
    out[kVersion] = uint8_t(kUfwVersion);
    out[kVersion + 1] = uint8_t(kUfwVersion >> 8);
    out[kFamily] = image.family;
    out[kAcceptedCount] = uint8_t(image.accepted.size());
    if (!WriteText(out, kProductCode, kUfwTextSize, image.productCode) || !WriteText(out, kPid, kUfwTextSize, image.pid))
        return false;
    for (size_t i = 0; i < image.accepted.size(); ++i)
        if (image.accepted[i].empty() || !WriteText(out, kAccepted + i * kUfwCodeSize, kUfwCodeSize, image.accepted[i]))
            return false;
    WriteU32(out, kPayloadLength, uint32_t(image.payload.size()));
    WriteU32(out, kPayloadCrc, Crc32(image.payload));
    WriteU32(out, kHeaderCrc, Crc32(std::span<const uint8_t>(out).first(kHeaderCrc)));
    out.insert(out.end(), image.payload.begin(), image.payload.end());
    bytes = std::move(out);
    return true;
}

bool AcceptsProductCode(const UfwImage& image, const std::string& code) {
    return !code.empty() && std::find(image.accepted.begin(), image.accepted.end(), code) != image.accepted.end();
}

} // namespace vendorupgrade
