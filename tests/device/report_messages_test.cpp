// Controller reports as window messages: which reply posts which message, the blocks' contents, and
// every block freed exactly once through the library's free export (or by the sender when the post
// fails).
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "models/ReportMessages.h"
#include "test_window.h"

namespace {

using namespace report_messages;

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<uint8_t> block;
};

// A window that keeps what it receives and frees every attached block through the library.
class ReportWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.Bound()); }

    // The block size that each message carries, and which parameter holds it.
    static std::optional<std::pair<bool, size_t>> BlockOf(UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_TRANS_GAMEPAD_KEY) return std::make_pair(false, size_t(16));
        if (message == WM_GamepadKeyReport) return std::make_pair(true, size_t(32));
        if (message == WM_DeviceLastConfigReport) return std::make_pair(true, size_t(0));
        if (message >= 0x9019 && message <= 0x9038) return std::make_pair(true, size_t(0));
        return std::nullopt;
    }

    std::vector<Received> Pump() {
        testwin::Drain();
        return std::move(m_received);
    }

    device_test::TarnoxLibrary m_library;
    std::vector<Received> m_received;
    int m_frees = 0;
    size_t m_profileBlock = 0;
    testwin::Window m_window{[this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        auto kind = BlockOf(message, wParam, lParam);
        if (!kind) return std::nullopt;
        uint8_t* block = kind->first ? reinterpret_cast<uint8_t*>(wParam) : reinterpret_cast<uint8_t*>(lParam);
        size_t size = kind->second;
        if (message == WM_DeviceLastConfigReport) size = m_profileBlock;
        else if (size == 0) size = block[1];
        m_received.push_back({message, wParam, lParam, std::vector<uint8_t>(block, block + size)});
        m_library.Free(block);
        ++m_frees;
        return 0;
    }};
};

std::vector<uint8_t> Short(uint8_t length, uint8_t command) {
    std::vector<uint8_t> bytes(length, 0x10);
    bytes[0] = 0xA5;
    bytes[1] = length;
    bytes[2] = command;
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
    bytes.back() = sum;
    return bytes;
}

struct ReplyCase {
    uint8_t command;
    uint8_t length;
    std::optional<UINT> message;
    LPARAM lParam;
};

TEST_F(ReportWindow, RepliesPostTheirMessageWithACopyOfThemselves) {
    const std::vector<ReplyCase> table = {
        {0x04, 6, WM_GetDevicePowerInfoResponse, 0},
        {0x0B, 5, WM_GetKVZRVersionResponse, 0},
        {0x19, 5, WM_SetTestModeResponse, 0},
        {0x1A, 5, WM_DeviceResetResponse, 0},
        {0x1B, 7, WM_DeviceCalibrationResponse, 0},
        {0xD3, 10, WM_GetProfileSizeResponse, 0},
        {0xE1, 10, WM_GetDeviceModeInfoResponse, 0},
        {0xEF, 12, WM_GetDeviceUUIDResponse, 0},
        {0xF6, 6, WM_RateOfReturnResponse, 0},
        {0xF7, 7, WM_GetStepAccuracyResponse, 7},
        {0xF7, 8, WM_GetStepAccuracyResponse, 8},
        {0xF8, 7, WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse, 0},
        {0xFA, 5, WM_GetWirelessFlagResponse, 0},
        {0xFD, 18, WM_ReceiveMacroRecordDataPerFrame, 0},
        // Wrong lengths and commands that answer nothing.
        {0xF7, 6, std::nullopt, 0},
        {0xF8, 5, std::nullopt, 0},
        {0x1B, 5, std::nullopt, 0},
        {0x02, 12, std::nullopt, 0},
        {0xD7, 5, std::nullopt, 0},
        {0xFC, 5, std::nullopt, 0},
        {0xFB, 5, std::nullopt, 0},
    };
    for (const auto& row : table) {
        std::vector<uint8_t> reply = Short(row.length, row.command);
        EXPECT_EQ(PostReply(m_window, reply.data(), reply.size()), row.message.has_value()) << int(row.command);
        std::vector<Received> received = Pump();
        if (!row.message) {
            EXPECT_TRUE(received.empty()) << int(row.command);
            continue;
        }
        ASSERT_EQ(received.size(), 1u) << int(row.command);
        EXPECT_EQ(received[0].message, *row.message) << int(row.command);
        EXPECT_EQ(received[0].lParam, row.lParam) << int(row.command);
        EXPECT_EQ(received[0].block, reply) << int(row.command);
    }
    EXPECT_EQ(m_frees, 14);
}

