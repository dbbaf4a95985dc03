// The adaptor over the real device library: libTarnox loaded by its path finds a simulated controller of
// each profile protocol, and the adaptor's profile writes, report requests and reads go over libusb to
// the controller's firmware.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ProfileAdaptorTestSupport.h"
#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "simcontroller/SimController.h"
#include "test_window.h"

namespace {

using namespace profile_test;
using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::Reaction;
using simcontroller::SimController;
using simcontroller::Testbed;
using namespace std::chrono_literals;

// Long enough that only a fault makes a test wait for it.
constexpr auto kPatience = 15s;
constexpr int kPatienceMs = 15000;
const Bytes kReportRequest = {0xA5, 0x04, 0xD6, 0x7F};
constexpr uint8_t kProfileWrite = 0xD7;
constexpr uint8_t kProfileRead = 0xD6;

// The simulated model of each form, and the controller's big-endian fields of the form.
template <class T> struct Controller;
template <> struct Controller<gamepad_set_240_v34_t> {
    static constexpr uint16_t kVendor = 0x412D, kProduct = 0x2104; // Ambriel2 Pro
    static std::vector<size_t> Words16() { return {}; }
    static std::vector<size_t> Words32() { return {40, 69, 81}; }
};
template <> struct Controller<gamepad_set_240_v35_t> {
    static constexpr uint16_t kVendor = 0x054C, kProduct = 0x05C4; // Ambriel2 SE
    static std::vector<size_t> Words16() { return {}; }
    static std::vector<size_t> Words32() { return {40, 69, 81}; }
};
template <> struct Controller<gamepad_set_280_v36_t> {
    static constexpr uint16_t kVendor = 0x057E, kProduct = 0x2009; // Fenk
    static std::vector<size_t> Words16() { return {}; }
    static std::vector<size_t> Words32() { return {77, 116}; }
};
template <> struct Controller<gamepad_set_484_v37_t> {
    static constexpr uint16_t kVendor = 0x413D, kProduct = 0x2114; // Vandrel
    static std::vector<size_t> Words16() {
        std::vector<size_t> words;
        for (size_t block : {14, 58, 102, 146, 190, 234})
            for (size_t at : {12, 14, 16, 18})
                words.push_back(block + at);
        return words;
    }
    static std::vector<size_t> Words32() { return {281, 320, 337, 341, 345, 349}; }
};

// The size big-endian at 2, then the CRC-16/MODBUS of bytes 2 to the end big-endian at 0.
void Seal(Bytes& bytes) {
    bytes[2] = uint8_t(bytes.size() >> 8);
    bytes[3] = uint8_t(bytes.size());
    uint16_t crc = 0xFFFF;
    for (size_t i = 2; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    bytes[0] = uint8_t(crc >> 8);
    bytes[1] = uint8_t(crc);
}

// The image as the controller stores it: its fields big-endian, its size set, then its CRC-16/MODBUS over
// bytes 2 to the end, big-endian in front.
template <class T> Bytes WireImage(const T& image) {
    Bytes bytes = BytesOf(image);
    auto swap = [&](size_t at, size_t width) {
        for (size_t i = 0; i < width / 2; ++i)
            std::swap(bytes[at + i], bytes[at + width - 1 - i]);
    };
    for (size_t at : Controller<T>::Words16())
        swap(at, 2);
    for (size_t at : Controller<T>::Words32())
        swap(at, 4);
    Seal(bytes);
    return bytes;
}

// A stored macro slot as the controller keeps it: lead bytes and loop time, then the frames with their
// key words big-endian, sealed like an image.
Bytes WireMacroSlot(const gamepad_def_t& def, size_t slotSize) {
    Bytes slot(slotSize, 0);
    slot[4] = def.head.lead;
    slot[5] = def.head.triggerKey;
    slot[6] = def.head.triggerKeyBit;
    slot[7] = def.head.modeBits;
    const uint16_t loop = LoadU16(def.head.loopTime);
    slot[8] = uint8_t(loop >> 8);
    slot[9] = uint8_t(loop);
    Bytes frames = RecordingDevice::DefBytes(def);
    frames.erase(frames.begin(), frames.begin() + sizeof def.head);
    const size_t frameSize =
        def.frames_220.empty() ? sizeof(gamepad_def_frame_v35_t) : sizeof(gamepad_def_frame_220_t);
    for (size_t at = 0; at + frameSize <= frames.size(); at += frameSize)
        std::reverse(frames.begin() + long(at + 2), frames.begin() + long(at + 6));
    std::copy(frames.begin(), frames.end(), slot.begin() + 10);
    Seal(slot);
    return slot;
}

// The posted device messages whose wParam is a block the receiver frees.
bool CarriesBlock(UINT msg) {
    switch (msg) {
    case WM_DeviceLastConfigReport:
    case WM_GamepadKeyReport:
    case WM_GetDevicePowerInfoResponse:
    case WM_GetKVZRVersionResponse:
    case WM_SetTestModeResponse:
    case WM_DeviceResetResponse:
    case WM_DeviceCalibrationResponse:
    case WM_GetProfileSizeResponse:
    case WM_GetDeviceModeInfoResponse:
    case WM_GetDeviceUUIDResponse:
    case WM_RateOfReturnResponse:
    case WM_GetStepAccuracyResponse:
    case WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse:
    case WM_GetWirelessFlagResponse:
    case WM_ReceiveMacroRecordDataPerFrame:
        return true;
    default:
        return false;
    }
}

// A profile report the window received, copied out of its block (which goes back to the library).
struct Report {
    Bytes block;
    LPARAM code;
};

template <class T> class AdaptorOverTarnoxTest : public DeviceAdaptorTest {
protected:
    void SetUp() override {
        DeviceAdaptorTest::SetUp();
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        auto model = ModelByUsbId(Controller<T>::kVendor, Controller<T>::kProduct);
        ASSERT_TRUE(model.has_value());
        ASSERT_EQ(model->profileSize, sizeof(T));
        m_sim = std::make_unique<SimController>(m_testbed, *model);
        m_sim->SetProfile(BytesOf(ControllerImage<T>(71)));

        ASSERT_TRUE(m_library.Bound()) << GetLastError();
        m_window = std::make_unique<testwin::Window>(
            [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                if (msg == WM_DeviceLastConfigReport) {
                    const auto* block = reinterpret_cast<const uint8_t*>(wParam);
                    m_reports.push_back({Bytes(block, block + sizeof(T) + 4), lParam});
                }
                if (msg == WM_TRANS_GAMEPAD_KEY) {
                    m_library.Free(reinterpret_cast<void*>(lParam));
                    return 0;
                }
                if (!CarriesBlock(msg)) return std::nullopt;
                m_library.Free(reinterpret_cast<void*>(wParam));
                return 0;
            });
        m_manager = m_library.Create(m_window->hwnd());
        ASSERT_NE(m_manager, nullptr);
        // The manager finds the controller at start-up; its arrival is sent to the window.
        ASSERT_TRUE(
            testwin::PumpUntil([&] { return m_manager->GetDevType() == DT_VORBO_SERIES; }, kPatienceMs))
            << "the manager did not find the simulated controller";
        uint8_t code = 0;
        ASSERT_TRUE(m_manager->GetKvzrVersion(code));
        ASSERT_EQ(code, Form<T>::kProtocol);
        uint32_t board = 0, profile = 0, def = 0;
        ASSERT_TRUE(m_manager->GetProfileSize(board, profile, def));
        CGlobal::GetInstance()->SetProfileSize(int(board), int(profile), int(def));

        stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
        param.pDevice = m_manager;
        param.nDeviceType = m_manager->GetDevType();
        param.nDeviceSubType = m_manager->GetVexoDevType();
        param.nBaseProfileSize = int(sizeof(T));
        param.nProtocolCode = code;
        m_sim->ClearRecords();
    }
    void TearDown() override {
        if (m_manager) m_library.Destroy(m_manager);
        testwin::Drain();
        m_window.reset();
        m_sim.reset();
        DeviceAdaptorTest::TearDown();
    }

    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    std::unique_ptr<testwin::Window> m_window;
    IDevice* m_manager = nullptr;
    std::vector<Report> m_reports; // handled on the test's thread
};
TYPED_TEST_SUITE(AdaptorOverTarnoxTest, AllForms);

TYPED_TEST(AdaptorOverTarnoxTest, ApplyingAProfileStoresTheImageInTheControllerAndOneReportComesBack) {
    using T = TypeParam;
    const T start = [&] {
        this->m_adaptor.GetCurrentProfileFromDevice();
        return this->m_adaptor.template CurrentPadSet<T>();
    }();
    // The reply of that read reaches the window as a report too.
    ASSERT_TRUE(testwin::PumpUntil([&] { return this->m_reports.size() == 1; }, kPatienceMs));
    this->m_reports.clear();
    this->m_sim->ClearRecords();
    const stProfile profile = EditedProfile();
    const std::vector<uint8_t> expected = SentImage(this->m_adaptor, profile, start);
    T expectedImage;
    std::copy(expected.begin(), expected.end(), PadSetBytes(expectedImage).begin());

    this->m_adaptor.Apply2Gamepad(&profile, true);

    ASSERT_TRUE(testwin::PumpUntil([&] { return !this->m_reports.empty(); }, kPatienceMs))
        << "no profile report came back";
    const std::vector<Bytes> commands = this->m_sim->ReceivedCommands();
    ASSERT_EQ(commands.size(), 2u) << "one write and one report request";
    EXPECT_EQ(commands[0][1], kProfileWrite);
    EXPECT_EQ(Bytes(commands[0].begin() + 4, commands[0].end()), WireImage(expectedImage));
    EXPECT_EQ(commands[1], kReportRequest);
    EXPECT_EQ(this->m_sim->Profile(), WireImage(expectedImage)) << "the controller took the image";

    const auto& [block, code] = this->m_reports[0];
    EXPECT_EQ(code, Form<T>::kProtocol);
    // The page stores the report; apart from its CRC field it is the image that was sent.
    this->m_adaptor.Set_gamepad_set_t(block.data() + 4);
    std::vector<uint8_t> stored = BytesOf(this->m_adaptor.template CurrentPadSet<T>());
    EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 2, stored.end()),
              std::vector<uint8_t>(expected.begin() + 2, expected.end()));
}

