#include "pages/DeviceReplies.h"

#include <cstring>

namespace {

// The packet when it holds at least `params` parameter bytes after its three lead bytes.
const uint8_t* Packet(WPARAM block, size_t params) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(block);
    if (!bytes || bytes[1] < 4 + params) return nullptr;
    return bytes;
}

template <class T> T Load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

std::optional<stDeviceMode> ReadDeviceMode(WPARAM block) {
    const uint8_t* p = Packet(block, 2);
    if (!p) return std::nullopt;
    return stDeviceMode{p[3], p[4]};
}

std::optional<uint8_t> ReadRateOfReturn(WPARAM block) {
    const uint8_t* p = Packet(block, 1);
    if (!p) return std::nullopt;
    return p[3];
}

std::optional<stStepAccuracy> ReadStepAccuracy(WPARAM block) {
    const uint8_t* p = Packet(block, 3);
    if (!p) return std::nullopt;
    const bool hasExtra = p[1] >= 8;
    return stStepAccuracy{uint16_t(p[4] | (p[5] << 8)), p[3] == 0, hasExtra, hasExtra ? p[6] : uint8_t(0)};
}

std::optional<stSmartFlags> ReadSmartFlags(WPARAM block) {
    const uint8_t* p = Packet(block, 3);
    if (!p) return std::nullopt;
    return stSmartFlags{p[3] != 0, p[4] != 0, p[5] != 0};
}

std::optional<stCalibrationReply> ReadCalibration(WPARAM block) {
    const uint8_t* p = Packet(block, 3);
    if (!p) return std::nullopt;
    return stCalibrationReply{p[3], p[4], p[5] > 100 ? uint8_t(100) : p[5]};
}

std::optional<stKeyState> ReadKeyReport(WPARAM block) {
    const auto* p = reinterpret_cast<const uint8_t*>(block);
    if (!p || p[1] < 32) return std::nullopt;
    return stKeyState{Load<uint32_t>(p + 3),
                      Load<int16_t>(p + 7),
                      Load<int16_t>(p + 9),
                      Load<int16_t>(p + 11),
                      Load<int16_t>(p + 13),
                      p[15],
                      p[16]};
}

std::optional<stKeyState> ReadKeyRecord(LPARAM record) {
    const auto* p = reinterpret_cast<const uint8_t*>(record);
    if (!p) return std::nullopt;
    return stKeyState{Load<uint32_t>(p),
                      Load<int16_t>(p + 4),
                      Load<int16_t>(p + 6),
                      Load<int16_t>(p + 8),
                      Load<int16_t>(p + 10),
                      p[12],
                      p[13]};
}
