// Reading the device library's reply blocks and the rules on the connected controller's facts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/DeviceReplies.h"

namespace {

using namespace device_replies;

struct VersionCase {
    const wchar_t* version;
    bool above;
};

class FeatureVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(FeatureVersion, IsReadAsTheHexadecimalNumberItsTextIs) {
    EXPECT_EQ(IsVersionAboveFeatureThreshold(GetParam().version), GetParam().above) << GetParam().version;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FeatureVersion,
    ::testing::Values(
        // Decimal digits only: the same answer as reading them as decimal.
        VersionCase{L"292828", false}, VersionCase{L"292829", true}, VersionCase{L"300000", true},
        VersionCase{L"100000", false}, VersionCase{L"0292829", true}, VersionCase{L"1000000", true},
        VersionCase{L"21", false}, VersionCase{L"010203", false},
        // Hexadecimal digits count as the digits they are.
        VersionCase{L"2A0000", true}, VersionCase{L"29282A", true}, VersionCase{L"292828FF", true},
        VersionCase{L"29282f", true}, VersionCase{L"0A0000", false},
        // Only the leading digits are read.
        VersionCase{L"2A0000-beta", true}, VersionCase{L"292828 x", false}, VersionCase{L"v300000", false},
        // No version is never above.
        VersionCase{L"", false}, VersionCase{nullptr, false},
        // Very long texts do not wrap around to small numbers.
        VersionCase{L"10000000000000000000000000", true},
        VersionCase{L"00000000000000000000000000292829", true}));

TEST(DeviceUUID, IsTheEightBytesAfterTheHeaderAsUpperCaseHexWithLeadingZeros) {
    const uint8_t block[12] = {0xA5, 0x0C, 0xFD, 0x0A, 0xF0, 0x00, 0x01, 0x7B, 0xCD, 0xEF, 0x99, 0x55};
    EXPECT_EQ(FormatDeviceUUID(block), "0AF000017BCDEF99");
}

TEST(ProfileSizeReply, ReadsThreeLittleEndianWords) {
    const uint8_t block[10] = {0xA5, 0x0A, 0xF2, 0x10, 0x00, 0x18, 0x01, 0xDC, 0x00, 0x00};
    const ProfileSizeReply size = ReadProfileSize(block);
    EXPECT_EQ(size.boardLength, 16);
    EXPECT_EQ(size.profileLength, 280);
    EXPECT_EQ(size.defLength, 220);
}

TEST(ProfileSize, OnlyTheThreeLayoutsAreKnown) {
    for (int size : {240, 280, 484})
        EXPECT_TRUE(IsKnownProfileSize(size)) << size;
    for (int size : {0, -1, 239, 241, 279, 281, 483, 485, 488, 65535})
        EXPECT_FALSE(IsKnownProfileSize(size)) << size;
}

TEST(ProfileSize, FollowsTheProtocolCode) {
    const struct {
        int code;
        int size;
    } table[] = {{0x33, 0}, {0x34, 240}, {0x35, 240}, {0x36, 280}, {0x37, 484}, {0x38, 0}, {0, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(ProfileSizeForProtocol(row.code), row.size) << row.code;
        EXPECT_EQ(IsKnownProtocol(row.code), row.size != 0) << row.code;
    }
}

std::vector<void*> g_released;

// The bound free function is the one the windows' release point calls: once per device message,
// never for null or for a message that carries no block, and not at all once unbound.
TEST(BlockRelease, TheWindowsReleasePointGoesThroughTheBoundFunction) {
    g_released.clear();
    SetBlockRelease([](void* block) { g_released.push_back(block); });
    int a = 0, b = 0, key = 0;
    ReleaseDeviceBlock(WM_DeviceLastConfigReport, reinterpret_cast<WPARAM>(&a), 0);
    ReleaseDeviceBlock(WM_DeviceLastConfigReport, 0, 0);
    ReleaseDeviceBlock(WM_TRANS_GAMEPAD_KEY, 0, reinterpret_cast<LPARAM>(&key)); // the key record
    ReleaseDeviceBlock(WM_TIMER, reinterpret_cast<WPARAM>(&b), 0);               // no block
    SetBlockRelease(nullptr);
    ReleaseDeviceBlock(WM_GetDeviceUUIDResponse, reinterpret_cast<WPARAM>(&b), 0); // nothing bound
    EXPECT_EQ(g_released, (std::vector<void*>{&a, &key}));
}

} // namespace