TYPED_TEST(AdaptorOverTarnoxTest, AReadWithoutAnAnswerOrWithAStalledRequestKeepsTheImage) {
    using T = TypeParam;
    const stProfile first = this->m_adaptor.GetCurrentProfileFromDevice();
    const std::vector<uint8_t> firstImage = BytesOf(this->m_adaptor.template CurrentPadSet<T>());
    ASSERT_EQ(LoadU16(this->m_adaptor.template CurrentPadSet<T>().len), sizeof(T)) << "the first read worked";
    // A successful read from now on would give another image.
    this->m_sim->SetProfile(BytesOf(ControllerImage<T>(72)));

    struct Case {
        const char* name;
        Reaction reaction;
    };
    const std::vector<Case> cases = {
        {"silence", Reaction::Silence()},
        // The transport does not clear a halt, so the stall lasts this one request only.
        {"stalled request", Reaction::Stall(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->m_sim->Script(kProfileRead, c.reaction);
        const stProfile result = this->m_adaptor.GetCurrentProfileFromDevice();
        EXPECT_TRUE(SameProfile(result, first));
        EXPECT_EQ(BytesOf(this->m_adaptor.template CurrentPadSet<T>()), firstImage);
    }

    // The controller answers again: the new image is read.
    this->m_sim->ClearScripts();
    const T fresh = [&] {
        this->m_adaptor.GetCurrentProfileFromDevice();
        return this->m_adaptor.template CurrentPadSet<T>();
    }();
    EXPECT_EQ(WireImage(fresh), this->m_sim->Profile());
}

TYPED_TEST(AdaptorOverTarnoxTest, AMacroIsStoredInItsTriggerKeysSlot) {
    using T = TypeParam;
    stMacroProfile macro(L"combo");
    macro.nTriggerKey = 1;
    macro.nTriggerMode = 2;
    macro.nRepeatTime = 400;
    macro.lstSteps = {stMacroStep{2, {4, 5}, 96, 40}, stMacroStep{1, {12}, 200, 0}};
    stMacroProfile work = macro;
    gamepad_def_t def;
    if (Form<T>::kProtocol == 0x34)
        CProfileAdaptor::Implant2PadDef(work, def);
    else
        CProfileAdaptor::Implant2PadDef_v35(work, def);
    ASSERT_EQ(def.frames_220.size() + def.frames_v35.size(), 3u) << "two key frames and one pause";

    EXPECT_TRUE(this->m_adaptor.Apply2Gamepad(&macro));

    // The 0x34 write waits for the controller's answer; the later one is sent only.
    ASSERT_TRUE(this->m_sim->WaitForCommands(1, kPatience));
    const size_t slotSize = this->m_sim->Model().macroSlotSize;
    ASSERT_TRUE(testwin::PumpUntil([&] { return this->m_sim->MacroSlot(1) == WireMacroSlot(def, slotSize); },
                                   kPatienceMs));
    const std::vector<Bytes> commands = this->m_sim->ReceivedCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0][1], 0xD8);
    EXPECT_EQ(commands[0][4], 1) << "the trigger key's slot";
}

} // namespace
