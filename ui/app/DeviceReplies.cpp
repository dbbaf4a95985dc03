#include "app/DeviceReplies.h"

#include <cstdio>
#include <cwctype>

namespace device_replies {
namespace {

BlockRelease g_release = nullptr;

// Any version text longer than this many digits is above every threshold.
constexpr int kMaxVersionDigits = 15;
constexpr uint64_t kFeatureThreshold = 0x292828;

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

} // namespace

void SetBlockRelease(BlockRelease release) {
    g_release = release;
}

void ReleaseBlock(const void* block) {
    if (block && g_release) g_release(const_cast<void*>(block));
}

bool IsKnownProfileSize(int size) {
    return size == 240 || size == 280 || size == 484;
}

int ProfileSizeForProtocol(int protocolCode) {
    switch (protocolCode) {
    case 0x34:
    case 0x35:
        return 240;
    case 0x36:
        return 280;
    case 0x37:
        return 484;
    default:
        return 0;
    }
}

bool IsKnownProtocol(int protocolCode) {
    return ProfileSizeForProtocol(protocolCode) != 0;
}

std::string FormatDeviceUUID(const uint8_t* block) {
    std::string text;
    char digits[3];
    for (int i = 3; i <= 10; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", block[i]);
        text += digits;
    }
    return text;
}

ProfileSizeReply ReadProfileSize(const uint8_t* block) {
    auto word = [block](int at) { return int(block[at]) | int(block[at + 1]) << 8; };
    return {word(3), word(5), word(7)};
}

bool IsVersionAboveFeatureThreshold(const wchar_t* version) {
    if (!version) return false;
    uint64_t value = 0;
    int significant = 0;
    for (const wchar_t* c = version; HexDigit(*c) >= 0; ++c) {
        value = value << 4 | uint64_t(HexDigit(*c));
        if (value != 0 && ++significant > kMaxVersionDigits) return true;
    }
    return value > kFeatureThreshold;
}

} // namespace device_replies
