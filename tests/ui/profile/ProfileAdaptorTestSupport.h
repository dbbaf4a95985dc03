#pragma once
// The adaptor's device operations under test: the four forms with the device slots and byte offsets the
// adaptor must use (written out here on purpose), and a connected adaptor over a recording controller.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProfileJsonTestSupport.h"
#include "RecordingDevice.h"

namespace profile_test {

template <class T> struct DeviceForm;
template <> struct DeviceForm<gamepad_set_240_v34_t> {
    static constexpr const char* kRead = "GetBaseProfile_240_v34";
    static constexpr const char* kSend = "SetBaseProfile_240_v34_SendOnly";
    static constexpr size_t kTurbo = 80, kMotor = 4, kSensorKeys = 38;
    static constexpr bool kTolkKeepsMotor = false;
};
template <> struct DeviceForm<gamepad_set_240_v35_t> {
    static constexpr const char* kRead = "GetBaseProfile_240_v35";
    static constexpr const char* kSend = "SetBaseProfile_240_v35_SendOnly";
    static constexpr size_t kTurbo = 80, kMotor = 93, kSensorKeys = 38;
    static constexpr bool kTolkKeepsMotor = false;
};
template <> struct DeviceForm<gamepad_set_280_v36_t> {
    static constexpr const char* kRead = "GetBaseProfile_280_v36";
    static constexpr const char* kSend = "SetBaseProfile_280_v36_SendOnly";
    static constexpr size_t kTurbo = 120, kMotor = 132, kSensorKeys = 81;
    static constexpr bool kTolkKeepsMotor = true;
};
template <> struct DeviceForm<gamepad_set_484_v37_t> {
    static constexpr const char* kRead = "GetBaseProfile_484_v37";
    static constexpr const char* kSend = "SetBaseProfile_484_v37_SendOnly";
    static constexpr size_t kTurbo = 324, kMotor = 336, kSensorKeys = 285;
    static constexpr bool kTolkKeepsMotor = true;
};

using AllForms = ::testing::Types<gamepad_set_240_v34_t, gamepad_set_240_v35_t, gamepad_set_280_v36_t,
                                  gamepad_set_484_v37_t>;

// A random image that carries its form's length, as the controller sends it.
template <class T> T ControllerImage(unsigned seed) {
    T image = RandomImage<T>(seed);
    StoreU16(image.len, uint16_t(sizeof(T)));
    return image;
}

// What the adaptor must send for a profile written over `start`: the writer's image with each sensor key
// byte left at 0 turned into 32.
template <class T>
std::vector<uint8_t> SentImage(const CProfileAdaptor& adaptor, const stProfile& profile, T start) {
    Form<T>::Write(adaptor, profile, start);
    std::vector<uint8_t> bytes = BytesOf(start);
    for (size_t at : {DeviceForm<T>::kSensorKeys, DeviceForm<T>::kSensorKeys + 1})
        if (bytes[at] == 0) bytes[at] = 32;
    return bytes;
}

template <class T> stProfile Decoded(const T& image) {
    stProfile profile;
    Form<T>::Read(image, profile);
    return profile;
}

// A fresh adaptor whose parameter block holds the recording controller; the macro area fits 21 frames.
class DeviceAdaptorTest : public ConnectedAdaptorTest {
protected:
    void SetUp() override {
        ConnectedAdaptorTest::SetUp();
        CGlobal::GetInstance()->GetProfileSize(&m_boardLen, &m_paLen, &m_defLen);
        CGlobal::GetInstance()->SetProfileSize(0, 0, 220);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = &m_device;
    }
    void TearDown() override {
        CGlobal::GetInstance()->SetProfileSize(m_boardLen, m_paLen, m_defLen);
        ConnectedAdaptorTest::TearDown();
    }
    // Reads `image` from the controller as the last synchronous read.
    template <class T> void ReadFromController(const T& image) {
        m_device.readImage = BytesOf(image);
        m_device.readSucceeds = true;
        m_adaptor.GetCurrentProfileFromDevice();
        m_device.calls.clear();
    }

    RecordingDevice m_device;

private:
    int m_boardLen = 0, m_paLen = 0, m_defLen = 0;
};

} // namespace profile_test
