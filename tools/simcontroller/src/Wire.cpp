#include "Wire.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace simcontroller::wire {

uint8_t Sum(std::span<const uint8_t> bytes) {
    return uint8_t(std::accumulate(bytes.begin(), bytes.end(), 0u) & 0xFF);
}

uint16_t Crc16(std::span<const uint8_t> bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

Bytes ShortPacket(uint8_t command, std::span<const uint8_t> params) {
    if (params.size() > 251) throw std::invalid_argument("short packet parameters exceed 251 bytes");
    Bytes packet{kShortMark, uint8_t(params.size() + 4), command};
    packet.insert(packet.end(), params.begin(), params.end());
    packet.push_back(Sum(packet));
    return packet;
}

Bytes LongPacket(uint8_t command, std::span<const uint8_t> payload) {
    if (payload.size() > 0xFFFF) throw std::invalid_argument("long packet payload exceeds 65535 bytes");
    Bytes packet{kLongMark, command, uint8_t(payload.size()), uint8_t(payload.size() >> 8)};
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

std::vector<Bytes> ToReports(const Bytes& packet, size_t reportSize) {
    std::vector<Bytes> reports;
    if (packet.size() >= 4 && packet[0] == kLongMark) {
        if (reportSize <= kFrameOverhead || reportSize > 255)
            throw std::invalid_argument("report size cannot carry frames");
        const size_t perFrame = reportSize - kFrameOverhead;
        const size_t payloadLength = std::min<size_t>(GetLE16(packet, 2), packet.size() - 4);
        uint8_t index = 1;
        for (size_t at = 0; at < payloadLength; at += perFrame, ++index) {
            const size_t chunk = std::min(perFrame, payloadLength - at);
            Bytes frame(reportSize, 0);
            frame[0] = kLongMark;
            frame[1] = uint8_t(chunk + kFrameOverhead);
            frame[2] = packet[1];
            frame[3] = index;
            std::copy_n(packet.begin() + 4 + at, chunk, frame.begin() + kFrameHeader);
            frame[kFrameHeader + chunk] = Sum(std::span(frame).first(kFrameHeader + chunk));
            reports.push_back(std::move(frame));
        }
        return reports;
    }
    if (packet.size() > reportSize) throw std::invalid_argument("packet longer than one report");
    Bytes report(packet);
    report.resize(reportSize, 0);
    reports.push_back(std::move(report));
    return reports;
}

}  // namespace simcontroller::wire
