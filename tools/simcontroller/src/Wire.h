#pragma once
// The controller's own side of the packet formats, kept apart from the device library's so that each
// checks the other.
#include "simcontroller/Model.h"

#include <cstdint>
#include <span>
#include <vector>

namespace simcontroller::wire {

constexpr uint8_t kShortMark = 0xA5;
constexpr uint8_t kLongMark = 0xA4;
constexpr size_t kFrameHeader = 4;   // mark, frame length, command, index
constexpr size_t kFrameOverhead = 5; // the header and the trailing sum

uint8_t Sum(std::span<const uint8_t> bytes);
// CRC-16/MODBUS, bit by bit.
uint16_t Crc16(std::span<const uint8_t> bytes);

// A5, length, command, parameters, sum.
Bytes ShortPacket(uint8_t command, std::span<const uint8_t> params);
// A4, command, payload length (little-endian), payload.
Bytes LongPacket(uint8_t command, std::span<const uint8_t> payload);

// The reports that carry a packet to the host: a short packet as one report, a long packet as its
// frames; each zero-padded to the report size.
std::vector<Bytes> ToReports(const Bytes& packet, size_t reportSize);

inline void PutBE16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}
inline uint16_t GetBE16(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t((bytes[at] << 8) | bytes[at + 1]);
}
inline uint16_t GetLE16(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace simcontroller::wire
