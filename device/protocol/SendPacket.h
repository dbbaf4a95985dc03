#pragma once
// Cuts a long packet into report-sized frames for the send thread.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class CSendPacket {
public:
    explicit CSendPacket(uint16_t reportSize);

    // Splits a long packet (A4, command, payload length, payload) into frames. Splits only while no
    // frames are held. A packet shorter than its header says, one that needs more frames than an
    // index byte can count, or a report size the framing cannot serve clears the valid flag and
    // makes no frames.
    CSendPacket& operator<<(std::span<const uint8_t> longPacket);
    // Takes the next frame, zero-padded to the report size; with none left, clears the valid flag.
    bool NextFrame(std::vector<uint8_t>& frame);

    bool IsValid() const { return m_bValid; }
    int32_t GetCount() const { return m_nCount; }
    int32_t GetMaxId() const { return m_nMaxId; }

private:
    uint16_t m_nTotalSize = 0;
    uint16_t m_nReportSize;
    std::deque<std::vector<uint8_t>> m_frames;
    bool m_bValid = true;
    int32_t m_nCount = 0;
    int32_t m_nMaxId = 0;
    uint8_t m_nHead = 0;
    uint8_t m_nCmd = 0;
};
