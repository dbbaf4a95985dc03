// The command parsers: the request each encodes, the reply it awaits and what it accepts.
#include "protocol/Parsers.h"
#include "protocol/Utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint8_t SumOf(const Bytes& bytes) {
    unsigned sum = 0;
    for (uint8_t b : bytes) sum += b;
    return uint8_t(sum);
}

Bytes Short(uint8_t command, Bytes params) {
    Bytes packet{0xA5, uint8_t(params.size() + 4), command};
    packet.insert(packet.end(), params.begin(), params.end());
    packet.push_back(SumOf(packet));
    return packet;
}

void PutBE16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}

// A profile reply A4 D6, the size, then the image whose first two bytes are its CRC (big-endian).
Bytes ProfileReply(uint16_t imageSize) {
    Bytes reply{0xA4, 0xD6, uint8_t(imageSize), uint8_t(imageSize >> 8)};
    for (size_t i = 0; i < imageSize; ++i) reply.push_back(uint8_t(i * 13 + 1));
    PutBE16(reply, 6, imageSize);
    PutBE16(reply, 4, Utils::crc16_1021(reply.data() + 6, imageSize - 2u));
    return reply;
}

// A macro definition slot reply: 220 payload bytes holding 35 six-byte entries.
Bytes MacroReply() {
    Bytes reply{0xA4, 0xD9, 0xDC, 0x00};
    reply.resize(4 + 220, 0);
    PutBE16(reply, 6, 220);
    reply[8] = 0x11, reply[9] = 0x22, reply[10] = 0x33, reply[11] = 0x44;
    PutBE16(reply, 12, 0x0102);
    for (size_t i = 14; i < reply.size(); ++i) reply[i] = uint8_t(i);
    PutBE16(reply, 4, Utils::crc16_1021(reply.data() + 6, 218));
    return reply;
}

template <class P, class Prepare>
std::function<std::unique_ptr<CParserBase>()> Make(Prepare prepare) {
    return [prepare] {
        auto parser = std::make_unique<P>();
        prepare(*parser);
        return std::unique_ptr<CParserBase>(std::move(parser));
    };
}
template <class P>
std::function<std::unique_ptr<CParserBase>()> Make() {
    return Make<P>([](P&) {});
}
template <class P, class Fn>
std::function<void(CParserBase&)> Check(Fn check) {
    return [check](CParserBase& parser) { check(static_cast<P&>(parser)); };
}

struct ParserCase {
    std::string name;
    std::function<std::unique_ptr<CParserBase>()> make;
    bool encodes;
    Bytes request;  // as sent; empty when there is none or the caller builds it
    int32_t replySize;
    Bytes key;      // empty: the parser awaits no reply
    int32_t timeoutMs;
    Bytes reply;    // a well-formed reply (empty: nothing to decode)
    size_t corruptAt;
    std::function<void(CParserBase&)> check;
};

Bytes ImageRequest(uint8_t lo, uint8_t hi, size_t imageSize) {
    Bytes request{0xA4, 0xD7, lo, hi};
    for (size_t i = 0; i < imageSize; ++i) request.push_back(uint8_t(i));
    return request;
}

template <class P>
std::function<std::unique_ptr<CParserBase>()> MakeSetProfile() {
    return Make<P>([](P& p) {
        auto image = p.GetImage();
        for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i);
    });
}

template <class P>
std::function<void(CParserBase&)> CheckImage(const Bytes& reply) {
    return Check<P>([reply](P& p) {
        auto image = p.GetImage();
        uint16_t crc = 0;
        std::memcpy(&crc, image.data(), 2);
        EXPECT_EQ(crc, uint16_t(reply[4] << 8 | reply[5])) << "CRC in host order";
        EXPECT_TRUE(std::equal(image.begin() + 2, image.end(), reply.begin() + 6));
    });
}

