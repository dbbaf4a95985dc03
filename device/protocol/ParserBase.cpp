#include "protocol/ParserBase.h"

CParserBase::CParserBase(const char* className) : m_pszClassName(className) {
    CScopeLog trace(TraceName(className));
}

CParserBase::~CParserBase() { CScopeLog trace(TraceName((std::string("~") + m_pszClassName).c_str())); }

uint8_t CParserBase::Checksum(const uint8_t* bytes, size_t count) {
    CScopeLog trace("CParserBase::Checksum");
    return Sum8(bytes, count);
}

bool PrepareExchange(CParserBase& parser, CExchangeRequest& exchange) {
    if (!parser.Encode()) return false;
    exchange.request = parser.GetRequest();
    exchange.keyCount = 0;
    exchange.keyBytes = parser.GetCmdRespKeyBytes(exchange.keyCount);
    if (!exchange.keyBytes) exchange.keyCount = 0;
    exchange.timeoutMs = parser.GetTimeoutMs();
    return true;
}

bool AcceptExchangeReply(CParserBase& parser, uint8_t errorCode, const std::vector<uint8_t>& reply) {
    if (errorCode != 0 && reply.size() != size_t(parser.GetCmdRespByteSize())) return false;
    return parser.Decode(reply);
}

bool DecodeShortReply(const std::vector<uint8_t>& reply, uint8_t command, std::span<uint8_t> kept) {
    using L = ShortPacketLayout;
    const CByteReader in(reply.data(), reply.size() < kept.size() ? reply.size() : kept.size());
    uint8_t mark = 0, length = 0, cmd = 0, sum = 0;
    if (in.Size() != kept.size() || !in.U8<L::Mark>(mark) || !in.U8<L::Length>(length) ||
        !in.U8<L::Command>(cmd) || !in.U8(kept.size() - 1, sum))
        return false;
    // A reply whose own length differs from the fixed size would leave fields outside the packet.
    if (mark != L::kMark || cmd != command || length != kept.size()) return false;
    if (Sum8(reply.data(), size_t(length) - 1) != sum) return false;
    in.Copy(0, kept.size(), kept.data());
    return true;
}

void EncodeShortRequest(std::span<uint8_t> request, uint8_t command) {
    using L = ShortPacketLayout;
    CByteWriter out(request);
    out.U8<L::Mark>(L::kMark);
    out.U8<L::Length>(static_cast<uint8_t>(request.size()));
    out.U8<L::Command>(command);
    out.U8(request.size() - 1, Sum8(request.data(), request.size() - 1));
}
