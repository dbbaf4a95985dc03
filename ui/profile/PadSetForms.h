#pragma once
// The four image forms by size and protocol code, and what the whole-image conversions need of each:
// the 32-bit fields the byte-array text holds big-endian, and the device-kept speed index bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

#include "PadSetImages.h"
#include "profile/PadSetRules.h"
#include "profile/ProfileAdaptor.h"

template <PadSetImage T> struct PadSetForm;

template <> struct PadSetForm<gamepad_set_240_v34_t> {
    using T = gamepad_set_240_v34_t;
    static constexpr int kProtocol = 0x34;
    static constexpr std::array<size_t, 3> kWords = {offsetof(T, sensorRightKeyBit),
                                                     offsetof(T, sensorSwitch), offsetof(T, turboKey)};
    static constexpr size_t kTurboSpeedIdx = offsetof(T, turboSpeedIdx);
    static constexpr size_t kMotorSpeedIdx = offsetof(T, motorSpeedIdx);
    static constexpr std::initializer_list<int> kKeptMotorModels = {5, 6, 7, 8, 10, 13};
};
template <> struct PadSetForm<gamepad_set_240_v35_t> {
    using T = gamepad_set_240_v35_t;
    static constexpr int kProtocol = 0x35;
    static constexpr std::array<size_t, 3> kWords = {offsetof(T, sensorRightKeyBit),
                                                     offsetof(T, sensorSwitch), offsetof(T, turboKey)};
    static constexpr size_t kTurboSpeedIdx = offsetof(T, turboSpeedIdx);
    static constexpr size_t kMotorSpeedIdx = offsetof(T, motorSpeedIdx);
    static constexpr std::initializer_list<int> kKeptMotorModels = {5, 6, 7, 8, 10, 13};
};
template <> struct PadSetForm<gamepad_set_280_v36_t> {
    using T = gamepad_set_280_v36_t;
    static constexpr int kProtocol = 0x36;
    static constexpr std::array<size_t, 2> kWords = {offsetof(T, sensorSwitch), offsetof(T, turboKey)};
    static constexpr size_t kTurboSpeedIdx = offsetof(T, turboSpeedIdx);
    static constexpr size_t kMotorSpeedIdx = offsetof(T, motorSpeedIdx);
    static constexpr std::initializer_list<int> kKeptMotorModels = {5, 6, 7, 8, 9, 10, 13};
};
template <> struct PadSetForm<gamepad_set_484_v37_t> {
    using T = gamepad_set_484_v37_t;
    static constexpr int kProtocol = 0x37;
    static constexpr std::array<size_t, 2> kWords = {offsetof(T, sensorSwitch), offsetof(T, turboKey)};
    static constexpr size_t kTurboSpeedIdx = offsetof(T, turboSpeedIdx);
    static constexpr size_t kMotorSpeedIdx = offsetof(T, motorSpeedIdx);
    static constexpr std::initializer_list<int> kKeptMotorModels = {5, 6, 7, 8, 9, 10, 13};
};

// Calls f(std::type_identity<Image>{}) for the form of the size and protocol; false when none has them.
template <class F> bool DispatchPadSetForm(int nSize, int nProtocol, F&& f) {
    if (nSize == 240 && nProtocol == 0x34) {
        f(std::type_identity<gamepad_set_240_v34_t>{});
    } else if (nSize == 240 && nProtocol == 0x35) {
        f(std::type_identity<gamepad_set_240_v35_t>{});
    } else if (nSize == 280 && nProtocol == 0x36) {
        f(std::type_identity<gamepad_set_280_v36_t>{});
    } else if (nSize == 484 && nProtocol == 0x37) {
        f(std::type_identity<gamepad_set_484_v37_t>{});
    } else {
        return false;
    }
    return true;
}

// Whether the parameter block names this form.
template <PadSetImage T> bool IsConnectedForm(const stGlobalParam* pParams) {
    return pParams && pParams->nBaseProfileSize == int(sizeof(T)) &&
           pParams->nProtocolCode == PadSetForm<T>::kProtocol;
}

