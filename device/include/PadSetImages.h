#pragma once
// The controller's profile images, 240 bytes (protocols 0x34 and 0x35), 280 bytes (0x36) and 484 bytes
// (0x37), declared once with every offset pinned. They are held in memory order: the same bytes the
// controller stores, with the multi-byte fields in host order (the device library turns them
// big-endian on the way out and back on the way in). Every field is made of bytes, so the records have
// no padding and no alignment; multi-byte fields are read and written only through the accessors below.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

// Multi-byte fields in host order.
inline uint16_t LoadU16(const uint8_t (&field)[2]) {
    uint16_t value;
    std::memcpy(&value, field, sizeof value);
    return value;
}
inline void StoreU16(uint8_t (&field)[2], uint16_t value) {
    std::memcpy(field, &value, sizeof value);
}
inline int16_t LoadS16(const uint8_t (&field)[2]) {
    return static_cast<int16_t>(LoadU16(field));
}
inline void StoreS16(uint8_t (&field)[2], int value) {
    StoreU16(field, static_cast<uint16_t>(value));
}
inline uint32_t LoadU32(const uint8_t (&field)[4]) {
    uint32_t value;
    std::memcpy(&value, field, sizeof value);
    return value;
}
inline void StoreU32(uint8_t (&field)[4], uint32_t value) {
    std::memcpy(field, &value, sizeof value);
}

// The 4-byte device key record: type 0 keeps the key's own function, type 1 makes it up to three
// controller keys (device key bits, 0xFF none), type 2 a keyboard combination (HID modifier byte, then
// two HID usages, 0 none).
struct gamepad_keymap_t {
    uint8_t type{};
    uint8_t keys[3]{};
};
static_assert(sizeof(gamepad_keymap_t) == 4);

constexpr int kPadSetKeyRecordCount = 32; // one record per device key bit
constexpr uint8_t kNoSensorKey = 32;      // a sensor key byte that names no key

// ---- 240 bytes, protocol 0x34
struct gamepad_set_240_v34_t {
    uint8_t crc[2]{};
    uint8_t len[2]{};
    uint8_t motorSpeedIdx{};
    uint8_t motorMax{};
    uint8_t motorRes[3]{};
    uint8_t triggerMode{};
    uint8_t triggerLeftDZCenter{};
    uint8_t triggerLeftDZSide{};
    uint8_t triggerRightDZCenter{};
    uint8_t triggerRightDZSide{};
    uint8_t joystickCircleLimit{};
    uint8_t stickTurn{};
    uint8_t stickLeftDZCenter{};
    uint8_t stickLeftDZSide{};
    uint8_t stickRightDZCenter{};
    uint8_t stickRightDZSide{};
    uint8_t stickLeftCurveModeb{};
    uint8_t stickLeftCurveYDivx{};
    int8_t stickLeftCurveSpeedORpt1x{};
    int8_t stickLeftCurveSmootORpt1y{};
    int8_t stickLeftCurveCurveORpt2x{};
    int8_t stickLeftCurveRes0ORpt2y{};
    uint8_t res_26[2]{};
    uint8_t stickRightCurveModeb{};
    uint8_t stickRightCurveYDivx{};
    int8_t stickRightCurveSpeedORpt1x{};
    int8_t stickRightCurveSmootORpt1y{};
    int8_t stickRightCurveCurveORpt2x{};
    int8_t stickRightCurveRes0ORpt2y{};
    uint8_t res_34[2]{};
    uint8_t sensorMode{};
    uint8_t sensorDir{};
    uint8_t sensorRightKey0{};
    uint8_t sensorRightKey1{};
    uint8_t sensorRightKeyBit[4]{};
    uint8_t sensorRightCurve0Modeb{};
    uint8_t sensorRightCurve0YDivx{};
    int8_t sensorRightCurve0SpeedORpt1x{};
    int8_t sensorRightCurve0SmootORpt1y{};
    int8_t sensorRightCurve0CurveORpt2x{};
    int8_t sensorRightCurve0Res0ORpt2y{};
    uint8_t res_50[2]{};
    uint8_t sensorRightCurve1[6]{};
    uint8_t res_58[2]{};
    uint8_t sensorRightCurve2[6]{};
    uint8_t res_66[2]{};
    uint8_t sensorMin{};
    uint8_t sensorSwitch[4]{};
    uint8_t res_73{};
    uint8_t res[6]{};
    uint8_t turboSpeedIdx{};
    uint8_t turboKey[4]{};
    uint8_t res2[27]{};
    gamepad_keymap_t mapKeys[kPadSetKeyRecordCount]{};