TEST_F(ReportWindow, InputReportPostsKeyRecordThenHostOrderReport) {
    std::vector<uint8_t> report(32, 0);
    report[0] = 0xA5;
    report[1] = 0x20;
    report[2] = 0x02;
    report[3] = 0x00, report[4] = 0x00, report[5] = 0x01, report[6] = 0x00; // keys 0x100
    report[7] = 0xFF, report[8] = 0xFE;                                     // left x -2
    report[9] = 0x01, report[10] = 0x00;                                    // left y 256
    report[13] = 0x80, report[14] = 0x00;                                   // right y -32768
    report[15] = 0x33;
    report[16] = 0x44;
    report[29] = 0x12, report[30] = 0x34;
    ASSERT_TRUE(PostInputReport(m_window, report.data(), report.size()));
    std::vector<Received> received = Pump();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, UINT(WM_TRANS_GAMEPAD_KEY));
    EXPECT_EQ(received[0].wParam, 0u);
    stTransGamepadKey key;
    std::memcpy(&key, received[0].block.data(), sizeof key);
    EXPECT_EQ(key.nKeys, 0x100u);
    EXPECT_EQ(key.nLx, -2);
    EXPECT_EQ(key.nLy, 256);
    EXPECT_EQ(key.nRx, 0);
    EXPECT_EQ(key.nRy, -32768);
    EXPECT_EQ(key.nValue15, 0x33);
    EXPECT_EQ(key.nValue16, 0x44);

    EXPECT_EQ(received[1].message, UINT(WM_GamepadKeyReport));
    EXPECT_EQ(received[1].lParam, 0);
    uint32_t keys;
    uint16_t tail;
    std::memcpy(&keys, received[1].block.data() + 3, 4);
    std::memcpy(&tail, received[1].block.data() + 29, 2);
    EXPECT_EQ(keys, 0x100u);
    EXPECT_EQ(tail, 0x1234);
    EXPECT_EQ(received[1].block[15], 0x33);
    EXPECT_EQ(m_frees, 2);

    // Other reports of command 0x02, such as key-down records, post nothing here.
    std::vector<uint8_t> keyDown = Short(12, 0x02);
    EXPECT_FALSE(PostInputReport(m_window, keyDown.data(), keyDown.size()));
    EXPECT_TRUE(Pump().empty());
}

TEST_F(ReportWindow, ProfileReportIsCutToTheProtocolsBlockInHostOrder) {
    std::vector<uint8_t> packet(488, 0);
    packet[0] = 0xA4, packet[1] = 0xD6, packet[2] = 0xE4, packet[3] = 0x01;
    packet[4] = 0xAB, packet[5] = 0xCD;   // CRC stays as received
    packet[6] = 0x01, packet[7] = 0xE4;   // size
    packet[30] = 0x12, packet[31] = 0x34; // a 484-image curve value

    m_profileBlock = 488;
    ASSERT_TRUE(PostProfileReport(m_window, 0x37, packet.data(), packet.size()));
    std::vector<Received> received = Pump();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, UINT(WM_DeviceLastConfigReport));
    EXPECT_EQ(received[0].lParam, 0x37);
    EXPECT_EQ(received[0].block[4], 0xAB);
    EXPECT_EQ(received[0].block[5], 0xCD);
    uint16_t size, curve;
    std::memcpy(&size, &received[0].block[6], 2);
    std::memcpy(&curve, &received[0].block[30], 2);
    EXPECT_EQ(size, 484);
    EXPECT_EQ(curve, 0x1234);

    m_profileBlock = 284;
    ASSERT_TRUE(PostProfileReport(m_window, 0x36, packet.data(), packet.size()));
    received = Pump();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].lParam, 0x36);
    EXPECT_EQ(received[0].block[30], 0x12) << "not a converted field of the 280-byte form";

    EXPECT_FALSE(PostProfileReport(m_window, 0, packet.data(), packet.size()));
    EXPECT_FALSE(PostProfileReport(m_window, 0x37, packet.data(), 300));
    packet[1] = 0xD9;
    EXPECT_FALSE(PostProfileReport(m_window, 0x37, packet.data(), packet.size()));
    EXPECT_TRUE(Pump().empty());
    EXPECT_EQ(m_frees, 2);
}

TEST_F(ReportWindow, BlockOfAFailedPostIsFreedBySender) {
    HWND gone;
    {
        testwin::Window window;
        gone = window;
    }
    // The sanitizer's leak check at exit catches a block left behind here.
    std::vector<uint8_t> reply = Short(5, 0x0B);
    EXPECT_FALSE(PostReply(gone, reply.data(), reply.size()));
    std::vector<uint8_t> report(32, 0);
    report[0] = 0xA5, report[1] = 0x20, report[2] = 0x02;
    EXPECT_FALSE(PostInputReport(gone, report.data(), report.size()));
    std::vector<uint8_t> packet(244, 0);
    packet[0] = 0xA4, packet[1] = 0xD6;
    EXPECT_FALSE(PostProfileReport(gone, 0x35, packet.data(), packet.size()));
    EXPECT_TRUE(Pump().empty());
    EXPECT_EQ(m_frees, 0);
}

} // namespace
