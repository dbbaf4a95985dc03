// Packet framing, sums, CRC, the byte utilities and the command names of the controller protocol.
#include "protocol/CmdNames.h"
#include "protocol/Packet.h"
#include "protocol/PacketFormat.h"
#include "protocol/RecvPacket.h"
#include "protocol/SendPacket.h"
#include "protocol/Utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes LongPacket(uint8_t command, size_t payloadLength) {
    Bytes packet{0xA4, command, uint8_t(payloadLength), uint8_t(payloadLength >> 8)};
    for (size_t i = 0; i < payloadLength; ++i) packet.push_back(uint8_t(i * 7 + 3));
    return packet;
}

std::vector<Bytes> Split(const Bytes& packet, uint16_t reportSize) {
    CSendPacket sender(reportSize);
    sender << packet;
    std::vector<Bytes> frames;
    Bytes frame;
    while (sender.IsValid() && sender.GetCount() < sender.GetMaxId() && sender.NextFrame(frame))
        frames.push_back(frame);
    return frames;
}

uint8_t SumOf(const Bytes& bytes, size_t count) {
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i) sum += bytes[i];
    return uint8_t(sum);
}

struct SplitCase {
    uint16_t reportSize;
    size_t payloadLength;
    size_t frames;
    uint8_t lastFrameLength;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.payloadLength << " bytes in " << c.reportSize << "-byte reports";
}

class LongPacketSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LongPacketSplit, FramesCarryThePayloadAndJoinBackToTheOriginal) {
    const SplitCase c = GetParam();
    const Bytes packet = LongPacket(0xD7, c.payloadLength);
    const std::vector<Bytes> frames = Split(packet, c.reportSize);
    ASSERT_EQ(frames.size(), c.frames);

    CRecvPacket receiver(uint16_t(c.payloadLength), c.reportSize);
    EXPECT_EQ(receiver.CalcMaxId(), int32_t(c.frames));
    for (size_t i = 0; i < frames.size(); ++i) {
        const Bytes& frame = frames[i];
        const uint8_t length = frame[1];
        ASSERT_EQ(frame.size(), c.reportSize);
        EXPECT_EQ(frame[0], 0xA4);
        EXPECT_EQ(length, i + 1 == frames.size() ? c.lastFrameLength : c.reportSize);
        EXPECT_EQ(frame[2], 0xD7);
        EXPECT_EQ(frame[3], i + 1);
        EXPECT_EQ(frame[length - 1], SumOf(frame, length - 1u));
        for (size_t pad = length; pad < frame.size(); ++pad) EXPECT_EQ(frame[pad], 0) << "padding at " << pad;
        EXPECT_FALSE(receiver.IsEnd());
        receiver << frame;
    }
    if (c.frames == 0) return;
    EXPECT_TRUE(receiver.IsEnd());
    Bytes joined;
    receiver >> joined;
    EXPECT_EQ(joined, packet);
}

INSTANTIATE_TEST_SUITE_P(
    PayloadsAndReportSizes, LongPacketSplit,
    ::testing::Values(SplitCase{8, 0, 0, 0}, SplitCase{8, 3, 1, 8}, SplitCase{8, 4, 2, 6}, SplitCase{8, 240, 80, 8},
                      SplitCase{8, 484, 162, 6}, SplitCase{64, 0, 0, 0}, SplitCase{64, 59, 1, 64},
                      SplitCase{64, 60, 2, 6}, SplitCase{64, 240, 5, 9}, SplitCase{64, 484, 9, 17},
                      SplitCase{255, 0, 0, 0}, SplitCase{255, 250, 1, 255}, SplitCase{255, 251, 2, 6},
                      SplitCase{255, 240, 1, 245}, SplitCase{255, 484, 2, 239}),
    [](const auto& info) {
        return "Report" + std::to_string(info.param.reportSize) + "Payload" + std::to_string(info.param.payloadLength);
    });

TEST(LongPacketSplitRefusal, ShortPacketsImpossibleReportSizesAndIndexOverflowMakeNoFrames) {
    struct Case {
        const char* what;
        Bytes packet;
        uint16_t reportSize;
    };
    Bytes truncated = LongPacket(0xD7, 100);
    truncated.resize(50);
    const std::vector<Case> cases = {
        {"payload shorter than its header says", truncated, 64},
        {"no room for the header", Bytes{0xA4, 0xD7}, 64},
        {"report size 0", LongPacket(0xD7, 10), 0},
        {"report size 5 leaves no payload", LongPacket(0xD7, 10), 5},
        {"report size 256 does not fit a length byte", LongPacket(0xD7, 10), 256},
        {"more than 255 frames", LongPacket(0xD7, 300), 6},
    };
    for (const Case& c : cases) {
        CSendPacket sender(c.reportSize);
        sender << c.packet;
        Bytes frame;
        EXPECT_FALSE(sender.IsValid()) << c.what;
        EXPECT_FALSE(sender.NextFrame(frame)) << c.what;
    }
}

