#pragma once
// The three packet forms of the controller protocol, each declared once.
#include "protocol/ByteLayout.h"

#include <cstdint>
#include <span>
#include <vector>

// Short packet, one report: A5, length L (sum byte included), command, L - 4 parameters, sum8.
struct ShortPacketLayout {
    static constexpr uint8_t kMark = 0xA5;
    using Mark = Field<0, 1>;
    using Length = Field<1, 1>;
    using Command = Field<2, 1>;
    static constexpr size_t kParams = 3;
    static constexpr size_t kMinSize = 4;  // a request without parameters: A5 04 cmd sum
    static constexpr size_t kMaxSize = 255;
};
static_assert(ShortPacketLayout::Command::end == ShortPacketLayout::kParams);
static_assert(ShortPacketLayout::kParams + 1 == ShortPacketLayout::kMinSize);

// Long packet as the sender builds it and the receiver hands it on: A4, command, N (little-endian),
// N payload bytes. It carries no sum of its own.
struct LongPacketLayout {
    static constexpr uint8_t kMark = 0xA4;
    using Mark = Field<0, 1>;
    using Command = Field<1, 1>;
    using PayloadLength = Field<2, 2>;
    static constexpr size_t kHeaderSize = 4;
};
static_assert(LongPacketLayout::PayloadLength::end == LongPacketLayout::kHeaderSize);

// One frame of a long packet on the wire: A4, frame length F (header and sum included), command,
// index (1 for the first frame), F - 5 payload bytes, sum8; zero padding up to the report size.
struct FrameLayout {
    using Mark = Field<0, 1>;
    using Length = Field<1, 1>;
    using Command = Field<2, 1>;
    using Index = Field<3, 1>;
    static constexpr size_t kPayload = 4;
    static constexpr size_t kOverhead = 5;  // four header bytes and the sum
    // The receiver learns a packet's payload length from the first frame: the big-endian length
    // field that profile images carry in their third and fourth payload bytes.
    using FirstFramePayloadLength = Field<6, 2>;
};
static_assert(FrameLayout::Index::end == FrameLayout::kPayload);
static_assert(FrameLayout::kPayload + 1 == FrameLayout::kOverhead);
static_assert(FrameLayout::FirstFramePayloadLength::offset == FrameLayout::kPayload + 2);

// Report sizes the framing can serve: a frame needs room for at least one payload byte, and its
// length must fit in one byte.
constexpr int kMinReportSize = 6;
constexpr int kMaxReportSize = 255;
constexpr bool IsUsableReportSize(int reportSize) {
    return reportSize >= kMinReportSize && reportSize <= kMaxReportSize;
}

// Number of frames that carry a payload of n bytes in reports of r bytes (0 for an empty payload or
// an unusable report size).
constexpr int FrameCount(int payloadLength, int reportSize) {
    if (!IsUsableReportSize(reportSize) || payloadLength <= 0) return 0;
    return (payloadLength + reportSize - 6) / (reportSize - 5);
}

// Frame indices are one byte and start at 1.
constexpr int kMaxFrameIndex = 255;

// The sum of the bytes modulo 256, ending every short packet and every frame.
uint8_t Sum8(const uint8_t* bytes, size_t count);

// Puts a short packet into one zero-padded report. A packet longer than the report, or a report size
// the framing cannot serve, fails (ERROR_INVALID_PARAMETER) rather than being cut.
bool MakeShortReport(std::span<const uint8_t> packet, int reportSize, std::vector<uint8_t>& report);