    // All zero but the length and the two sensor key bytes (no key).
    gamepad_set_240_v34_t();
};

// ---- 240 bytes, protocol 0x35: the 0x34 image with the vibration fields moved behind the turbo mask
struct gamepad_set_240_v35_t {
    uint8_t crc[2]{};
    uint8_t len[2]{};
    uint8_t head_res[5]{};
    uint8_t triggerMode{};
    uint8_t triggerLeftDZCenter{};
    uint8_t triggerLeftDZSide{};
    uint8_t triggerRightDZCenter{};
    uint8_t triggerRightDZSide{};
    uint8_t joystickCircleLimit{};
    uint8_t stickTurn{};
    uint8_t stickLeftDZCenter{};
    uint8_t stickLeftDZSide{};
    uint8_t stickRightDZCenter{};
    uint8_t stickRightDZSide{};
    uint8_t stickLeftCurveModeb{};
    uint8_t stickLeftCurveYDivx{};
    int8_t stickLeftCurveSpeedORpt1x{};
    int8_t stickLeftCurveSmootORpt1y{};
    int8_t stickLeftCurveCurveORpt2x{};
    int8_t stickLeftCurveRes0ORpt2y{};
    uint8_t res_26[2]{};
    uint8_t stickRightCurveModeb{};
    uint8_t stickRightCurveYDivx{};
    int8_t stickRightCurveSpeedORpt1x{};
    int8_t stickRightCurveSmootORpt1y{};
    int8_t stickRightCurveCurveORpt2x{};
    int8_t stickRightCurveRes0ORpt2y{};
    uint8_t res_34[2]{};
    uint8_t sensorMode{};
    uint8_t sensorDir{};
    uint8_t sensorRightKey0{};
    uint8_t sensorRightKey1{};
    uint8_t sensorRightKeyBit[4]{};
    uint8_t sensorRightCurve0Modeb{};
    uint8_t sensorRightCurve0YDivx{};
    int8_t sensorRightCurve0SpeedORpt1x{};
    int8_t sensorRightCurve0SmootORpt1y{};
    int8_t sensorRightCurve0CurveORpt2x{};
    int8_t sensorRightCurve0Res0ORpt2y{};
    uint8_t res_50[2]{};
    uint8_t sensorRightCurve1[6]{};
    uint8_t res_58[2]{};
    uint8_t sensorRightCurve2[6]{};
    uint8_t res_66[2]{};
    uint8_t sensorMin{};
    uint8_t sensorSwitch[4]{};
    uint8_t res_73{};
    uint8_t res[6]{};
    uint8_t turboSpeedIdx{};
    uint8_t turboKey[4]{};
    uint8_t motorMin[4]{};
    uint8_t motorMax[4]{};
    uint8_t motorSpeedIdx{};
    uint8_t res2[18]{};
    gamepad_keymap_t mapKeys[kPadSetKeyRecordCount]{};

    gamepad_set_240_v35_t();
};

// One stick curve slot of the 280-byte image: its state, switch key and four points (x, y each).
struct gamepad_curve_v36_t {
    uint8_t nSlotState{};
    uint8_t nSwitchKey{};
    int8_t ptCurve[8]{};
};
static_assert(sizeof(gamepad_curve_v36_t) == 10);

// A directional trigger of the 484-byte image: travel percent, a kept byte, its key record.
struct gamepad_directional_v37_t {
    uint8_t nPercent{};
    uint8_t res{};
    gamepad_keymap_t key{};
};
static_assert(sizeof(gamepad_directional_v37_t) == 6);

// One stick curve slot of the 484-byte image.
struct gamepad_curve_v37_t {
    uint8_t nSlotState{};
    uint8_t nSwitchKey{};
    int8_t ptCurve[8]{};
    int8_t nStabilization{};
    uint8_t res{};
    uint8_t ptAuxX[2]{}; // the four 16-bit values are big-endian on the device
    uint8_t ptAuxY[2]{};
    uint8_t ptCenterOffsetX[2]{};
    uint8_t ptCenterOffsetY[2]{};
    gamepad_directional_v37_t directional[4]{}; // up, down, left, right
};
static_assert(sizeof(gamepad_curve_v37_t) == 44);
static_assert(offsetof(gamepad_curve_v37_t, nStabilization) == 10);
static_assert(offsetof(gamepad_curve_v37_t, ptAuxX) == 12);
static_assert(offsetof(gamepad_curve_v37_t, ptCenterOffsetX) == 16);
static_assert(offsetof(gamepad_curve_v37_t, directional) == 20);

