#pragma once
// The controller's macro definition: a 10-byte header (trigger key, trigger mode, loop time) and the
// timed frames of key states, 6-byte frames for protocol 0x34 and 10-byte frames for 0x35 to 0x37.
// Multi-byte fields are in host order here; the device library turns them big-endian and fills the CRC
// and length when it sends the definition.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MacroFrame.h"

// The 6-byte frame of protocol 0x34: a time and the buttons and stick directions as key word bits.
struct gamepad_def_frame_220_t {
    uint8_t time[2]{};    // (8 ms units AND 0x0FFF) x 16, little-endian
    uint8_t keyWord[4]{}; // device key bits, host order
};
static_assert(sizeof(gamepad_def_frame_220_t) == 6);
static_assert(offsetof(gamepad_def_frame_220_t, keyWord) == 2);

struct gamepad_def_head_t {
    uint8_t crc[2]{};        // filled by the device library
    uint8_t len[2]{};        // filled by the device library
    uint8_t lead{};          // always 0
    uint8_t triggerKey{};    // 0 to 3 for M1 to M4
    uint8_t triggerKeyBit{}; // device key bit of the trigger key, 0xFF for none
    uint8_t modeBits{};      // bit 0 tap, bit 1 loop
    uint8_t loopTime[2]{};   // 8 ms units, host order
};
static_assert(sizeof(gamepad_def_head_t) == 10);
static_assert(offsetof(gamepad_def_head_t, lead) == 4);
static_assert(offsetof(gamepad_def_head_t, loopTime) == 8);

constexpr uint8_t kMacroModeTap = 0x01;
constexpr uint8_t kMacroModeLoop = 0x02;

// A new definition has a zero header and no frames. The 0x34 builder fills frames_220, the later one
// frames_v35; on the device the frames of the one in use follow the header directly.
struct gamepad_def_t {
    gamepad_def_head_t head;
    std::vector<gamepad_def_frame_220_t> frames_220;
    std::vector<gamepad_def_frame_v35_t> frames_v35;
};