std::vector<ParserCase> Cases() {
    const Bytes v240 = ProfileReply(240), v280 = ProfileReply(280), v484 = ProfileReply(484);
    const Bytes mark = {'V', 'Q', '-', 'K', 'Q', '7', 'L', 0, 0};
    Bytes mode16 = {0x12, 0x34, 0};
    mode16.insert(mode16.end(), mark.begin(), mark.end());
    Bytes mode19 = {1, 0, 2, 0, 3, 0};
    mode19.insert(mode19.end(), mark.begin(), mark.end());
    const Bytes uuid = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71};
    Bytes macroList(16, 0);
    PutBE16(macroList, 2, 0x00DC);
    const Bytes chunk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes transfer(64, 0);
    transfer[0] = 0xA5, transfer[1] = 16, transfer[2] = 0x88;
    std::copy(chunk.begin(), chunk.end(), transfer.begin() + 3);
    transfer[63] = SumOf(Bytes(transfer.begin(), transfer.begin() + 15));

    return {
        {"GetMode", Make<CParserGetMode>(), true, {0xA5, 0x04, 0xE2, 0x8B}, 16, {0xA5, 0x10, 0xE2}, 5000,
         Short(0xE2, mode16), 15, Check<CParserGetMode>([](CParserGetMode& p) {
             EXPECT_EQ(p.GetMark(), "VQ-KQ7L");
             EXPECT_EQ(p.GetReply()[3], 0x12);
         })},
        {"GetMode2", Make<CParserGetMode2>(), true, {0xA5, 0x04, 0xE2, 0x8B}, 19, {0xA5, 0x13, 0xE2}, 5000,
         Short(0xE2, mode19), 18, Check<CParserGetMode2>([](CParserGetMode2& p) { EXPECT_EQ(p.GetMark(), "VQ-KQ7L"); })},
        {"TestMode", Make<CParserTestMode>([](auto& p) { p.SetOnOff(1); }), true, {0xA5, 0x05, 0x19, 0x01, 0xC4}, 5,
         {0xA5, 0x05, 0x19}, 5000, {0xA5, 0x05, 0x19, 0x01, 0xC4}, 4,
         Check<CParserTestMode>([](auto& p) { EXPECT_EQ(p.GetValue(), 1); })},
        {"GetBaseProfile_240_v34", Make<CParserGetBaseProfile_240_v34>(), true, {0xA5, 0x04, 0xD6, 0x7F}, 244,
         {0xA4, 0xD6, 0xF0, 0x00}, 5000, v240, 100, CheckImage<CParserGetBaseProfile_240_v34>(v240)},
        {"GetBaseProfile_240_v35", Make<CParserGetBaseProfile_240_v35>(), true, {0xA5, 0x04, 0xD6, 0x7F}, 244,
         {0xA4, 0xD6, 0xF0, 0x00}, 5000, v240, 243, CheckImage<CParserGetBaseProfile_240_v35>(v240)},
        {"GetBaseProfile_280_v36", Make<CParserGetBaseProfile_280_v36>(), true, {0xA5, 0x04, 0xD6, 0x7F}, 284,
         {0xA4, 0xD6, 0x18, 0x01}, 5000, v280, 6, CheckImage<CParserGetBaseProfile_280_v36>(v280)},
        {"GetBaseProfile_484_v37", Make<CParserGetBaseProfile_484_v37>(), true, {0xA5, 0x04, 0xD6, 0x7F}, 488,
         {0xA4, 0xD6, 0xE4, 0x01}, 5000, v484, 300, CheckImage<CParserGetBaseProfile_484_v37>(v484)},
        {"SetBaseProfile_240_v34", MakeSetProfile<CParserSetBaseProfile_240_v34>(), true, ImageRequest(0xF0, 0, 240), 5,
         {0xA5, 0x05, 0xD7}, 5000, {0xA5, 0x05, 0xD7, 0x01, 0x82}, 4,
         Check<CParserSetBaseProfile_240_v34>([](auto& p) { EXPECT_EQ(p.GetResult(), 1); })},
        {"SetBaseProfile_240_v35", MakeSetProfile<CParserSetBaseProfile_240_v35>(), true, ImageRequest(0xF0, 0, 240), 5,
         {0xA5, 0x05, 0xD7}, 5000, Short(0xD7, {0}), 4,
         Check<CParserSetBaseProfile_240_v35>([](auto& p) { EXPECT_EQ(p.GetResult(), 0); })},
        {"SetBaseProfile_280_v36", MakeSetProfile<CParserSetBaseProfile_280_v36>(), true, ImageRequest(0x18, 1, 280), 5,
         {0xA5, 0x05, 0xD7}, 5000, Short(0xD7, {0}), 4, nullptr},
        {"SetBaseProfile_484_v37", MakeSetProfile<CParserSetBaseProfile_484_v37>(), true, ImageRequest(0xE4, 1, 484), 5,
         {0xA5, 0x05, 0xD7}, 5000, Short(0xD7, {0}), 4, nullptr},
        {"GetDefProfile", Make<CParserGetDefProfile>([](auto& p) { p.SetIndex(3); }), true,
         {0xA5, 0x05, 0xD9, 0x03, 0x86}, 26, {0xA4, 0xD9, 0xDC, 0x00}, 5000, MacroReply(), 100,
         Check<CParserGetDefProfile>([](auto& p) {
             EXPECT_EQ(p.GetPayloadLength(), 220);
             EXPECT_EQ(p.GetDefLength(), 220);
             EXPECT_EQ(p.GetLead(), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
             EXPECT_EQ(p.GetLoopTime(), 0x0102);
             ASSERT_EQ(p.GetEntries().size(), 35u);
             EXPECT_EQ(p.GetEntries()[0][0], 14);
             EXPECT_EQ(p.GetEntries()[34][5], 14 + 34 * 6 + 5);
         })},
        {"SetDefProfile", Make<CParserSetDefProfile>(), true, {}, 5, {0xA5, 0x05, 0xD8}, 5000, Short(0xD8, {0}), 4,
         Check<CParserSetDefProfile>([](auto& p) { EXPECT_EQ(p.GetResult(), 0); })},
        {"SetDefProfilev35", Make<CParserSetDefProfilev35>(), true, {}, 5, {0xA5, 0x05, 0xD8}, 5000, Short(0xD8, {2}), 4,
         Check<CParserSetDefProfilev35>([](auto& p) { EXPECT_EQ(p.GetResult(), 2); })},
        {"LaunchKeymap", Make<CParserLaunchKeymap>([](auto& p) { p.SetOnOff(1); }), true,
         {0xA5, 0x05, 0xFB, 0x01, 0xA6}, 5, {0xA5, 0x05, 0xFB}, 500, Short(0xFB, {0}), 4,
         Check<CParserLaunchKeymap>([](auto& p) { EXPECT_EQ(p.GetResult(), 0); })},
        {"KeydownReport", Make<CParserKeydownReport>(), false, {}, 12, {0xA5, 0x0C, 0x02}, 5000,
         Short(0x02, {0x00, 0x00, 0x01, 0x00, 0x01, 0, 0, 0}), 11,
         Check<CParserKeydownReport>([](auto& p) {
             EXPECT_EQ(p.GetKeys(), 0x100u);
             EXPECT_EQ(p.GetState(), 1);
         })},
        {"GetMacroList", Make<CParserGetMacroList>(), true, {0xA5, 0x04, 0xD5, 0x7E}, 20, {0xA5, 0x14, 0xD5}, 5000,
         Short(0xD5, macroList), 19, Check<CParserGetMacroList>([](auto& p) { EXPECT_EQ(p.GetMacroProfileSize(), 220); })},
        {"BeginUpgradeMCU", Make<CParserBeginUpgradeMCU>([](auto& p) { p.SetUpgradeData(0x1234, 0x0400); }), true,
         Short(0x86, {0x16, 0x12, 0x34, 0x04, 0x00}), 5, {0xA5, 0x05, 0x86}, 20000, Short(0x86, {0}), 4,
         Check<CParserBeginUpgradeMCU>([](auto& p) { EXPECT_EQ(p.GetResult(), 0); })},
        {"TransUpgradeData", Make<CParserTransUpgradeData>([chunk](auto& p) { p.SetData(chunk.data(), chunk.size()); }),
         true, transfer, 0, {}, 5000, {}, 0, nullptr},
        {"EndUpgradeMCU", Make<CParserEndUpgradeMCU>(), true, {0xA5, 0x04, 0x88, 0x31}, 5, {0xA5, 0x05, 0x88}, 20000,
         Short(0x88, {1}), 4, Check<CParserEndUpgradeMCU>([](auto& p) { EXPECT_EQ(p.GetResult(), 1); })},
        {"Switch2UDiskOn", Make<CParserSwitch2UDisk>([](auto& p) { p.SetMode(0x03); }), true,
         {0xA5, 0x05, 0x05, 0x03, 0xB2}, 0, {}, 5000, {}, 0, nullptr},
        {"Switch2UDiskOff", Make<CParserSwitch2UDisk>([](auto& p) { p.SetMode(0x83); }), true,
         {0xA5, 0x05, 0x05, 0x83, 0x32}, 0, {}, 5000, {}, 0, nullptr},
        {"GetProfileSize", Make<CParserGetProfileSize>(), true, {0xA5, 0x04, 0xD3, 0x7C}, 10, {0xA5, 0x0A, 0xD3}, 3000,
         Short(0xD3, {0xE4, 0x01, 0x40, 0x00, 0xDC, 0x00}), 9, Check<CParserGetProfileSize>([](auto& p) {
             EXPECT_EQ(p.GetBoardLength(), 484);
             EXPECT_EQ(p.GetPaLength(), 64);
             EXPECT_EQ(p.GetDefLength(), 220);
         })},
        {"GetUUID", Make<CParserGetUUID>(), true, {0xA5, 0x0C, 0xEF, 0, 0, 0, 0, 0, 0, 0, 0, 0xA0}, 12,
         {0xA5, 0x0C, 0xEF}, 5000, Short(0xEF, uuid), 11,
         Check<CParserGetUUID>([uuid](auto& p) { EXPECT_TRUE(std::equal(uuid.begin(), uuid.end(), p.GetUuid().begin())); })},
        {"GetKvzrVer", Make<CParserGetKvzrVer>(), true, {0xA5, 0x04, 0x0B, 0xB4}, 5, {0xA5, 0x05, 0x0B}, 5000,
         Short(0x0B, {0x37}), 4, Check<CParserGetKvzrVer>([](auto& p) { EXPECT_EQ(p.GetVersion(), 0x37); })},
        {"StartScreenRecord", Make<CParserStartScreenRecord>(), false, {}, 5, {0xA5, 0x05, 0xFC}, 5000,
         Short(0xFC, {1}), 4, Check<CParserStartScreenRecord>([](auto& p) { EXPECT_EQ(p.GetValue(), 1); })},
        {"SetScreenRecord", Make<CParserSetScreenRecord>([](auto& p) { p.SetOnOff(1); }), true,
         {0xA5, 0x05, 0xFD, 0x01, 0xA8}, 5, {0xA5, 0x05, 0xFD}, 5000, Short(0xFD, {1}), 4,
         Check<CParserSetScreenRecord>([](auto& p) { EXPECT_EQ(p.GetValue(), 1); })},
        {"GetUsbSwitchStatus", Make<CParserGetUsbSwitchStatus>(), true, {0xA5, 0x04, 0xF7, 0xA0}, 5,
         {0xA5, 0x05, 0xF7}, 5000, Short(0xF7, {1}), 4,
         Check<CParserGetUsbSwitchStatus>([](auto& p) { EXPECT_EQ(p.GetValue(), 1); })},
    };
}