// Curve slots in image order: left Default, right Default, left Curve1, right Curve1, left Curve2,
// right Curve2.
constexpr int kPadSetCurveCount = 6;
constexpr int PadSetCurveIndex(int nStick, int nSlot) {
    return nSlot * 2 + nStick;
}

// ---- 280 bytes, protocol 0x36
struct gamepad_set_280_v36_t {
    uint8_t crc[2]{};
    uint8_t len[2]{};
    uint8_t triggerMode{};
    uint8_t triggerLeftDZCenter{};
    uint8_t triggerLeftDZSide{};
    uint8_t triggerRightDZCenter{};
    uint8_t triggerRightDZSide{};
    uint8_t res_9[3]{};
    uint8_t joystickCircleLimit{};
    uint8_t stickTurn{};
    gamepad_curve_v36_t curve[kPadSetCurveCount]{};
    uint8_t res_74[2]{};
    uint8_t sensorMode{}; // high nibble response mode, low nibble motion mode
    uint8_t sensorSwitch[4]{};
    uint8_t sensorRightKey0{};
    uint8_t sensorRightKey1{};
    uint8_t sensorDir{};
    uint8_t sensorMin{};
    uint8_t res_85{};
    uint8_t sensorRightCurve0Modeb{};
    uint8_t sensorRightCurve0YDivx{};
    int8_t sensorRightCurve0SpeedORpt1x{};
    int8_t sensorRightCurve0SmootORpt1y{};
    int8_t sensorRightCurve0CurveORpt2x{};
    int8_t sensorRightCurve0Res0ORpt2y{};
    uint8_t res_92[24]{};
    uint8_t turboKey[4]{};
    uint8_t turboSpeedIdx{};
    uint8_t res_121[3]{};
    uint8_t motorMin[4]{}; // left, right, two kept bytes
    uint8_t motorMax[4]{};
    uint8_t motorSpeedIdx{};
    uint8_t res2[19]{};
    gamepad_keymap_t mapKeys[kPadSetKeyRecordCount]{};

    gamepad_set_280_v36_t();
};

// ---- 484 bytes, protocol 0x37
struct gamepad_set_484_v37_t {
    uint8_t crc[2]{};
    uint8_t len[2]{};
    uint8_t triggerMode{};
    uint8_t triggerLeftDZCenter{};
    uint8_t triggerLeftDZSide{};
    uint8_t triggerRightDZCenter{};
    uint8_t triggerRightDZSide{};
    uint8_t res_9[3]{};
    uint8_t joystickCircleLimit{};
    uint8_t stickTurn{};
    gamepad_curve_v37_t curve[kPadSetCurveCount]{};
    uint8_t res_278[2]{};
    uint8_t sensorMode{};
    uint8_t sensorSwitch[4]{};
    uint8_t sensorRightKey0{};
    uint8_t sensorRightKey1{};
    uint8_t sensorDir{};
    uint8_t sensorMin{};
    uint8_t res_289{};
    uint8_t sensorRightCurve0Modeb{};
    uint8_t sensorRightCurve0YDivx{};
    int8_t sensorRightCurve0SpeedORpt1x{};
    int8_t sensorRightCurve0SmootORpt1y{};
    int8_t sensorRightCurve0CurveORpt2x{};
    int8_t sensorRightCurve0Res0ORpt2y{};
    uint8_t res_296[24]{};
    uint8_t turboKey[4]{};
    uint8_t turboSpeedIdx{};
    uint8_t res_325[3]{};
    uint8_t motorMin[4]{};
    uint8_t motorMax[4]{};
    uint8_t motorSpeedIdx{};
    uint8_t words_337[4][4]{}; // four 32-bit words, big-endian on the device
    uint8_t res2[3]{};
    gamepad_keymap_t mapKeys[kPadSetKeyRecordCount]{};

    gamepad_set_484_v37_t();
};

// ---- the layouts, pinned
#define PADSET_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field)

