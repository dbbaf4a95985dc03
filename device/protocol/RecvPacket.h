#pragma once
// Puts the frames of one long packet back together for the receive thread.
#include <cstdint>
#include <span>
#include <vector>

class CRecvPacket {
public:
    // A packet of payloadLength bytes arriving in reports of reportSize bytes. A report size the
    // framing cannot serve makes the packet invalid from the start.
    CRecvPacket(uint16_t payloadLength, uint16_t reportSize);
    ~CRecvPacket();

    // Adds one received report. A frame is accepted only when it carries the mark and command of the
    // packet's first frame, the next index, a length that fits the report and a correct sum, and the
    // packet still awaits frames; anything else makes the packet invalid, and an invalid packet takes
    // no further frames.
    CRecvPacket& operator<<(std::span<const uint8_t> report);
    // All frames of a valid packet have arrived.
    bool IsEnd() const;
    int32_t CalcMaxId() const;
    // The contiguous long packet: mark, command, payload length (little-endian), the chunks in order.
    const CRecvPacket& operator>>(std::vector<uint8_t>& longPacket) const;

    bool IsValid() const { return m_bValid; }
    static uint8_t Checksum(const uint8_t* bytes, size_t count);

private:
    uint16_t m_nTotalSize;
    uint16_t m_nReportSize;
    std::vector<std::vector<uint8_t>> m_frames;
    bool m_bValid = true;
    int32_t m_nCount = 0;
    int32_t m_nMaxId = 0;
    uint8_t m_nHead = 0;
    uint8_t m_nCmd = 0;
};
