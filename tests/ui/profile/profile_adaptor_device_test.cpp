// The adaptor's exchanges with the controller and its image moves, against a recording controller, in
// each of the four image forms.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "ProfileAdaptorTestSupport.h"

namespace {

using namespace profile_test;

template <class T> class AdaptorFormTest : public DeviceAdaptorTest {
protected:
    using Image = T;
    using Dev = DeviceForm<T>;
    void SetUp() override {
        DeviceAdaptorTest::SetUp();
        ConnectForm<T>();
    }
};
TYPED_TEST_SUITE(AdaptorFormTest, AllForms);

// The current images of every form by protocol code, for checking that an operation touched only its own.
std::map<int, std::vector<uint8_t>> AllCurrentImages(const CProfileAdaptor& adaptor) {
    return {{0x34, BytesOf(adaptor.CurrentPadSet<gamepad_set_240_v34_t>())},
            {0x35, BytesOf(adaptor.CurrentPadSet<gamepad_set_240_v35_t>())},
            {0x36, BytesOf(adaptor.CurrentPadSet<gamepad_set_280_v36_t>())},
            {0x37, BytesOf(adaptor.CurrentPadSet<gamepad_set_484_v37_t>())}};
}

TYPED_TEST(AdaptorFormTest, ApplyingAProfileSendsTheWrittenImageAndAsksForOneReport) {
    using T = typename TestFixture::Image;
    const T start = ControllerImage<T>(7);
    this->ReadFromController(start);
    const stProfile profile = EditedProfile();
    const std::vector<uint8_t> expected = SentImage(this->m_adaptor, profile, start);
    auto others = AllCurrentImages(this->m_adaptor);
    others.erase(Form<T>::kProtocol);

    EXPECT_FALSE(this->m_adaptor.Apply2Gamepad(&profile, true)) << "the send is not answered";

    ASSERT_EQ(this->m_device.Ops(), (std::vector<std::string>{TestFixture::Dev::kSend, "GetBaseProfile"}));
    EXPECT_EQ(this->m_device.calls[0].bytes, expected);
    EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), expected) << "the sent image is current";
    auto after = AllCurrentImages(this->m_adaptor);
    after.erase(Form<T>::kProtocol);
    EXPECT_EQ(after, others) << "the other forms' images stay";

    this->m_device.calls.clear();
    this->m_adaptor.Apply2Gamepad(&profile, false);
    EXPECT_EQ(this->m_device.Ops(), (std::vector<std::string>{TestFixture::Dev::kSend})) << "no report asked";
}

TYPED_TEST(AdaptorFormTest, ASensorKeyByteLeftAtZeroReachesTheControllerAsNoKey) {
    using T = typename TestFixture::Image;
    T reported = ControllerImage<T>(3);
    auto bytes = PadSetBytes(reported);
    bytes[TestFixture::Dev::kSensorKeys] = 0;
    bytes[TestFixture::Dev::kSensorKeys + 1] = 17;
    this->m_adaptor.Set_gamepad_set_t(&reported);

    stProfile profile;
    this->m_adaptor.Apply2Gamepad(&profile, false);
    ASSERT_EQ(this->m_device.calls.size(), 1u);
    EXPECT_EQ(this->m_device.calls[0].bytes[TestFixture::Dev::kSensorKeys], 32);
    EXPECT_EQ(this->m_device.calls[0].bytes[TestFixture::Dev::kSensorKeys + 1], 17);
}

TYPED_TEST(AdaptorFormTest, ANullProfileSendsNothingButStillAsksForTheReport) {
    using T = typename TestFixture::Image;
    const auto before = BytesOf(this->m_adaptor.template CurrentPadSet<T>());
    this->m_adaptor.Apply2Gamepad(static_cast<const stProfile*>(nullptr), true);
    EXPECT_EQ(this->m_device.Ops(), (std::vector<std::string>{"GetBaseProfile"}));
    EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), before);
}

