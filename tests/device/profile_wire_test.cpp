// Profile images and macro definitions in the controller's form: which fields turn big-endian, and the
// length and CRC the write packets carry.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <set>
#include <vector>

#include "models/ProfileWire.h"
#include "protocol/Utils.h"

namespace {

using namespace profile_wire;

std::vector<uint8_t> Counting(size_t size) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t(1));
    return bytes;
}

struct Version {
    uint8_t code;
    size_t size;
    std::vector<size_t> words;
    std::vector<size_t> dwords;
};

const std::vector<Version>& Versions() {
    static const std::vector<Version> versions = {
        {0x34, 240, {2}, {40, 69, 81}},
        {0x35, 240, {2}, {40, 69, 81}},
        {0x36, 280, {2}, {77, 116}},
        {0x37, 484,
         {2, 26, 28, 30, 32, 70, 72, 74, 76, 114, 116, 118, 120, 158, 160, 162, 164, 202, 204, 206, 208, 246, 248,
          250, 252},
         {281, 320, 337, 341, 345, 349}},
    };
    return versions;
}

TEST(ProfileWire, SwapsExactlyTheBigEndianFieldsOfEachProtocol) {
    for (const auto& v : Versions()) {
        EXPECT_EQ(ImageSize(v.code), v.size);
        std::vector<uint8_t> original = Counting(v.size);
        std::vector<uint8_t> image = original;
        ASSERT_TRUE(SwapFields(v.code, image.data(), image.size()));
        std::set<size_t> touched;
        for (size_t at : v.words) {
            EXPECT_EQ(image[at], original[at + 1]) << int(v.code) << " @" << at;
            EXPECT_EQ(image[at + 1], original[at]) << int(v.code) << " @" << at;
            touched.insert({at, at + 1});
        }
        for (size_t at : v.dwords) {
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(image[at + i], original[at + 3 - i]) << int(v.code) << " @" << at;
            touched.insert({at, at + 1, at + 2, at + 3});
        }
        for (size_t at = 0; at < v.size; ++at) {
            if (!touched.count(at)) {
                EXPECT_EQ(image[at], original[at]) << int(v.code) << " @" << at;
            }
        }
        // The swap is its own inverse.
        SwapFields(v.code, image.data(), image.size());
        EXPECT_EQ(image, original);
    }
}

TEST(ProfileWire, RefusesUnknownCodesAndShortImages) {
    std::vector<uint8_t> image = Counting(484);
    const std::vector<uint8_t> original = image;
    EXPECT_FALSE(SwapFields(0x33, image.data(), image.size()));
    EXPECT_FALSE(SwapFields(0x37, image.data(), 483));
    EXPECT_FALSE(SwapFields(0x36, nullptr, 280));
    EXPECT_EQ(image, original);
    EXPECT_TRUE(ProfileWritePacket(0x38, image.data(), image.size()).empty());
    EXPECT_TRUE(ProfileWritePacket(0x35, image.data(), 239).empty());
}

TEST(ProfileWire, WritePacketCarriesHeaderSizeAndCrc) {
    for (const auto& v : Versions()) {
        std::vector<uint8_t> image = Counting(v.size);
        const std::vector<uint8_t> original = image;
        std::vector<uint8_t> packet = ProfileWritePacket(v.code, image.data(), image.size());
        ASSERT_EQ(packet.size(), v.size + 4) << int(v.code);
        EXPECT_EQ(image, original) << "the caller's image is never changed";
        EXPECT_EQ(packet[0], 0xA4);
        EXPECT_EQ(packet[1], 0xD7);
        EXPECT_EQ(packet[2] | packet[3] << 8, int(v.size));
        EXPECT_EQ(packet[6] << 8 | packet[7], int(v.size)) << "size big-endian at image offset 2";
        uint16_t crc = Utils::crc16_1021(packet.data() + 6, v.size - 2);
        EXPECT_EQ(packet[4] << 8 | packet[5], crc) << int(v.code);
        // Back in host order the image is the caller's again, apart from the CRC and size fields.
        std::vector<uint8_t> back(packet.begin() + 4, packet.end());
        SwapFields(v.code, back.data(), back.size());
        EXPECT_TRUE(std::equal(back.begin() + 4, back.end(), original.begin() + 4)) << int(v.code);
    }
}