// The turbo speed index byte of `from`, and its motor speed index byte while the connected controller is
// a model whose motor speed belongs to the controller.
template <PadSetImage T> void KeepDeviceBytes(T& image, const T& from) {
    using Form = PadSetForm<T>;
    PadSetBytes(image)[Form::kTurboSpeedIdx] = PadSetBytes(from)[Form::kTurboSpeedIdx];
    if (padset::IsSeriesModel(Form::kKeptMotorModels))
        PadSetBytes(image)[Form::kMotorSpeedIdx] = PadSetBytes(from)[Form::kMotorSpeedIdx];
}

// The image writer and reader of each form, by overload.
inline void ImplantProfile(const CProfileAdaptor& adaptor, const stProfile& profile,
                           gamepad_set_240_v34_t& image) {
    adaptor.Implant2PadSet_v34(profile, image);
}
inline void ImplantProfile(const CProfileAdaptor& adaptor, const stProfile& profile,
                           gamepad_set_240_v35_t& image) {
    adaptor.Implant2PadSet_v35(profile, image);
}
inline void ImplantProfile(const CProfileAdaptor& adaptor, const stProfile& profile,
                           gamepad_set_280_v36_t& image) {
    adaptor.Implant2PadSet_v36(profile, image);
}
inline void ImplantProfile(const CProfileAdaptor& adaptor, const stProfile& profile,
                           gamepad_set_484_v37_t& image) {
    adaptor.Implant2PadSet_v37(profile, image);
}
inline void ExtractProfile(const gamepad_set_240_v34_t& image, stProfile& profile) {
    CProfileAdaptor::ExtractFromPadSet_240_v34(image, profile);
}
inline void ExtractProfile(const gamepad_set_240_v35_t& image, stProfile& profile) {
    CProfileAdaptor::ExtractFromPadSet_240_v35(image, profile);
}
inline void ExtractProfile(const gamepad_set_280_v36_t& image, stProfile& profile) {
    CProfileAdaptor::ExtractFromPadSet_280_v36(image, profile);
}
inline void ExtractProfile(const gamepad_set_484_v37_t& image, stProfile& profile) {
    CProfileAdaptor::ExtractFromPadSet_484_v37(image, profile);
}

namespace padset {

inline uint16_t LoadBE16(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t((bytes[at] << 8) | bytes[at + 1]);
}
inline void StoreBE16(std::span<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}

// The image as the byte-array text holds it: the form's 32-bit fields and the length (the image size)
// big-endian, then the CRC over bytes 2 to the end, big-endian.
template <PadSetImage T> std::vector<uint8_t> ToArrayOrder(T image) {
    std::span<uint8_t> bytes = PadSetBytes(image);
    for (size_t at : PadSetForm<T>::kWords) {
        uint32_t value;
        std::memcpy(&value, &bytes[at], 4);
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = uint8_t(value >> (24 - 8 * k));
    }
    StoreBE16(bytes, 2, uint16_t(sizeof(T)));
    uint16_t crc = CProfileAdaptor::crc16_1021(bytes.data() + 2, sizeof(T) - 2);
    StoreBE16(bytes, 0, crc);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The leading bytes (at most the image size) over a new image, checked and turned to host order. False
// when the length is outside 2 to the image size or the CRC over the length's bytes from byte 2 does
// not match; `image` is written only on success.
template <PadSetImage T> bool FromArrayOrder(const std::vector<uint8_t>& vecBytes, T& image) {
    T work;
    std::span<uint8_t> bytes = PadSetBytes(work);
    std::copy_n(vecBytes.begin(), std::min(vecBytes.size(), sizeof(T)), bytes.begin());
    uint16_t crc = LoadBE16(bytes, 0);
    uint16_t len = LoadBE16(bytes, 2);
    if (len < 2 || len > sizeof(T)) return false;
    if (CProfileAdaptor::crc16_1021(bytes.data() + 2, size_t(len) - 2) != crc) return false;
    StoreU16(work.crc, crc);
    for (size_t at : PadSetForm<T>::kWords) {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value = (value << 8) | bytes[at + k];
        std::memcpy(&bytes[at], &value, 4);
    }
    StoreU16(work.len, len);
    image = work;
    return true;
}

} // namespace padset