TYPED_TEST(AdaptorFormTest, AReadImageBecomesCurrentAndIsDecoded) {
    using T = typename TestFixture::Image;
    const T image = ControllerImage<T>(11);
    this->m_device.readImage = BytesOf(image);

    const stProfile profile = this->m_adaptor.GetCurrentProfileFromDevice();

    EXPECT_EQ(this->m_device.Ops(), (std::vector<std::string>{TestFixture::Dev::kRead}))
        << "one read, nothing sent";
    EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), BytesOf(image));
    EXPECT_TRUE(SameProfile(profile, Decoded(image)));
    EXPECT_TRUE(SameProfile(this->m_adaptor.GetCurrentProfile(), Decoded(image)));
}

TYPED_TEST(AdaptorFormTest, AFailedOrRefusedReadKeepsThePreviousImageAndProfile) {
    using T = typename TestFixture::Image;
    const T good = ControllerImage<T>(21);
    this->ReadFromController(good);
    const stProfile profile = this->m_adaptor.GetCurrentProfileFromDevice();

    struct Case {
        const char* name;
        bool succeeds;
        int length; // the length field of the image the controller gives
    };
    const std::vector<Case> cases = {
        {"failed read", false, int(sizeof(T))},
        {"length 0", true, 0},
        {"another form's length", true, sizeof(T) == 240 ? 280 : 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T other = ControllerImage<T>(99);
        StoreU16(other.len, uint16_t(c.length));
        this->m_device.readImage = BytesOf(other);
        this->m_device.readSucceeds = c.succeeds;

        const stProfile result = this->m_adaptor.GetCurrentProfileFromDevice();

        EXPECT_TRUE(SameProfile(result, profile));
        EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), BytesOf(good));
        if (c.succeeds) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
        }
        // The backup image is still the good one.
        T edited = ControllerImage<T>(5);
        this->m_adaptor.Set_gamepad_set_t(&edited);
        this->m_adaptor.RestorePadSetBeforeEdit();
        auto restored = BytesOf(this->m_adaptor.template CurrentPadSet<T>());
        restored[TestFixture::Dev::kTurbo] = PadSetBytes(good)[TestFixture::Dev::kTurbo];
        restored[TestFixture::Dev::kMotor] = PadSetBytes(good)[TestFixture::Dev::kMotor];
        EXPECT_EQ(restored, BytesOf(good));
        this->m_adaptor.Set_gamepad_set_t(&good);
    }
}

TYPED_TEST(AdaptorFormTest, ARestoreGivesBackTheLastReadImageWithTheControllersSpeedBytes) {
    using T = typename TestFixture::Image;
    using Dev = typename TestFixture::Dev;
    struct Case {
        const char* name;
        int nModel;
        int nDeviceType;
        bool bMotorKept;
    };
    const std::vector<Case> cases = {
        {"Fenk", VEXO_FENK, DT_VORBO_SERIES, true},
        {"Vandrel", VEXO_VANDREL, DT_VORBO_SERIES, true},
        {"Tolk", VEXO_TOLK, DT_VORBO_SERIES, Dev::kTolkKeepsMotor},
        {"Torvy2", VEXO_TORVY2, DT_VORBO_SERIES, false},
        {"a receiver", VEXO_FENK, DT_FENK_DONGLE, false},
    };
    const T read = ControllerImage<T>(31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->Connect(sizeof(T), Form<T>::kProtocol, c.nModel, c.nDeviceType);
        this->ReadFromController(read);
        // A report after an edit replaces the current image only.
        const T reported = ControllerImage<T>(32);
        this->m_adaptor.Set_gamepad_set_t(&reported);
        EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), BytesOf(reported));

        EXPECT_FALSE(this->m_adaptor.RestorePadSetBeforeEdit());

        std::vector<uint8_t> expected = BytesOf(read);
        expected[Dev::kTurbo] = PadSetBytes(reported)[Dev::kTurbo];
        if (c.bMotorKept) expected[Dev::kMotor] = PadSetBytes(reported)[Dev::kMotor];
        EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), expected);
        EXPECT_TRUE(this->m_device.calls.empty()) << "a restore sends nothing";
    }
}