TEST(ProfileWire, StickCurveValueOf484ImageTravelsBigEndian) {
    std::vector<uint8_t> image(484, 0);
    const uint16_t value = 0x1234;
    std::memcpy(&image[26], &value, 2);
    std::vector<uint8_t> packet = ProfileWritePacket(0x37, image.data(), image.size());
    ASSERT_EQ(packet.size(), 488u);
    EXPECT_EQ(packet[30], 0x12);
    EXPECT_EQ(packet[31], 0x34);
    EXPECT_EQ(packet[6], 0x01);
    EXPECT_EQ(packet[7], 0xE4);
}

TEST(ProfileWire, MacroDefinitionWithoutFramesIsFifteenBytes) {
    gamepad_def_t def{};
    def.head.lead = 0;
    def.head.triggerKey = 2;
    def.head.triggerKeyBit = 0x0B;
    def.head.modeBits = 0x02;
    const uint16_t loop = 0x0102;
    std::memcpy(def.head.loopTime, &loop, 2);
    std::vector<uint8_t> packet = MacroDefWritePacket(3, def, MacroFrameForm::FramesV35);
    ASSERT_EQ(packet.size(), 15u);
    uint16_t crc = Utils::crc16_1021(packet.data() + 7, 8);
    const std::vector<uint8_t> expected = {0xA4, 0xD8, 0x0B, 0x00, 0x03, uint8_t(crc >> 8), uint8_t(crc),
                                           0x00, 0x0A, 0x00, 0x02, 0x0B, 0x02, 0x01, 0x02};
    EXPECT_EQ(packet, expected);
}

TEST(ProfileWire, MacroFramesKeepTheirFormWithKeyWordsBigEndian) {
    gamepad_def_t def{};
    gamepad_def_frame_220_t short_frame{};
    short_frame.time[0] = 0x11;
    short_frame.time[1] = 0x22;
    const uint32_t key = 0x01020304;
    std::memcpy(short_frame.keyWord, &key, 4);
    def.frames_220 = {short_frame, short_frame};
    gamepad_def_frame_v35_t long_frame{};
    std::memcpy(long_frame.keyWord, &key, 4);
    long_frame.rightStick[0] = -5;
    long_frame.leftStick[1] = 7;
    def.frames_v35 = {long_frame};

    std::vector<uint8_t> p220 = MacroDefWritePacket(1, def, MacroFrameForm::Frames220);
    ASSERT_EQ(p220.size(), 15u + 12u);
    EXPECT_EQ(p220[2] | p220[3] << 8, 12 + 11);
    EXPECT_EQ(p220[7] << 8 | p220[8], 12 + 10);
    const std::vector<uint8_t> frame220 = {0x11, 0x22, 0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(std::vector<uint8_t>(p220.begin() + 15, p220.begin() + 21), frame220);
    EXPECT_EQ(std::vector<uint8_t>(p220.begin() + 21, p220.end()), frame220);
    EXPECT_EQ(p220[5] << 8 | p220[6], Utils::crc16_1021(p220.data() + 7, 12 + 8));

    std::vector<uint8_t> p35 = MacroDefWritePacket(1, def, MacroFrameForm::FramesV35);
    ASSERT_EQ(p35.size(), 15u + 10u);
    const std::vector<uint8_t> frame35 = {0, 0, 0x01, 0x02, 0x03, 0x04, 0xFB, 0, 0, 7};
    EXPECT_EQ(std::vector<uint8_t>(p35.begin() + 15, p35.end()), frame35);
    // The caller's record is unchanged.
    uint32_t after;
    std::memcpy(&after, def.frames_v35[0].keyWord, 4);
    EXPECT_EQ(after, key);
}

} // namespace