TEST(LongPacketSplitRefusal, AnExhaustedSenderTurnsInvalid) {
    CSendPacket sender(64);
    sender << LongPacket(0xD8, 10);
    Bytes frame;
    EXPECT_TRUE(sender.NextFrame(frame));
    EXPECT_TRUE(sender.IsValid());
    EXPECT_FALSE(sender.NextFrame(frame));
    EXPECT_FALSE(sender.IsValid());
}

class FrameReassembly : public ::testing::Test {
protected:
    static constexpr uint16_t kReport = 64;
    static constexpr size_t kPayload = 150;  // three frames

    void SetUp() override {
        packet = LongPacket(0xD6, kPayload);
        frames = Split(packet, kReport);
        ASSERT_EQ(frames.size(), 3u);
    }
    static void Reseal(Bytes& frame) { frame[frame[1] - 1] = SumOf(frame, frame[1] - 1u); }
    bool JoinsTo(const std::vector<Bytes>& arriving) const {
        CRecvPacket receiver(kPayload, kReport);
        for (const Bytes& frame : arriving) receiver << frame;
        if (!receiver.IsEnd()) return false;
        Bytes joined;
        receiver >> joined;
        return joined == packet;
    }

    Bytes packet;
    std::vector<Bytes> frames;
};

TEST_F(FrameReassembly, TakesFramesInOrder) { EXPECT_TRUE(JoinsTo(frames)); }

TEST_F(FrameReassembly, RefusesABadSumAMissingOrRepeatedIndexAndAWrongCommand) {
    Bytes badSum = frames[1];
    badSum[10] ^= 0x01;
    Bytes wrongCommand = frames[2];
    wrongCommand[2] = 0xD7;
    Reseal(wrongCommand);
    Bytes wrongMark = frames[1];
    wrongMark[0] = 0xA5;
    Reseal(wrongMark);
    Bytes overlong = frames[1];
    overlong[1] = kReport + 1;

    struct Case {
        const char* what;
        std::vector<Bytes> arriving;
    };
    const std::vector<Case> cases = {
        {"bad sum", {frames[0], badSum, frames[2]}},
        {"missing index", {frames[0], frames[2]}},
        {"repeated index", {frames[0], frames[1], frames[1], frames[2]}},
        {"out of order", {frames[0], frames[2], frames[1]}},
        {"wrong command byte", {frames[0], frames[1], wrongCommand}},
        {"wrong mark", {frames[0], wrongMark, frames[2]}},
        {"length larger than the report", {frames[0], overlong, frames[2]}},
        {"a frame after the last", {frames[0], frames[1], frames[2], frames[2]}},
    };
    for (const Case& c : cases) {
        CRecvPacket receiver(kPayload, kReport);
        for (const Bytes& frame : c.arriving) receiver << frame;
        EXPECT_FALSE(receiver.IsValid()) << c.what;
        EXPECT_FALSE(receiver.IsEnd()) << c.what;
    }
}

TEST_F(FrameReassembly, ImpossibleReportSizeNeverEnds) {
    CRecvPacket receiver(kPayload, 5);
    EXPECT_FALSE(receiver.IsValid());
    EXPECT_EQ(receiver.CalcMaxId(), 0);
    receiver << frames[0];
    EXPECT_FALSE(receiver.IsEnd());
}

TEST(ShortPacketReport, PadsToTheReportAndRefusesWhatDoesNotFit) {
    const Bytes eleven = {0xA5, 0x0B, 0xF7, 1, 2, 3, 4, 5, 6, 7, 0};
    Bytes report;
    ASSERT_TRUE(MakeShortReport(eleven, 64, report));
    ASSERT_EQ(report.size(), 64u);
    EXPECT_TRUE(std::equal(eleven.begin(), eleven.end(), report.begin()));
    EXPECT_TRUE(std::all_of(report.begin() + 11, report.end(), [](uint8_t b) { return b == 0; }));

    report = {9, 9};
    EXPECT_FALSE(MakeShortReport(Bytes(65, 0xA5), 64, report));
    EXPECT_FALSE(MakeShortReport(eleven, 5, report));
    EXPECT_EQ(report, (Bytes{9, 9})) << "a refused packet leaves the report alone";
}

TEST(PacketChecksums, Sum8OfKnownRequests) {
    EXPECT_EQ(Sum8(Bytes{0xA5, 0x04, 0xD6}.data(), 3), 0x7F);
    EXPECT_EQ(Sum8(Bytes{0xA5, 0x04, 0xE2}.data(), 3), 0x8B);
    EXPECT_EQ(Sum8(Bytes{0xA5, 0x04, 0xF7}.data(), 3), 0xA0);
    EXPECT_EQ(CRecvPacket::Checksum(Bytes{0xFF, 0x02}.data(), 2), 0x01);
}

