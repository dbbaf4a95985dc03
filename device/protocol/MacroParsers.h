#pragma once
// Parsers of the macro definition read (long reply A4 D9) and write (long request A4 D8).
#include "protocol/ParserBase.h"

#include <vector>

// The macro definition reply, declared once.
struct MacroDefinitionReplyLayout {
    using Mark = LongPacketLayout::Mark;
    using Command = LongPacketLayout::Command;
    using PayloadLength = LongPacketLayout::PayloadLength;
    using Crc = Field<4, 2>;          // big-endian on the wire, over the payload after itself
    using Length = Field<6, 2>;       // big-endian
    using Lead = Field<8, 4>;         // lead byte, trigger key, trigger key bit, mode bits
    using LoopTime = Field<12, 2>;    // big-endian
    static constexpr size_t kEntries = 14;
    static constexpr size_t kEntrySize = 6;
    static constexpr size_t kMinSize = 26;
};
static_assert(MacroDefinitionReplyLayout::LoopTime::end == MacroDefinitionReplyLayout::kEntries);

// A5 05 D9 index sum, answered by the macro definition of that slot: at least 26 bytes.
class CParserGetDefProfile final : public CParserBase {
public:
    static constexpr uint8_t kCommand = 0xD9;
    using Index = Field<3, 1>;
    using Entry = std::array<uint8_t, MacroDefinitionReplyLayout::kEntrySize>;

    CParserGetDefProfile() : CParserBase("CParserGetDefProfile") {}
    void SetIndex(uint8_t index) { CByteWriter(m_request).U8<Index>(index); }
    bool Encode() override;
    bool Decode(const std::vector<uint8_t>& reply) override;
    int32_t GetCmdRespByteSize() override;
    const uint8_t* GetCmdRespKeyBytes(int32_t& count) override;
    std::span<const uint8_t> GetRequest() const override { return m_request; }

    uint16_t GetPayloadLength() const { return m_nLength; }
    // The CRC in host order.
    uint16_t GetCrc() const { return m_nCrc; }
    uint16_t GetDefLength() const { return m_nDefLength; }
    const std::array<uint8_t, 4>& GetLead() const { return m_lead; }
    uint16_t GetLoopTime() const { return m_nLoopTime; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::array<uint8_t, 5> m_request{};
    uint8_t m_nHead = 0;
    uint8_t m_nCmd = 0;
    uint16_t m_nLength = 0;
    uint16_t m_nCrc = 0;
    uint16_t m_nDefLength = 0;
    std::array<uint8_t, 4> m_lead{};
    uint16_t m_nLoopTime = 0;
    std::vector<Entry> m_entries;
};

// The macro definition writes: the device object builds the whole long packet (6-byte frames here,
// 10-byte frames in the later form); the parser only recognises and keeps the A5 05 D8 reply.
class CParserSetDefProfile final : public CShortReplyParser<0xD8, 5> {
public:
    CParserSetDefProfile() : CShortReplyParser("CParserSetDefProfile") {}
    // The request is the caller's packet, so there is nothing to complete.
    bool Encode() override {
        CScopeLog trace(TraceName("Encode"));
        return true;
    }
    std::span<const uint8_t> GetRequest() const override { return {}; }
    uint8_t GetResult() const { return ReplyByte(Result::offset); }
};

class CParserSetDefProfilev35 final : public CShortReplyParser<0xD8, 5> {
public:
    CParserSetDefProfilev35() : CShortReplyParser("CParserSetDefProfilev35") {}
    bool Encode() override {
        CScopeLog trace(TraceName("Encode"));
        return true;
    }
    std::span<const uint8_t> GetRequest() const override { return {}; }
    uint8_t GetResult() const { return ReplyByte(Result::offset); }
};