static_assert(sizeof(gamepad_set_240_v34_t) == 240);
PADSET_AT(gamepad_set_240_v34_t, len, 2);
PADSET_AT(gamepad_set_240_v34_t, motorSpeedIdx, 4);
PADSET_AT(gamepad_set_240_v34_t, motorMax, 5);
PADSET_AT(gamepad_set_240_v34_t, triggerMode, 9);
PADSET_AT(gamepad_set_240_v34_t, joystickCircleLimit, 14);
PADSET_AT(gamepad_set_240_v34_t, stickLeftDZCenter, 16);
PADSET_AT(gamepad_set_240_v34_t, stickLeftCurveSpeedORpt1x, 22);
PADSET_AT(gamepad_set_240_v34_t, stickRightCurveModeb, 28);
PADSET_AT(gamepad_set_240_v34_t, stickRightCurveSpeedORpt1x, 30);
PADSET_AT(gamepad_set_240_v34_t, sensorMode, 36);
PADSET_AT(gamepad_set_240_v34_t, sensorRightKey0, 38);
PADSET_AT(gamepad_set_240_v34_t, sensorRightKeyBit, 40);
PADSET_AT(gamepad_set_240_v34_t, sensorRightCurve0YDivx, 45);
PADSET_AT(gamepad_set_240_v34_t, sensorRightCurve0CurveORpt2x, 48);
PADSET_AT(gamepad_set_240_v34_t, sensorRightCurve1, 52);
PADSET_AT(gamepad_set_240_v34_t, sensorRightCurve2, 60);
PADSET_AT(gamepad_set_240_v34_t, sensorMin, 68);
PADSET_AT(gamepad_set_240_v34_t, sensorSwitch, 69);
PADSET_AT(gamepad_set_240_v34_t, res, 74);
PADSET_AT(gamepad_set_240_v34_t, turboSpeedIdx, 80);
PADSET_AT(gamepad_set_240_v34_t, turboKey, 81);
PADSET_AT(gamepad_set_240_v34_t, res2, 85);
PADSET_AT(gamepad_set_240_v34_t, mapKeys, 112);

static_assert(sizeof(gamepad_set_240_v35_t) == 240);
PADSET_AT(gamepad_set_240_v35_t, head_res, 4);
PADSET_AT(gamepad_set_240_v35_t, triggerMode, 9);
PADSET_AT(gamepad_set_240_v35_t, joystickCircleLimit, 14);
PADSET_AT(gamepad_set_240_v35_t, stickLeftCurveSpeedORpt1x, 22);
PADSET_AT(gamepad_set_240_v35_t, stickRightCurveSpeedORpt1x, 30);
PADSET_AT(gamepad_set_240_v35_t, sensorMode, 36);
PADSET_AT(gamepad_set_240_v35_t, sensorRightKey0, 38);
PADSET_AT(gamepad_set_240_v35_t, sensorRightKeyBit, 40);
PADSET_AT(gamepad_set_240_v35_t, sensorRightCurve0YDivx, 45);
PADSET_AT(gamepad_set_240_v35_t, sensorMin, 68);
PADSET_AT(gamepad_set_240_v35_t, sensorSwitch, 69);
PADSET_AT(gamepad_set_240_v35_t, turboSpeedIdx, 80);
PADSET_AT(gamepad_set_240_v35_t, turboKey, 81);
PADSET_AT(gamepad_set_240_v35_t, motorMin, 85);
PADSET_AT(gamepad_set_240_v35_t, motorMax, 89);
PADSET_AT(gamepad_set_240_v35_t, motorSpeedIdx, 93);
PADSET_AT(gamepad_set_240_v35_t, res2, 94);
PADSET_AT(gamepad_set_240_v35_t, mapKeys, 112);

static_assert(sizeof(gamepad_set_280_v36_t) == 280);
PADSET_AT(gamepad_set_280_v36_t, triggerMode, 4);
PADSET_AT(gamepad_set_280_v36_t, triggerRightDZSide, 8);
PADSET_AT(gamepad_set_280_v36_t, joystickCircleLimit, 12);
PADSET_AT(gamepad_set_280_v36_t, stickTurn, 13);
PADSET_AT(gamepad_set_280_v36_t, curve, 14);
PADSET_AT(gamepad_set_280_v36_t, curve[1], 24);
PADSET_AT(gamepad_set_280_v36_t, curve[5], 64);
PADSET_AT(gamepad_set_280_v36_t, sensorMode, 76);
PADSET_AT(gamepad_set_280_v36_t, sensorSwitch, 77);
PADSET_AT(gamepad_set_280_v36_t, sensorRightKey0, 81);
PADSET_AT(gamepad_set_280_v36_t, sensorDir, 83);
PADSET_AT(gamepad_set_280_v36_t, sensorMin, 84);
PADSET_AT(gamepad_set_280_v36_t, sensorRightCurve0YDivx, 87);
PADSET_AT(gamepad_set_280_v36_t, sensorRightCurve0SpeedORpt1x, 88);
PADSET_AT(gamepad_set_280_v36_t, sensorRightCurve0CurveORpt2x, 90);
PADSET_AT(gamepad_set_280_v36_t, turboKey, 116);
PADSET_AT(gamepad_set_280_v36_t, turboSpeedIdx, 120);
PADSET_AT(gamepad_set_280_v36_t, motorMin, 124);
PADSET_AT(gamepad_set_280_v36_t, motorMax, 128);
PADSET_AT(gamepad_set_280_v36_t, motorSpeedIdx, 132);
PADSET_AT(gamepad_set_280_v36_t, res2, 133);
PADSET_AT(gamepad_set_280_v36_t, mapKeys, 152);

