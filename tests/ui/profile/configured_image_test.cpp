// The configured Fenk image the end-to-end run starts its simulated controller with: what this
// adaptor writes for an edited profile over the simulated controller's own start image, so that saving
// it to the account and putting it in use again both give it back byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProfileAdaptorTestSupport.h"
#include "profile/PadSetForms.h"

namespace {

using namespace profile_test;
using Image = gamepad_set_280_v36_t;

// Bytes as the controller stores them: for this form the byte-array text's order.
std::vector<uint8_t> ReadImageFile() {
    std::ifstream in(CONFIGURED_FENK_IMAGE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The controller's order turned to the adaptor's (host order), as the device library reads it.
Image HostImage(const std::vector<uint8_t>& stored) {
    Image image;
    EXPECT_TRUE(padset::FromArrayOrder(stored, image));
    return image;
}

// A fresh simulated controller's image: all zero but its size and CRC.
std::vector<uint8_t> SimulatorStartImage() {
    std::vector<uint8_t> bytes(sizeof(Image), 0);
    bytes[2] = uint8_t(sizeof(Image) >> 8);
    bytes[3] = uint8_t(sizeof(Image));
    const uint16_t crc = CProfileAdaptor::crc16_1021(bytes.data() + 2, bytes.size() - 2);
    bytes[0] = uint8_t(crc >> 8);
    bytes[1] = uint8_t(crc);
    return bytes;
}

class ConfiguredImageTest : public DeviceAdaptorTest {
protected:
    void SetUp() override {
        DeviceAdaptorTest::SetUp();
        ConnectForm<Image>();
        m_stored = ReadImageFile();
        ASSERT_EQ(m_stored.size(), sizeof(Image)) << CONFIGURED_FENK_IMAGE;
    }
    std::string Text() const { return ArrayText(m_stored); }

    std::vector<uint8_t> m_stored;
};

TEST_F(ConfiguredImageTest, IsWhatTheAdaptorWritesForAnEditedProfileOverTheSimulatorsStart) {
    Image start = HostImage(SimulatorStartImage());
    ApplySensorKeyDefault(start);
    stProfile profile = Decoded(start);
    profile.motion.nSensitivity = 77;
    profile.motion.nHVRatio = 12;
    profile.motion.nResponse = 33;
    profile.motion.nDeadzone = 4;
    profile.motion.nMotorMinLeft = 12;
    profile.motion.nMotorMaxLeft = 201;
    profile.motion.nMotorMinRight = 13;
    profile.motion.nMotorMaxRight = 202;
    profile.trigger[0] = {5, 90, 1};
    profile.trigger[1] = {8, 70, 0};
    Form<Image>::Write(m_adaptor, profile, start);
    EXPECT_EQ(ArrayOrder(start), m_stored);
    EXPECT_NE(SimulatorStartImage(), m_stored);
}

// Read from the controller and saved under a name: the text lists the controller's bytes unchanged.
TEST_F(ConfiguredImageTest, SavingItFromTheControllerGivesItsBytes) {
    ReadFromController(HostImage(m_stored));
    const stProfile profile = m_adaptor.GetCurrentProfileFromDevice();
    std::string text;
    ASSERT_TRUE(m_adaptor.Convert2BaseProfileBytesJson(&profile, &text));
    EXPECT_EQ(text, Text());
}

// Picked from the account while the controller holds its own start image: what is sent is the image.
TEST_F(ConfiguredImageTest, PuttingItInUseOverTheSimulatorsStartSendsItsBytes) {
    ReadFromController(HostImage(SimulatorStartImage()));
    stConfigInfo config;
    config.configName = "e2e Fenk";
    config.configJson = Text();
    config.kvzrVersionNumber = 0x36;
    stProfile profile;
    ASSERT_TRUE(m_adaptor.Convert2AppBaseProfile(config, &profile));
    m_adaptor.Apply2Gamepad(&profile, false);
    ASSERT_EQ(m_device.calls.size(), 1u);
    ASSERT_EQ(m_device.calls[0].bytes.size(), sizeof(Image));
    Image sent;
    std::copy(m_device.calls[0].bytes.begin(), m_device.calls[0].bytes.end(), PadSetBytes(sent).begin());
    EXPECT_EQ(ArrayOrder(sent), m_stored);
}

} // namespace
