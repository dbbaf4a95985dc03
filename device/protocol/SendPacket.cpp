#include "protocol/SendPacket.h"

#include "protocol/PacketFormat.h"
#include "Log.h"
#include "win32/errors.h"

#include <algorithm>

CSendPacket::CSendPacket(uint16_t reportSize) : m_nReportSize(reportSize) { CScopeLog trace("CSendPacket::CSendPacket"); }

CSendPacket& CSendPacket::operator<<(std::span<const uint8_t> longPacket) {
    CScopeLog trace("CSendPacket::operator <<");
    if (!m_frames.empty()) return *this;

    const CByteReader packet(longPacket);
    uint16_t payloadLength = 0;
    if (!IsUsableReportSize(m_nReportSize) || !packet.U8<LongPacketLayout::Mark>(m_nHead) ||
        !packet.U8<LongPacketLayout::Command>(m_nCmd) ||
        !packet.U16LE<LongPacketLayout::PayloadLength>(payloadLength)) {
        m_bValid = false;
        SetLastError(ERROR_INVALID_PARAMETER);
        return *this;
    }
    m_nTotalSize = payloadLength;
    m_nMaxId = FrameCount(payloadLength, m_nReportSize);
    const std::span<const uint8_t> payload = packet.Span(LongPacketLayout::kHeaderSize, payloadLength);
    // An index past 255 would wrap to 1 and restart the receiver's reassembly.
    if (payload.size() != payloadLength || m_nMaxId > kMaxFrameIndex) {
        m_bValid = false;
        SetLastError(ERROR_INVALID_PARAMETER);
        return *this;
    }

    size_t taken = 0;
    for (int32_t index = 1; index <= m_nMaxId; ++index) {
        const size_t chunk = std::min<size_t>(m_nReportSize - FrameLayout::kOverhead, payload.size() - taken);
        const size_t frameLength = chunk + FrameLayout::kOverhead;
        std::vector<uint8_t> frame(frameLength);
        CByteWriter out(frame);
        out.U8<FrameLayout::Mark>(m_nHead);
        out.U8<FrameLayout::Length>(static_cast<uint8_t>(frameLength));
        out.U8<FrameLayout::Command>(m_nCmd);
        out.U8<FrameLayout::Index>(static_cast<uint8_t>(index));
        out.Copy(FrameLayout::kPayload, payload.data() + taken, chunk);
        out.U8(frameLength - 1, Sum8(frame.data(), frameLength - 1));
        taken += chunk;
        m_frames.push_back(std::move(frame));
    }
    return *this;
}

bool CSendPacket::NextFrame(std::vector<uint8_t>& frame) {
    if (m_frames.empty()) {
        m_bValid = false;
        return false;
    }
    std::vector<uint8_t>& next = m_frames.front();
    frame.assign(std::max<size_t>(m_nReportSize, next.size()), 0);
    CByteWriter(frame).Copy(0, next.data(), next.size());
    m_frames.pop_front();
    ++m_nCount;
    return true;
}
