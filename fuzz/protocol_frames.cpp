// Controller frames and replies: the reports of a long packet put back together, and the reply of
// every synchronous exchange decoded by its parser. The first byte chooses which.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "protocol/Parsers.h"
#include "protocol/RecvPacket.h"

namespace {

// The reply parsers, each decoding the bytes and reading back what it kept.
template <class Parser, class Read> void DecodeWith(const std::vector<uint8_t>& reply, Read read) {
    Parser parser;
    parser.Encode();
    int32_t count = 0;
    parser.GetCmdRespKeyBytes(count);
    parser.GetCmdRespByteSize();
    if (parser.Decode(reply)) read(parser);
    AcceptExchangeReply(parser, reply.empty() ? 1 : reply[0], reply);
}

void DecodeReply(uint8_t which, const std::vector<uint8_t>& reply) {
    auto none = [](auto&) {};
    switch (which % 20) {
    case 0:
        DecodeWith<CParserGetMode>(reply, [](auto& p) { (void)p.GetMark(); });
        break;
    case 1:
        DecodeWith<CParserGetMode2>(reply, [](auto& p) { (void)p.GetMark(); });
        break;
    case 2:
        DecodeWith<CParserTestMode>(reply, [](auto& p) { (void)p.GetValue(); });
        break;
    case 3:
        DecodeWith<CParserLaunchKeymap>(reply, [](auto& p) { (void)p.GetResult(); });
        break;
    case 4:
        DecodeWith<CParserGetMacroList>(reply, [](auto& p) { (void)p.GetMacroProfileSize(); });
        break;
    case 5:
        DecodeWith<CParserGetProfileSize>(reply, [](auto& p) {
            (void)p.GetBoardLength();
            (void)p.GetPaLength();
            (void)p.GetDefLength();
        });
        break;
    case 6:
        DecodeWith<CParserGetUUID>(reply, none);
        break;
    case 7:
        DecodeWith<CParserGetKvzrVer>(reply, [](auto& p) { (void)p.GetVersion(); });
        break;
    case 8:
        DecodeWith<CParserSetScreenRecord>(reply, [](auto& p) { (void)p.GetValue(); });
        break;
    case 9:
        DecodeWith<CParserGetUsbSwitchStatus>(reply, [](auto& p) { (void)p.GetValue(); });
        break;
    case 10:
        DecodeWith<CParserKeydownReport>(reply, [](auto& p) {
            (void)p.GetKeys();
            (void)p.GetState();
        });
        break;
    case 11:
        DecodeWith<CParserStartScreenRecord>(reply, [](auto& p) { (void)p.GetValue(); });
        break;
    case 12:
        DecodeWith<CParserBeginUpgradeMCU>(reply, [](auto& p) { (void)p.GetResult(); });
        break;
    case 13:
        DecodeWith<CParserEndUpgradeMCU>(reply, [](auto& p) { (void)p.GetResult(); });
        break;
    case 14:
        DecodeWith<CParserGetDefProfile>(reply, [](auto& p) {
            (void)p.GetCrc();
            (void)p.GetDefLength();
            (void)p.GetLoopTime();
            (void)p.GetEntries().size();
        });
        break;
    case 15:
        DecodeWith<CParserGetBaseProfile_240_v34>(reply, [](auto& p) { (void)p.GetImage()[0]; });
        break;
    case 16:
        DecodeWith<CParserGetBaseProfile_240_v35>(reply, [](auto& p) { (void)p.GetImage()[0]; });
        break;
    case 17:
        DecodeWith<CParserGetBaseProfile_280_v36>(reply, [](auto& p) { (void)p.GetImage()[0]; });
        break;
    case 18:
        DecodeWith<CParserGetBaseProfile_484_v37>(reply, [](auto& p) { (void)p.GetImage()[0]; });
        break;
    default:
        DecodeWith<CParserSetDefProfile>(reply, none);
        break;
    }
}

// A long packet of the given payload length arriving in reports of the given size: the rest of the
// input cut into such reports.
void Reassemble(fuzz::Input& in) {
    const uint16_t payloadLength = in.Word();
    const uint16_t reportSize = static_cast<uint16_t>(in.Byte() % 80);
    CRecvPacket packet(payloadLength, reportSize);
    const size_t step = reportSize == 0 ? 1 : reportSize;
    while (!in.Empty()) {
        const auto report = in.Take(step);
        packet << report;
        packet.IsEnd();
        packet.CalcMaxId();
    }
    if (packet.IsValid() && packet.IsEnd()) {
        std::vector<uint8_t> longPacket;
        packet >> longPacket;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    fuzz::Input in(data, size);
    const uint8_t which = in.Byte();
    if (which & 0x80)
        Reassemble(in);
    else
        DecodeReply(which, in.RestVector());
    return 0;
}
