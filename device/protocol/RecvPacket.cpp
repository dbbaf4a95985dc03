#include "protocol/RecvPacket.h"

#include "protocol/PacketFormat.h"

#include "Log.h"

#include <algorithm>

CRecvPacket::CRecvPacket(uint16_t payloadLength, uint16_t reportSize)
    : m_nTotalSize(payloadLength), m_nReportSize(reportSize) {
    CScopeLog trace("CRecvPacket::CRecvPacket");
    m_nMaxId = CalcMaxId();
    m_bValid = IsUsableReportSize(reportSize) && m_nMaxId <= kMaxFrameIndex;
}

CRecvPacket::~CRecvPacket() { CScopeLog trace("CRecvPacket::~CRecvPacket"); }

int32_t CRecvPacket::CalcMaxId() const {
    CScopeLog trace("CRecvPacket::CalcMaxId");
    return FrameCount(m_nTotalSize, m_nReportSize);
}

uint8_t CRecvPacket::Checksum(const uint8_t* bytes, size_t count) {
    CScopeLog trace("CRecvPacket::Checksum");
    return Sum8(bytes, count);
}

CRecvPacket& CRecvPacket::operator<<(std::span<const uint8_t> report) {
    CScopeLog trace("CRecvPacket::operator <<");
    if (!m_bValid) return *this;

    const CByteReader frame(report);
    uint8_t mark = 0, length = 0, command = 0, index = 0, sum = 0;
    if (!frame.U8<FrameLayout::Mark>(mark) || !frame.U8<FrameLayout::Length>(length) ||
        !frame.U8<FrameLayout::Command>(command) || !frame.U8<FrameLayout::Index>(index)) {
        m_bValid = false;
        return *this;
    }
    if (m_frames.empty()) {
        m_nHead = mark;
        m_nCmd = command;
    }
    const bool fits = length > FrameLayout::kOverhead && frame.U8(size_t(length) - 1, sum);
    if (mark != m_nHead || command != m_nCmd || index != m_nCount + 1 || m_nCount >= m_nMaxId || !fits ||
        Checksum(report.data(), size_t(length) - 1) != sum) {
        m_bValid = false;
        return *this;
    }
    const std::span<const uint8_t> chunk = frame.Span(FrameLayout::kPayload, length - FrameLayout::kOverhead);
    m_frames.emplace_back(chunk.begin(), chunk.end());
    ++m_nCount;
    return *this;
}

bool CRecvPacket::IsEnd() const {
    CScopeLog trace("CRecvPacket::IsEnd");
    return m_bValid && m_nCount >= m_nMaxId;
}

const CRecvPacket& CRecvPacket::operator>>(std::vector<uint8_t>& longPacket) const {
    CScopeLog trace("CRecvPacket::operator >>");
    size_t chunkBytes = 0;
    for (const auto& chunk : m_frames) chunkBytes += chunk.size();
    longPacket.assign(LongPacketLayout::kHeaderSize + std::max<size_t>(m_nTotalSize, chunkBytes), 0);

    CByteWriter out(longPacket);
    out.U8<LongPacketLayout::Mark>(m_nHead);
    out.U8<LongPacketLayout::Command>(m_nCmd);
    out.U16LE<LongPacketLayout::PayloadLength>(m_nTotalSize);
    size_t at = LongPacketLayout::kHeaderSize;
    for (const auto& chunk : m_frames) {
        out.Copy(at, chunk.data(), chunk.size());
        at += chunk.size();
    }
    return *this;
}
