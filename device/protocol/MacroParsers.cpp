#include "protocol/MacroParsers.h"

#include "protocol/Utils.h"

namespace {

// The reply of a fixed 220-byte definition slot.
constexpr std::array<uint8_t, 4> kDefKeyBytes = {LongPacketLayout::kMark, CParserGetDefProfile::kCommand, 0xDC,
                                                 0x00};

}  // namespace

bool CParserGetDefProfile::Encode() {
    CScopeLog trace("CParserGetDefProfile::Encode");
    EncodeShortRequest(m_request, kCommand);
    return true;
}

int32_t CParserGetDefProfile::GetCmdRespByteSize() {
    CScopeLog trace("CParserGetDefProfile::GetCmdRespByteSize");
    return int32_t(MacroDefinitionReplyLayout::kMinSize);
}

const uint8_t* CParserGetDefProfile::GetCmdRespKeyBytes(int32_t& count) {
    CScopeLog trace("CParserGetDefProfile::GetCmdRespKeyBytes");
    count = int32_t(kDefKeyBytes.size());
    return kDefKeyBytes.data();
}

bool CParserGetDefProfile::Decode(const std::vector<uint8_t>& reply) {
    CScopeLog trace("CParserGetDefProfile::Decode");
    using L = MacroDefinitionReplyLayout;
    if (reply.size() < L::kMinSize) return false;

    const CByteReader in(reply.data(), reply.size());
    uint8_t head = 0, command = 0;
    uint16_t length = 0, crc = 0, defLength = 0, loopTime = 0;
    std::array<uint8_t, 4> lead{};
    if (!in.U8<L::Mark>(head) || !in.U8<L::Command>(command) || !in.U16LE<L::PayloadLength>(length) ||
        !in.U16BE<L::Crc>(crc) || !in.U16BE<L::Length>(defLength) || !in.U16BE<L::LoopTime>(loopTime) ||
        !in.Copy(L::Lead::offset, lead.size(), lead.data()))
        return false;
    if (head != LongPacketLayout::kMark || command != kCommand) return false;

    // The payload must hold the header fields, and the CRC covers all of it after the CRC itself.
    const size_t payloadEnd = LongPacketLayout::kHeaderSize + size_t(length);
    if (payloadEnd < L::kEntries || payloadEnd > reply.size()) return false;
    const std::span<const uint8_t> covered = in.Span(L::Crc::end, payloadEnd - L::Crc::end);
    if (Utils::crc16_1021(covered.data(), covered.size()) != crc) return false;

    std::vector<Entry> entries;
    for (size_t at = L::kEntries; at + L::kEntrySize <= payloadEnd; at += L::kEntrySize) {
        Entry entry{};
        in.Copy(at, entry.size(), entry.data());
        entries.push_back(entry);
    }

    m_nHead = head;
    m_nCmd = command;
    m_nLength = length;
    m_nCrc = crc;
    m_nDefLength = defLength;
    m_lead = lead;
    m_nLoopTime = loopTime;
    m_entries = std::move(entries);
    return true;
}
