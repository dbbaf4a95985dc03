#pragma once
// Shared by the JSON and default-configuration tests: a fresh adaptor on a connected controller of a
// chosen form, the forms as types, random images and the JSON exception lines of the calling thread.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramFolder.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"

namespace profile_test {

template <class T> struct Form;
template <> struct Form<gamepad_set_240_v34_t> {
    static constexpr int kSize = 240, kProtocol = 0x34;
    static void Write(const CProfileAdaptor& a, const stProfile& p, gamepad_set_240_v34_t& i) {
        a.Implant2PadSet_v34(p, i);
    }
    static void Read(const gamepad_set_240_v34_t& i, stProfile& p) {
        CProfileAdaptor::ExtractFromPadSet_240_v34(i, p);
    }
};
template <> struct Form<gamepad_set_240_v35_t> {
    static constexpr int kSize = 240, kProtocol = 0x35;
    static void Write(const CProfileAdaptor& a, const stProfile& p, gamepad_set_240_v35_t& i) {
        a.Implant2PadSet_v35(p, i);
    }
    static void Read(const gamepad_set_240_v35_t& i, stProfile& p) {
        CProfileAdaptor::ExtractFromPadSet_240_v35(i, p);
    }
};
template <> struct Form<gamepad_set_280_v36_t> {
    static constexpr int kSize = 280, kProtocol = 0x36;
    static void Write(const CProfileAdaptor& a, const stProfile& p, gamepad_set_280_v36_t& i) {
        a.Implant2PadSet_v36(p, i);
    }
    static void Read(const gamepad_set_280_v36_t& i, stProfile& p) {
        CProfileAdaptor::ExtractFromPadSet_280_v36(i, p);
    }
};
template <> struct Form<gamepad_set_484_v37_t> {
    static constexpr int kSize = 484, kProtocol = 0x37;
    static void Write(const CProfileAdaptor& a, const stProfile& p, gamepad_set_484_v37_t& i) {
        a.Implant2PadSet_v37(p, i);
    }
    static void Read(const gamepad_set_484_v37_t& i, stProfile& p) {
        CProfileAdaptor::ExtractFromPadSet_484_v37(i, p);
    }
};

template <class T> std::vector<uint8_t> BytesOf(const T& image) {
    auto bytes = PadSetBytes(image);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The image as a byte-array text holds it: its 32-bit fields, length and CRC big-endian, the CRC over
// that order. The offsets are the forms' own, written out here on purpose.
template <class T> std::vector<uint8_t> ArrayOrder(const T& image) {
    std::vector<size_t> words;
    if constexpr (Form<T>::kSize == 240)
        words = {40, 69, 81};
    else if constexpr (Form<T>::kSize == 280)
        words = {77, 116};
    else
        words = {281, 320};
    std::vector<uint8_t> bytes = BytesOf(image);
    for (size_t at : words)
        std::reverse(bytes.begin() + long(at), bytes.begin() + long(at) + 4); // host order is little-endian
    bytes[2] = uint8_t(Form<T>::kSize >> 8);
    bytes[3] = uint8_t(Form<T>::kSize);
    uint16_t crc = CProfileAdaptor::crc16_1021(bytes.data() + 2, bytes.size() - 2);
    bytes[0] = uint8_t(crc >> 8);
    bytes[1] = uint8_t(crc);
    return bytes;
}

inline std::string ArrayText(const std::vector<uint8_t>& bytes) {
    std::string text = "[";
    for (size_t i = 0; i < bytes.size(); ++i)
        text += (i ? "," : "") + std::to_string(bytes[i]);
    return text + "]";
}

template <class T> T RandomImage(unsigned seed) {
    T image;
    std::mt19937 generator(seed);
    for (uint8_t& b : PadSetBytes(image))
        b = uint8_t(generator());
    return image;
}

// A profile with settings away from the defaults in every area the images carry.
inline stProfile EditedProfile() {
    stProfile p;
    p.motion.nSensitivity = 77;
    p.motion.nHVRatio = 12;
    p.motion.nResponse = 33;
    p.motion.nDeadzone = 4;
    p.motion.nSensorMode = 3;
    p.motion.vecTriggerKeys = {0, 4, 9};
    p.motion.nMotorMin = 11;
    p.motion.nMotorMax = 200;
    p.motion.nMotorMinLeft = 12;
    p.motion.nMotorMaxLeft = 201;
    p.motion.nMotorMinRight = 13;
    p.motion.nMotorMaxRight = 202;
    p.joystick[0].nDeadzone = 7;
    p.joystick[0].nCurveType = 2;
    p.joystick[0].ptCurveB[2] = {70, 90};
    p.joystick[0].bRectangularBoundary = 1;
    p.joystick[1].bAxisReversal_y = 1;
    p.joystick[1].curve[1].ptCurve[2] = {60, 65};
    p.joystick[0].curve[0].ptCenterOffset = {-300, 2};
    p.joystick[0].curve[2].directional[1].nPercent = 40;
    p.trigger[0] = {5, 90, 1};
    p.trigger[1] = {8, 70, 0};
    p.keymap[4].vecKeys = {5}; // A gives B
    p.keymap[5].bTurbo = 1;    // B with turbo
    p.keymap[6].nMapType = 1;  // X gives Shift+A
    p.keymap[6].vecKeys = {0xA0, 'A'};
    return p;
}

// What reading an image written from the profile gives, starting from `start`.
template <class T>
stProfile Expected(const CProfileAdaptor& adaptor, const stProfile& profile, const stProfile& start) {
    T image = adaptor.CurrentPadSet<T>();
    Form<T>::Write(adaptor, profile, image);
    stProfile result = start;
    Form<T>::Read(image, result);
    return result;
}

// The JSON exception lines this thread has logged so far (of one trace, or of any with an empty one).
// Some lines carry texts with line breaks, so the log is searched as a whole.
inline int JsonExceptionLines(const std::string& trace) {
    const std::string log = common_test::ReadThreadLog(GetCurrentThreadId());
    const std::string marker = ", nlohmann::json::exception, ";
    int count = 0;
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        size_t lineStart = log.rfind('\n', at);
        std::string head = log.substr(lineStart == std::string::npos ? 0 : lineStart, at - lineStart);
        if (trace.empty() || head.find(trace + " ") != std::string::npos) ++count;
    }
    return count;
}

inline bool SameProfile(const stProfile& a, const stProfile& b) {
    return a == b && a.nId == b.nId && std::wstring(a.sName) == std::wstring(b.sName);
}

// A fresh adaptor bound to the global parameter block, which each test sets and gets back afterwards.
class ConnectedAdaptorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = *CGlobal::GetInstance()->GetGlobalParam();
        m_adaptor.SetGlobalParam(CGlobal::GetInstance()->GetGlobalParam());
    }
    void TearDown() override { *CGlobal::GetInstance()->GetGlobalParam() = m_saved; }
    static void Connect(int nSize, int nProtocol, int nModel = VEXO_FENK, int nDeviceType = DT_VORBO_SERIES) {
        stGlobalParam& p = *CGlobal::GetInstance()->GetGlobalParam();
        p.nBaseProfileSize = nSize;
        p.nProtocolCode = nProtocol;
        p.nDeviceSubType = nModel;
        p.nDeviceType = nDeviceType;
    }
    template <class T> void ConnectForm(int nModel = VEXO_FENK) {
        Connect(Form<T>::kSize, Form<T>::kProtocol, nModel);
    }

    CProfileAdaptor m_adaptor;

private:
    stGlobalParam m_saved;
};

} // namespace profile_test
