#pragma once
// The 10-byte frame of a macro definition for protocols 0x35 to 0x37: a time, the buttons as key word
// bits, and both sticks as analog positions.
#include <cstddef>
#include <cstdint>

struct gamepad_def_frame_v35_t {
    uint8_t time[2]{};      // (8 ms units AND 0x0FFF) x 16, little-endian
    uint8_t keyWord[4]{};   // buttons as device key bits, host order (big-endian on the device)
    int8_t rightStick[2]{}; // x (positive right), y (positive up); 0, 0 for none
    int8_t leftStick[2]{};
};
static_assert(sizeof(gamepad_def_frame_v35_t) == 10);
static_assert(offsetof(gamepad_def_frame_v35_t, keyWord) == 2);
static_assert(offsetof(gamepad_def_frame_v35_t, rightStick) == 6);
static_assert(offsetof(gamepad_def_frame_v35_t, leftStick) == 8);
