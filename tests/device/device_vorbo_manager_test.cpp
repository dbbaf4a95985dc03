// A controller present when libTarnox's manager is created, driven only through the manager as the
// user interface drives it: identity, the protocol code, a profile written and read back, the
// asynchronous profile report, input and key-down reports; each posted block is freed through the
// library's free export.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include <windows.h>

#include "DeviceTypes.h"
#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "models/DeviceVorbo.h"
#include "simcontroller/SimController.h"
#include "test_window.h"

namespace {

using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

constexpr int kPatienceMs = 15000;

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Bytes block;
};

class VorboThroughManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
    }
    void TearDown() override {
        if (m_manager) m_library.Destroy(m_manager);
        m_manager = nullptr;
        testwin::Drain();
    }
    bool PumpUntilSeen(UINT message) {
        return testwin::PumpUntil(
            [&] {
                for (const Seen& s : m_seen)
                    if (s.message == message) return true;
                return false;
            },
            kPatienceMs);
    }
    std::vector<Seen> Of(UINT message) const {
        std::vector<Seen> found;
        for (const Seen& s : m_seen)
            if (s.message == message) found.push_back(s);
        return found;
    }

    device_test::TarnoxLibrary m_library;
    std::vector<Seen> m_seen;
    testwin::Window m_window{[this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        uint8_t* block = nullptr;
        size_t size = 0;
        switch (message) {
        case WM_PLUGDEVICE:
        case WM_PULLDEVICE:
        case WM_START_SCREEN_RECORD: break;
        case WM_PAD_KEY_DOWN:
            size = sizeof(stPadKeyDown);
            break;
        case WM_TRANS_GAMEPAD_KEY:
            block = reinterpret_cast<uint8_t*>(lParam), size = 16;
            break;
        case WM_GamepadKeyReport:
            block = reinterpret_cast<uint8_t*>(wParam), size = 32;
            break;
        case WM_DeviceLastConfigReport:
            block = reinterpret_cast<uint8_t*>(wParam), size = 488;
            break;
        case WM_GetKVZRVersionResponse:
        case WM_GetWirelessFlagResponse:
            block = reinterpret_cast<uint8_t*>(wParam), size = block[1];
            break;
        default: return std::nullopt;
        }
        const uint8_t* bytes = block ? block : message == WM_PAD_KEY_DOWN ? reinterpret_cast<uint8_t*>(lParam) : nullptr;
        m_seen.push_back({message, wParam, lParam, bytes ? Bytes(bytes, bytes + size) : Bytes{}});
        if (block) m_library.Free(block);
        return 0;
    }};
    // Declared after the window: the manager and the controller go first.
    Testbed m_testbed;
    IDevice* m_manager = nullptr;
};

TEST_F(VorboThroughManager, AControllerPresentAtStartUpAnswersEveryKindOfOperation) {
    SimController controller(m_testbed, ModelByUsbId(0x413D, 0x2114).value());
    m_manager = m_library.Create(m_window);
    ASSERT_NE(m_manager, nullptr);
    ASSERT_TRUE(PumpUntilSeen(WM_PLUGDEVICE));
    EXPECT_EQ(m_manager->GetDevType(), DT_VORBO_SERIES);
    EXPECT_EQ(m_manager->GetVexoDevType(), VEXO_VANDREL);
    EXPECT_EQ(m_manager->GetMacroTriggerKeyNum(), 2);

    uint8_t code = 0;
    ASSERT_TRUE(m_manager->GetKvzrVersion(code));
    EXPECT_EQ(code, 0x37);

    gamepad_set_484_v37_t written;
    std::memset(static_cast<void*>(&written), 0, sizeof written);
    const uint16_t curve = 0x1234;
    std::memcpy(reinterpret_cast<uint8_t*>(&written) + 26, &curve, 2);
    ASSERT_TRUE(m_manager->SetBaseProfile_484_v37(written));
    const Bytes stored = controller.Profile();
    EXPECT_EQ(Bytes(stored.begin() + 26, stored.begin() + 28), (Bytes{0x12, 0x34}));
    gamepad_set_484_v37_t read;
    ASSERT_TRUE(m_manager->GetBaseProfile_484_v37(read));
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&read) + 4, reinterpret_cast<uint8_t*>(&written) + 4, 480), 0);

    ASSERT_TRUE(m_manager->GetBaseProfile());
    ASSERT_TRUE(PumpUntilSeen(WM_DeviceLastConfigReport));
    const Seen report = Of(WM_DeviceLastConfigReport).front();
    EXPECT_EQ(report.lParam, 0x37);
    uint16_t converted = 0;
    std::memcpy(&converted, report.block.data() + 4 + 26, 2);
    EXPECT_EQ(converted, 0x1234);

    SimController::InputState state;
    state.keys = 0x100;
    controller.SendInputReport(state);
    controller.SendKeyDown(0x8, 1);
    ASSERT_TRUE(PumpUntilSeen(WM_PAD_KEY_DOWN));
    ASSERT_TRUE(PumpUntilSeen(WM_GamepadKeyReport));
    stPadKeyDown keyDown;
    std::memcpy(&keyDown, Of(WM_PAD_KEY_DOWN).front().block.data(), sizeof keyDown);
    EXPECT_EQ(keyDown.nKeys, 0x8u);
    EXPECT_EQ(Of(WM_TRANS_GAMEPAD_KEY).size(), 1u);
}

} // namespace