TYPED_TEST(AdaptorFormTest, AReportIsStoredOnlyWhenItIsAnImageOfTheForm) {
    using T = typename TestFixture::Image;
    const T first = ControllerImage<T>(41);
    this->m_adaptor.Set_gamepad_set_t(&first);
    ASSERT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), BytesOf(first));

    T wrong = ControllerImage<T>(42);
    StoreU16(wrong.len, uint16_t(sizeof(T) - 4));
    EXPECT_FALSE(this->m_adaptor.Set_gamepad_set_t(&wrong));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
    EXPECT_FALSE(this->m_adaptor.Set_gamepad_set_t(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), BytesOf(first));

    // Exactly the form's bytes are taken from a larger block.
    std::vector<uint8_t> block(600, 0xAB);
    const auto bytes = BytesOf(ControllerImage<T>(43));
    std::copy(bytes.begin(), bytes.end(), block.begin());
    this->m_adaptor.Set_gamepad_set_t(block.data());
    EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), bytes);
}

// DefaultConfig.ini beside the test program, holding a default image for the connected form.
template <class T> class AdaptorDefaultTest : public AdaptorFormTest<T> {
protected:
    void TearDown() override {
        std::filesystem::remove(IniPath());
        AdaptorFormTest<T>::TearDown();
    }
    static std::filesystem::path IniPath() { return common_test::ProgramFolder() / "DefaultConfig.ini"; }
    static void WriteDefault(const T& image) {
        std::ofstream out(IniPath(), std::ios::binary | std::ios::trunc);
        out << "[DefaultConfig]\r\nDefault_" << sizeof(T) << "_0x" << std::hex << Form<T>::kProtocol << "="
            << ArrayText(ArrayOrder(image)) << "\r\n";
    }
};
TYPED_TEST_SUITE(AdaptorDefaultTest, AllForms);

TYPED_TEST(AdaptorDefaultTest, TheDefaultImageIsCopiedInWithTheBackupsSpeedBytes) {
    using T = typename TestFixture::Image;
    using Dev = typename TestFixture::Dev;
    const T read = ControllerImage<T>(51);
    this->ReadFromController(read);
    const T defaults = ControllerImage<T>(52);
    this->WriteDefault(defaults);
    const stProfile current = this->m_adaptor.GetCurrentProfileFromDevice();
    this->m_device.calls.clear();

    this->m_adaptor.CopyDefaultProfile();
    EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), BytesOf(read))
        << "copying changes nothing";

    EXPECT_FALSE(this->m_adaptor.Set_gamepad_set_t_ToDefault());

    std::vector<uint8_t> expected = BytesOf(defaults);
    expected[Dev::kTurbo] = PadSetBytes(read)[Dev::kTurbo];
    expected[Dev::kMotor] = PadSetBytes(read)[Dev::kMotor]; // Fenk: the motor byte is the controller's too
    auto actual = BytesOf(this->m_adaptor.template CurrentPadSet<T>());
    actual[0] = expected[0]; // the loader keeps the CRC in host order
    actual[1] = expected[1];
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(this->m_device.calls.empty()) << "nothing is sent";
    EXPECT_TRUE(SameProfile(this->m_adaptor.GetCurrentProfileFromDevice(), current))
        << "the current profile is the last read's";
}

TYPED_TEST(AdaptorFormTest, AMacroGoesToItsTriggerKeysSlot) {
    using T = typename TestFixture::Image;
    const bool bV34 = Form<T>::kProtocol == 0x34;
    stMacroProfile macro(L"combo");
    macro.nTriggerKey = 2;
    macro.nTriggerMode = 2;
    macro.nRepeatTime = 40000;
    macro.lstSteps = {stMacroStep{1, {4}, 100, 50}, stMacroStep{2, {5, 6}, 80, 0}};
    stMacroProfile work = macro;
    gamepad_def_t expected;
    bV34 ? CProfileAdaptor::Implant2PadDef(work, expected)
         : CProfileAdaptor::Implant2PadDef_v35(work, expected);

    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        this->m_device.calls.clear();
        this->m_device.macroAnswer = answer;
        const bool result = this->m_adaptor.Apply2Gamepad(&macro);
        ASSERT_EQ(this->m_device.calls.size(), 1u);
        const DeviceCall& call = this->m_device.calls[0];
        EXPECT_EQ(call.op, bV34 ? "SetDefProfile_220" : "SetDefProfile_v35_SendOnly");
        EXPECT_EQ(call.index, 2);
        EXPECT_EQ(call.bytes, RecordingDevice::DefBytes(expected));
        EXPECT_EQ(result, bV34 ? answer : true) << "the write's own result";
    }
    EXPECT_EQ(macro.nRepeatTime, 40000) << "the caller's macro stays as it was";
}