TEST(PacketChecksums, CrcIsModbus) {
    const char* check = "123456789";
    EXPECT_EQ(Utils::crc16_1021(reinterpret_cast<const uint8_t*>(check), 9), 0x4B37);
    EXPECT_EQ(Utils::crc16_1021(nullptr, 0), 0xFFFF);
    // A Modbus read request: the CRC travels low byte first, C5 CD.
    const Bytes request = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
    EXPECT_EQ(Utils::crc16_1021(request.data(), request.size()), 0xCDC5);
}

TEST(BytesToStr, EachByteIsTwoUpperCaseDigitsAndASpace) {
    EXPECT_EQ(Utils::BytesToStr(Bytes{0x0A}.data(), 1), "0A ");
    EXPECT_EQ(Utils::BytesToStr(Bytes{0xA5, 0x04, 0xd6, 0x7f}.data(), 4), "A5 04 D6 7F ");
    EXPECT_EQ(Utils::BytesToStr(nullptr, 3), "");
    EXPECT_EQ(Utils::BytesToStr(Bytes{1}.data(), 0), "");
}

TEST(SundaySearch, FindsTheFirstWholeOccurrenceInsideTheText) {
    Bytes report(64, 0);
    const Bytes key = {0xA5, 0x0C, 0x02};
    struct Case {
        const char* what;
        std::vector<size_t> placed;  // offsets where the key is written
        size_t textLength;
        long expected;               // offset found, -1 for none
    };
    const std::vector<Case> cases = {
        {"at offset 5", {5}, 64, 5},
        {"first of two", {20, 7}, 64, 7},
        {"ending at the last byte", {61}, 64, 61},
        {"cut by the end of the text", {62}, 64, -1},
        {"outside the text given", {30}, 32, -1},
        {"absent", {}, 64, -1},
    };
    for (const Case& c : cases) {
        Bytes text(64, 0);
        text[4] = 0xA5;  // a partial match before any real one
        text[5] = 0x0C;
        for (size_t at : c.placed)
            for (size_t i = 0; i < key.size() && at + i < text.size(); ++i) text[at + i] = key[i];
        const uint8_t* found = Utils::sunday_find_byte(text.data(), c.textLength, key.data(), key.size());
        EXPECT_EQ(found ? found - text.data() : -1, c.expected) << c.what;
    }
    EXPECT_EQ(Utils::sunday_find_byte(report.data(), 2, key.data(), 3), nullptr) << "text shorter than the pattern";
    EXPECT_EQ(Utils::sunday_find_byte(report.data(), 64, key.data(), 0), report.data()) << "empty pattern";
}

TEST(CommandNames, KnownBytesHaveTheirDescriptionOthersReadUnknown) {
    EXPECT_STREQ(GetCmdName(0x0E), "修改配置保存指令");
    EXPECT_STREQ(GetCmdName(0xD7), "写入配置参数");
    EXPECT_STREQ(GetCmdName(0xE2), "获取设备版本信息 和 Mode 信息 E2");
    EXPECT_STREQ(GetCmdName(0x99), "Unknown Package");
    EXPECT_STREQ(GetCmdName(0xD9), "Unknown Package");
}

TEST(PacketBuffer, WritesGrowTheBufferAndReadsFollowThem) {
    CPacket packet(4);  // a write that does not fit grows the capacity by its own size: 4 + 5
    const Bytes first = {1, 2, 3};
    const Bytes second = {4, 5, 6, 7, 8};
    ASSERT_TRUE(packet.Write(first.data(), 3));
    ASSERT_TRUE(packet.Write(second.data(), 5));
    EXPECT_EQ(packet.GetDataSize(), 8);
    EXPECT_EQ(packet.GetFrame(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

    Bytes out(6);
    packet.Read(out.data(), 6);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6}));
    try {
        packet.Read(out.data(), 3);
        FAIL() << "reading past the data must throw";
    } catch (const CPacketException& e) {
        EXPECT_STREQ(e.what(), "Packet read failure. size:8 pos:6 maxSize:9 sizeRead:3");
    }
}

TEST(PacketBuffer, RefusedWritesChangeNothing) {
    CPacket packet(2);
    const Bytes bytes = {1, 2};
    ASSERT_TRUE(packet.Write(bytes.data(), 2));
    EXPECT_FALSE(packet.Write(bytes.data(), -1));
    EXPECT_FALSE(packet.Write(nullptr, 1));
    EXPECT_EQ(packet.GetFrame(), bytes);
}

}  // namespace
