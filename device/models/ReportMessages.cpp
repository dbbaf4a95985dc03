#include "models/ReportMessages.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "WindowMessages.h"
#include "models/ProfileWire.h"

namespace report_messages {
namespace {

struct ReplyRow {
    uint8_t command;
    uint8_t length;
    UINT message;
};

// Command byte, the length the reply must have, and its message.
constexpr ReplyRow kReplies[] = {
    {0x04, 6, WM_GetDevicePowerInfoResponse},
    {0x0B, 5, WM_GetKVZRVersionResponse},
    {0x19, 5, WM_SetTestModeResponse},
    {0x1A, 5, WM_DeviceResetResponse},
    {0x1B, 7, WM_DeviceCalibrationResponse},
    {0xD3, 10, WM_GetProfileSizeResponse},
    {0xE1, 10, WM_GetDeviceModeInfoResponse},
    {0xEF, 12, WM_GetDeviceUUIDResponse},
    {0xF6, 6, WM_RateOfReturnResponse},
    {0xF7, 7, WM_GetStepAccuracyResponse},
    {0xF7, 8, WM_GetStepAccuracyResponse},
    {0xF8, 7, WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse},
    {0xFA, 5, WM_GetWirelessFlagResponse},
    {0xFD, 18, WM_ReceiveMacroRecordDataPerFrame},
};

void ToHost(uint8_t* at, size_t width) {
    if constexpr (std::endian::native == std::endian::little) std::reverse(at, at + width);
}

template <typename T> T Read(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

uint8_t* NewBlock(size_t size) { return new uint8_t[size](); }

bool PostBlockW(HWND hWnd, UINT message, uint8_t* block, LPARAM lParam) {
    if (PostMessageW(hWnd, message, reinterpret_cast<WPARAM>(block), lParam)) return true;
    delete[] block;
    return false;
}

bool PostBlockL(HWND hWnd, UINT message, WPARAM wParam, uint8_t* block) {
    if (PostMessageW(hWnd, message, wParam, reinterpret_cast<LPARAM>(block))) return true;
    delete[] block;
    return false;
}

std::optional<ReplyMessage> ReplyMessageFor(const uint8_t* data, size_t size) {
    if (!data || size < 3 || data[0] != 0xA5 || size < data[1]) return std::nullopt;
    for (const ReplyRow& row : kReplies)
        if (row.command == data[2] && row.length == data[1])
            return ReplyMessage{row.message, row.command == 0xF7 ? LPARAM(row.length) : 0};
    return std::nullopt;
}

bool PostReply(HWND hWnd, const uint8_t* data, size_t size) {
    auto reply = ReplyMessageFor(data, size);
    if (!reply) return false;
    uint8_t* block = NewBlock(data[1]);
    std::memcpy(block, data, data[1]);
    return PostBlockW(hWnd, reply->message, block, reply->lParam);
}

bool PostProfileReport(HWND hWnd, uint8_t kvzrVersion, const uint8_t* data, size_t size) {
    size_t imageSize = profile_wire::ImageSize(kvzrVersion);
    if (!data || imageSize == 0 || size < imageSize + 4 || data[0] != 0xA4 || data[1] != 0xD6) return false;
    uint8_t* block = NewBlock(imageSize + 4);
    std::memcpy(block, data, imageSize + 4);
    profile_wire::SwapFields(kvzrVersion, block + 4, imageSize);
    return PostBlockW(hWnd, WM_DeviceLastConfigReport, block, LPARAM(kvzrVersion));
}

bool PostInputReport(HWND hWnd, const uint8_t* data, size_t size) {
    constexpr size_t kReportSize = 32;
    if (!data || size < kReportSize || data[0] != 0xA5 || data[1] != kReportSize || data[2] != 0x02) return false;
    uint8_t* report = NewBlock(kReportSize);
    std::memcpy(report, data, kReportSize);
    ToHost(report + 3, 4);
    for (size_t at : {7, 9, 11, 13, 29})
        ToHost(report + at, 2);

    auto* key = reinterpret_cast<stTransGamepadKey*>(NewBlock(sizeof(stTransGamepadKey)));
    key->nKeys = Read<uint32_t>(report + 3);
    key->nLx = Read<int16_t>(report + 7);
    key->nLy = Read<int16_t>(report + 9);
    key->nRx = Read<int16_t>(report + 11);
    key->nRy = Read<int16_t>(report + 13);
    key->nValue15 = report[15];
    key->nValue16 = report[16];
    bool keyPosted = PostBlockL(hWnd, WM_TRANS_GAMEPAD_KEY, 0, reinterpret_cast<uint8_t*>(key));
    bool reportPosted = PostBlockW(hWnd, WM_GamepadKeyReport, report, 0);
    return keyPosted && reportPosted;
}

} // namespace report_messages