TYPED_TEST(AdaptorFormTest, AMacroWithoutATriggerKeySlotIsRefused) {
    for (int key : {-1, 4, 256}) {
        SCOPED_TRACE(key);
        stMacroProfile macro;
        macro.nTriggerKey = key;
        EXPECT_FALSE(this->m_adaptor.Apply2Gamepad(&macro));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_FALSE(this->m_adaptor.Apply2Gamepad(static_cast<const stMacroProfile*>(nullptr)));
    EXPECT_TRUE(this->m_device.calls.empty());
}

// A macro area too short for one frame (or not told yet) would take every step off the macro and
// leave the slot with an empty definition.
TYPED_TEST(AdaptorFormTest, AMacroWaitsForTheControllersMacroArea) {
    stMacroProfile macro(L"jab");
    macro.lstSteps.front().keys[0] = 22;
    macro.lstSteps.front().nKeyCount = 1;
    for (int idef_len : {0, 10, 19}) {
        SCOPED_TRACE(idef_len);
        CGlobal::GetInstance()->SetProfileSize(0, 0, idef_len);
        this->m_device.calls.clear();
        EXPECT_FALSE(this->m_adaptor.Apply2Gamepad(&macro));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_READY));
        EXPECT_TRUE(this->m_device.calls.empty());
    }
    // Room for the press alone: the press is written.
    CGlobal::GetInstance()->SetProfileSize(0, 0, 20);
    this->m_device.calls.clear();
    this->m_adaptor.Apply2Gamepad(&macro);
    ASSERT_EQ(this->m_device.calls.size(), 1u);
    EXPECT_EQ(this->m_device.calls[0].index, 0);
}

// Without a known form, a controller or a parameter block no image changes and only the report
// request (when there is a controller to ask) reaches the device.
TEST_F(DeviceAdaptorTest, WithoutAFormOrAControllerNothingIsTouched) {
    struct Case {
        const char* name;
        int nSize;
        int nProtocol;
        bool bDevice;
        bool bParams;
        bool bForm; // a report would be stored
    };
    const std::vector<Case> cases = {
        {"240 bytes on protocol 0x36", 240, 0x36, true, true, false},
        {"484 bytes on protocol 0x34", 484, 0x34, true, true, false},
        {"no controller", 280, 0x36, false, true, true},
        {"no parameter block", 280, 0x36, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProfileAdaptor adaptor;
        if (c.bParams) adaptor.SetGlobalParam(CGlobal::GetInstance()->GetGlobalParam());
        Connect(c.nSize, c.nProtocol);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = c.bDevice ? &m_device : nullptr;
        m_device.calls.clear();
        m_device.readImage = BytesOf(ControllerImage<gamepad_set_280_v36_t>(61));
        const auto before = AllCurrentImages(adaptor);
        const stProfile edited = EditedProfile();
        stMacroProfile macro;

        EXPECT_FALSE(adaptor.Apply2Gamepad(&edited, true));
        EXPECT_FALSE(adaptor.Apply2Gamepad(&macro));
        EXPECT_TRUE(SameProfile(adaptor.GetCurrentProfileFromDevice(), stProfile()));
        if (!c.bForm) {
            gamepad_set_280_v36_t report = ControllerImage<gamepad_set_280_v36_t>(62);
            adaptor.Set_gamepad_set_t(&report);
        }
        adaptor.Set_gamepad_set_t_ToDefault();
        adaptor.RestorePadSetBeforeEdit();

        EXPECT_EQ(AllCurrentImages(adaptor), before);
        // With a form the untouched current image is the constructed one.
        EXPECT_TRUE(SameProfile(adaptor.GetCurrentProfile(),
                                c.bForm ? Decoded(gamepad_set_280_v36_t()) : stProfile()));
        const bool bAsks = c.bDevice && c.bParams;
        EXPECT_EQ(m_device.Ops(),
                  bAsks ? std::vector<std::string>{"GetBaseProfile"} : std::vector<std::string>{});
    }
}

} // namespace
