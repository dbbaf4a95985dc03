#include "protocol/ShortParsers.h"

#include <algorithm>

namespace {

template <class MarkField>
std::string MarkText(std::span<const uint8_t> reply) {
    const std::span<const uint8_t> mark = CByteReader(reply).Span<MarkField>();
    return std::string(mark.begin(), std::find(mark.begin(), mark.end(), uint8_t(0)));
}

template <class F>
uint16_t LowFirst(std::span<const uint8_t> reply) {
    uint16_t value = 0;
    CByteReader(reply).U16LE<F>(value);
    return value;
}

}  // namespace

std::string CParserGetMode::GetMark() const { return MarkText<Mark>(m_reply); }

std::string CParserGetMode2::GetMark() const { return MarkText<Mark>(m_reply); }

uint16_t CParserGetMacroList::GetMacroProfileSize() const {
    uint16_t value = 0;
    CByteReader(m_reply).U16BE<MacroProfileSize>(value);
    return value;
}

uint16_t CParserGetProfileSize::GetBoardLength() const { return LowFirst<BoardLength>(m_reply); }
uint16_t CParserGetProfileSize::GetPaLength() const { return LowFirst<PaLength>(m_reply); }
uint16_t CParserGetProfileSize::GetDefLength() const { return LowFirst<DefLength>(m_reply); }

std::array<uint8_t, CParserGetUUID::Uuid::width> CParserGetUUID::GetUuid() const {
    std::array<uint8_t, Uuid::width> uuid{};
    CByteReader(m_reply).Copy(Uuid::offset, uuid.size(), uuid.data());
    return uuid;
}

CParserGetUsbSwitchStatus::CParserGetUsbSwitchStatus() : CShortParser("CParserGetUsbSwitchStatus") {
    CByteWriter out(m_request);
    out.U8<ShortPacketLayout::Mark>(ShortPacketLayout::kMark);
    out.U8<ShortPacketLayout::Length>(uint8_t(kRequestSize));
    out.U8<ShortPacketLayout::Command>(kCommand);
}

bool CParserGetUsbSwitchStatus::Encode() {
    CScopeLog trace("CParserGetUsbSwitchStatus::Encode");
    CByteWriter(m_request).U8(kRequestSize - 1, Sum8(m_request.data(), kRequestSize - 1));
    return true;
}

uint32_t CParserKeydownReport::GetKeys() const {
    uint32_t keys = 0;
    CByteReader(m_reply).U32BE<Keys>(keys);
    return keys;
}
