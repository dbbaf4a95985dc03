#pragma once
// Identity numbers the device library answers through IDevice and sends with its messages, and the
// profile protocol codes. The user-interface library compares against these; both sides share them.
#include <cstdint>

// Device type (IDevice::GetDevType): 0 for a controller of the series in normal mode, otherwise the
// upgrade-disk or receiver kind that was identified. 18 has no name and is never reported.
enum DeviceType : int {
    DT_VORBO_SERIES = 0,
    DT_QUELVAR_UDISK = 1,
    DT_KORBIX_UDISK = 2,
    DT_KORBIX_PRO_UDISK = 3,
    DT_KORBIX_DONGLE = 4,
    DT_KORBIX_UDISK_B = 5,
    DT_KORBIX_PRO_UDISK_B = 6,
    DT_KORBIX_DONGLE_B = 7,
    DT_KQ7R_UDISK = 8,
    DT_KQ7H_UDISK = 9,
    DT_QUELVAR_VARIANT = 10,
    DT_AMBRIEL2_PRO_UDISK = 11,
    DT_AMBRIEL2_PRO_DONGLE = 12,
    DT_FENK_UDISK = 13,
    DT_FENK_DONGLE = 14,
    DT_AMBRIEL2_SE_UDISK = 15,
    DT_AMBRIEL2_SE_DONGLE = 16,
    DT_PRILL_UDISK = 17,
    DT_TOLK_UDISK = 19,
    DT_TOLK_DONGLE = 20,
    DT_FENK_HALL_UDISK = 21,
    DT_FENK_HALL_DONGLE = 22,
    DT_TORVY2_UDISK = 23,
    DT_VANDREL_UDISK = 24,
    DT_VANDREL_DONGLE = 25,
};

// Model number of a controller in normal mode (IDevice::GetVexoDevType); 0 when unknown.
enum VexoDeviceType : int {
    VEXO_DEVICE_UNK = 0,
    VEXO_AMBRIEL2_PRO = 5,
    VEXO_FENK = 6,
    VEXO_AMBRIEL2_SE = 7,
    VEXO_PRILL = 8,
    VEXO_TOLK = 9,
    VEXO_FENK_HALL = 10,
    VEXO_TORVY2 = 11,
    VEXO_TORVY2_DONGLE = 12,
    VEXO_VANDREL = 13,
};

// Profile protocol code (IDevice::GetKvzrVersion): with the profile image size it selects the image
// form, 240 bytes for 0x34 and 0x35, 280 for 0x36, 484 for 0x37.
enum KvzrVersion : uint8_t {
    KVZR_VERSION_34 = 0x34,
    KVZR_VERSION_35 = 0x35,
    KVZR_VERSION_36 = 0x36,
    KVZR_VERSION_37 = 0x37,
};

// The record whose address WM_PAD_KEY_DOWN carries: the controller's key mask (bit 0 A, 1 B, 3 X, 4 Y,
// 6 LB, 7 RB, 8 LT, 9 RT, 10 View, 11 Menu, 13 L3, 14 R3, 15 Share, 16-19 D-pad up, down, left, right,
// 23-26 M1-M4) and its stick directions. Valid only while the message is handled.
struct stPadKeyDown {
    uint32_t nKeys;  // host order
    uint8_t nState;
};