void PrintTo(const ParserCase& c, std::ostream* os) { *os << c.name; }

class CommandParser : public ::testing::TestWithParam<ParserCase> {};

TEST_P(CommandParser, EncodesItsRequestAndAwaitsItsReply) {
    const ParserCase& c = GetParam();
    auto parser = c.make();
    ASSERT_EQ(parser->Encode(), c.encodes);
    const std::span<const uint8_t> request = parser->GetRequest();
    EXPECT_EQ(Bytes(request.begin(), request.end()), c.request);
    EXPECT_EQ(parser->GetCmdRespByteSize(), c.replySize);
    EXPECT_EQ(parser->GetTimeoutMs(), c.timeoutMs);

    int32_t count = -1;
    const uint8_t* key = parser->GetCmdRespKeyBytes(count);
    if (c.key.empty()) {
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(count, -1) << "no key leaves the count alone";
    } else {
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(Bytes(key, key + count), c.key);
    }
}

TEST_P(CommandParser, DecodesAWellFormedReplyOnly) {
    const ParserCase& c = GetParam();
    auto parser = c.make();
    parser->Encode();
    if (c.reply.empty()) {
        EXPECT_FALSE(parser->Decode(Short(0x88, {0}))) << "nothing to decode for a request without reply";
        return;
    }
    Bytes tooShort(c.reply.begin(), c.reply.end() - 1);
    EXPECT_FALSE(parser->Decode(tooShort)) << "a reply too short for its fields";
    EXPECT_FALSE(parser->Decode({})) << "an empty reply";
    Bytes corrupt = c.reply;
    corrupt[c.corruptAt] ^= 0x40;
    EXPECT_FALSE(parser->Decode(corrupt)) << "a reply with a byte changed at " << c.corruptAt;
    Bytes otherCommand = c.reply;
    if (c.reply[0] == 0xA5) {
        otherCommand[2] ^= 0x01;
        otherCommand[otherCommand.size() - 1] = SumOf(Bytes(otherCommand.begin(), otherCommand.end() - 1));
    } else {
        otherCommand[1] ^= 0x01;
    }
    EXPECT_FALSE(parser->Decode(otherCommand)) << "a reply of another command";

    ASSERT_TRUE(parser->Decode(c.reply));
    if (c.check) c.check(*parser);
    Bytes longer = c.reply;
    longer.push_back(0xEE);
    EXPECT_TRUE(parser->Decode(longer)) << "bytes after the reply are not looked at";
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandParser, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(ShortReply, ItsOwnLengthMustBeTheFixedSize) {
    CParserGetKvzrVer parser;
    Bytes declaredShorter = {0xA5, 0x04, 0x0B, 0xB4, 0x00};  // sum right for four bytes
    EXPECT_FALSE(parser.Decode(declaredShorter));
    Bytes declaredLonger = {0xA5, 0x06, 0x0B, 0x37, 0xED};
    EXPECT_FALSE(parser.Decode(declaredLonger));
}

TEST(ProfileReply, APayloadOfAnotherSizeFails) {
    // A 280-byte image offered to the 240-byte reader, padded to the size the reader expects.
    Bytes reply = ProfileReply(280);
    CParserGetBaseProfile_240_v34 parser;
    EXPECT_FALSE(parser.Decode(reply));
}

TEST(MacroReply, FewerThanTwentySixBytesFail) {
    Bytes reply = MacroReply();
    reply.resize(25);
    CParserGetDefProfile parser;
    EXPECT_FALSE(parser.Decode(reply));
}

TEST(UpgradeDataParser, MoreThanSixtyBytesAreRefusedAndTheChunkIsKept) {
    CParserTransUpgradeData parser;
    const Bytes sixty(60, 0x01);
    ASSERT_TRUE(parser.SetData(sixty.data(), sixty.size()));
    const Bytes more(61, 0x02);
    EXPECT_FALSE(parser.SetData(more.data(), more.size()));
    parser.Encode();
    const std::span<const uint8_t> request = parser.GetRequest();
    EXPECT_EQ(request[1], 64);
    EXPECT_EQ(request[62], 0x01);
    EXPECT_EQ(request[63], uint8_t(0xA5 + 64 + 0x88 + 60));
}

TEST(ProfileParsers, BothTwoHundredFortyByteFormsAreTheSameOnTheWire) {
    CParserGetBaseProfile_240_v34 v34;
    CParserGetBaseProfile_240_v35 v35;
    v34.Encode();
    v35.Encode();
    EXPECT_TRUE(std::ranges::equal(v34.GetRequest(), v35.GetRequest()));
    EXPECT_EQ(v34.GetCmdRespByteSize(), v35.GetCmdRespByteSize());
    int32_t n34 = 0, n35 = 0;
    const uint8_t* k34 = v34.GetCmdRespKeyBytes(n34);
    const uint8_t* k35 = v35.GetCmdRespKeyBytes(n35);
    EXPECT_EQ(Bytes(k34, k34 + n34), Bytes(k35, k35 + n35));
}

TEST(ParserExchange, PreparingGathersRequestKeyAndTimeout) {
    CParserGetProfileSize parser;
    CExchangeRequest exchange;
    ASSERT_TRUE(PrepareExchange(parser, exchange));
    EXPECT_EQ(Bytes(exchange.request.begin(), exchange.request.end()), (Bytes{0xA5, 0x04, 0xD3, 0x7C}));
    EXPECT_EQ(Bytes(exchange.keyBytes, exchange.keyBytes + exchange.keyCount), (Bytes{0xA5, 0x0A, 0xD3}));
    EXPECT_EQ(exchange.timeoutMs, 3000);

    CParserKeydownReport report;
    EXPECT_FALSE(PrepareExchange(report, exchange)) << "a report is never requested";
}

TEST(ParserExchange, AReplyIsDecodedOnSuccessOrWhenItHasTheExpectedSize) {
    const Bytes good = Short(0x0B, {0x35});
    struct Case {
        uint8_t errorCode;
        Bytes reply;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {0, good, true},
        {0, Bytes(good.begin(), good.end() - 1), false},  // decoded, and too short
        {2, {}, false},                                    // time-out: nothing to decode
        {1, good, true},                                   // the size matches, so it is decoded
        {1, Short(0x0B, {0x35, 0x00}), false},
    };
    for (const Case& c : cases) {
        CParserGetKvzrVer parser;
        EXPECT_EQ(AcceptExchangeReply(parser, c.errorCode, c.reply), c.accepted)
            << "error " << int(c.errorCode) << ", " << c.reply.size() << " bytes";
    }
}

}  // namespace