static_assert(sizeof(gamepad_set_484_v37_t) == 484);
PADSET_AT(gamepad_set_484_v37_t, triggerMode, 4);
PADSET_AT(gamepad_set_484_v37_t, joystickCircleLimit, 12);
PADSET_AT(gamepad_set_484_v37_t, curve, 14);
PADSET_AT(gamepad_set_484_v37_t, curve[1], 58);
PADSET_AT(gamepad_set_484_v37_t, curve[2], 102);
PADSET_AT(gamepad_set_484_v37_t, curve[5], 234);
PADSET_AT(gamepad_set_484_v37_t, curve[0].ptAuxX, 26);
PADSET_AT(gamepad_set_484_v37_t, curve[1].ptAuxX, 70);
PADSET_AT(gamepad_set_484_v37_t, sensorMode, 280);
PADSET_AT(gamepad_set_484_v37_t, sensorSwitch, 281);
PADSET_AT(gamepad_set_484_v37_t, sensorRightKey0, 285);
PADSET_AT(gamepad_set_484_v37_t, sensorDir, 287);
PADSET_AT(gamepad_set_484_v37_t, sensorMin, 288);
PADSET_AT(gamepad_set_484_v37_t, sensorRightCurve0YDivx, 291);
PADSET_AT(gamepad_set_484_v37_t, sensorRightCurve0SpeedORpt1x, 292);
PADSET_AT(gamepad_set_484_v37_t, sensorRightCurve0CurveORpt2x, 294);
PADSET_AT(gamepad_set_484_v37_t, turboKey, 320);
PADSET_AT(gamepad_set_484_v37_t, turboSpeedIdx, 324);
PADSET_AT(gamepad_set_484_v37_t, motorMin, 328);
PADSET_AT(gamepad_set_484_v37_t, motorMax, 332);
PADSET_AT(gamepad_set_484_v37_t, motorSpeedIdx, 336);
PADSET_AT(gamepad_set_484_v37_t, words_337, 337);
PADSET_AT(gamepad_set_484_v37_t, res2, 353);
PADSET_AT(gamepad_set_484_v37_t, mapKeys, 356);

#undef PADSET_AT

template <class T>
concept PadSetImage = std::is_same_v<T, gamepad_set_240_v34_t> || std::is_same_v<T, gamepad_set_240_v35_t> ||
    std::is_same_v<T, gamepad_set_280_v36_t> || std::is_same_v<T, gamepad_set_484_v37_t>;

// The images are plain bytes: they may be viewed and copied as such.
template <PadSetImage T> std::span<uint8_t, sizeof(T)> PadSetBytes(T& image) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && alignof(T) == 1);
    return std::span<uint8_t, sizeof(T)>(reinterpret_cast<uint8_t*>(&image), sizeof(T));
}
template <PadSetImage T> std::span<const uint8_t, sizeof(T)> PadSetBytes(const T& image) {
    return std::span<const uint8_t, sizeof(T)>(reinterpret_cast<const uint8_t*>(&image), sizeof(T));
}

// Turns each of the two sensor key bytes that is 0 into 32 (no key).
template <PadSetImage T> void ApplySensorKeyDefault(T& image) {
    if (image.sensorRightKey0 == 0) image.sensorRightKey0 = kNoSensorKey;
    if (image.sensorRightKey1 == 0) image.sensorRightKey1 = kNoSensorKey;
}

inline gamepad_set_240_v34_t::gamepad_set_240_v34_t() {
    StoreU16(len, sizeof(*this));
    ApplySensorKeyDefault(*this);
}
inline gamepad_set_240_v35_t::gamepad_set_240_v35_t() {
    StoreU16(len, sizeof(*this));
    ApplySensorKeyDefault(*this);
}
inline gamepad_set_280_v36_t::gamepad_set_280_v36_t() {
    StoreU16(len, sizeof(*this));
    ApplySensorKeyDefault(*this);
}
inline gamepad_set_484_v37_t::gamepad_set_484_v37_t() {
    StoreU16(len, sizeof(*this));
    ApplySensorKeyDefault(*this);
}
