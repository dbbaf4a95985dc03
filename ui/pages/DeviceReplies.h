#pragma once
// The controller's replies as the device library attaches them: the whole reply packet (A5, length,
// command, parameters, sum), read in place; the window frees the block.
#include <windows.h>

#include <cstdint>
#include <optional>

struct stDeviceMode {
    uint8_t mode;
    uint8_t subMode;
};
struct stStepAccuracy {
    uint16_t value;
    bool flag; // as the setter takes it (the controller keeps it inverted)
    bool hasExtra;
    uint8_t extra;
};
struct stSmartFlags {
    bool smartStartStop;
    bool smartTriggerLock;
    bool third;
};
enum : uint8_t { kCalibrationStick = 0, kCalibrationMotion = 1 };
enum : uint8_t { kCalibrationStop = 0, kCalibrationStart = 1 };
struct stCalibrationReply {
    uint8_t kind;     // stick or motion sensor
    uint8_t action;   // the step the controller answers: start or stop
    uint8_t progress; // 0 to 100; 100 is done
};
struct stKeyState {
    uint32_t keys;
    int16_t lx, ly, rx, ry;
    uint8_t lt, rt;
};

// Each reads the block of its message; nothing when the block is null or too short for it.
std::optional<stDeviceMode> ReadDeviceMode(WPARAM block);
std::optional<uint8_t> ReadRateOfReturn(WPARAM block);
std::optional<stStepAccuracy> ReadStepAccuracy(WPARAM block);
std::optional<stSmartFlags> ReadSmartFlags(WPARAM block);
std::optional<stCalibrationReply> ReadCalibration(WPARAM block);
// The 32-byte input report of WM_GamepadKeyReport, values in host order.
std::optional<stKeyState> ReadKeyReport(WPARAM block);
// The 16-byte key record of WM_TRANS_GAMEPAD_KEY.
std::optional<stKeyState> ReadKeyRecord(LPARAM record);
