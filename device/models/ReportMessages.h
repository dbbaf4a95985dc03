#pragma once
// Controller reports turned into the private messages of the user-interface window. Every posted
// message carries a block from NewBlock, which the receiver frees through the library's free export;
// a block whose post fails is freed here at once.
#include <cstddef>
#include <cstdint>
#include <optional>

#include <windows.h>

namespace report_messages {

// The key record attached to WM_TRANS_GAMEPAD_KEY, in host order.
struct stTransGamepadKey {
    uint32_t nKeys;
    int16_t nLx;
    int16_t nLy;
    int16_t nRx;
    int16_t nRy;
    uint8_t nValue15;
    uint8_t nValue16;
    uint8_t reserved[2];
};
static_assert(sizeof(stTransGamepadKey) == 16);

// A block of the size, zero-filled, of the kind the free export releases.
uint8_t* NewBlock(size_t size);

// Posts the message with the block in wParam (or lParam); frees the block when the post fails.
bool PostBlockW(HWND hWnd, UINT message, uint8_t* block, LPARAM lParam);
bool PostBlockL(HWND hWnd, UINT message, WPARAM wParam, uint8_t* block);

// The message and lParam that answer a short reply (A5, length, command, ...), or nothing when the
// command posts nothing or its length is not the command's.
struct ReplyMessage {
    UINT message;
    LPARAM lParam;
};
std::optional<ReplyMessage> ReplyMessageFor(const uint8_t* data, size_t size);

// A short reply posted as a copy of itself; false when nothing was posted.
bool PostReply(HWND hWnd, const uint8_t* data, size_t size);

// A profile long packet (A4 D6 ...) posted as WM_DeviceLastConfigReport, cut to the block size of the
// protocol code and converted to host order apart from its CRC; nothing while the code is unknown or
// the packet is shorter than the block.
bool PostProfileReport(HWND hWnd, uint8_t kvzrVersion, const uint8_t* data, size_t size);

// A 32-byte input report (A5 20 02 ...) posted as WM_TRANS_GAMEPAD_KEY with its key record, then as
// WM_GamepadKeyReport with a host-order copy of the report. False when it is not such a report.
bool PostInputReport(HWND hWnd, const uint8_t* data, size_t size);

} // namespace report_messages
