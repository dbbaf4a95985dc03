#pragma once
// A controller device object over the simulated controller: the real transport on the real libusb under
// umockdev, the object's four receive callbacks registered, and a window of the test thread that keeps
// every message it gets and frees each attached block through libTarnox's free export.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "models/DeviceVorbo.h"
#include "simcontroller/SimController.h"
#include "test_window.h"
#include "transport/UsbCmdHelper.h"
#include "transport/UsbMonitor.h"

namespace vorbo_test {

using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::ModelSpec;
using simcontroller::Reaction;
using simcontroller::SimController;
using simcontroller::Testbed;
using namespace std::chrono_literals;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 15000;

inline ModelSpec Vandrel() { return ModelByUsbId(0x413D, 0x2114).value_or(ModelSpec{}); }

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Bytes block;           // the attached block's bytes, or the stPadKeyDown record
    bool sent = false;     // arrived through SendMessage from another thread
};

// Records the upgrade steps a device object hands over.
class RecordingLauncher : public IUpgradeLauncher {
public:
    void PrepareUpgradeSteps(const UpgradeStepList& steps) override { prepared = steps; }
    bool LaunchUpgrade() override {
        ++launches;
        return launchResult;
    }
    UpgradeStepList prepared;
    int launches = 0;
    bool launchResult = true;
};

// The size of the block a message carries, and whether wParam holds it; nothing for messages without one.
inline std::optional<std::pair<bool, size_t>> BlockOf(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TRANS_GAMEPAD_KEY: return std::make_pair(false, size_t(16));
    case WM_GamepadKeyReport: return std::make_pair(true, size_t(32));
    case WM_DeviceLastConfigReport:
        return std::make_pair(true, size_t(lParam == 0x37 ? 488 : lParam == 0x36 ? 284 : 244));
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
        return std::make_pair(true, size_t(reinterpret_cast<const uint8_t*>(wParam)[1]));
    default: return std::nullopt;
    }
}

class VorboDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
    }
    void TearDown() override {
        if (m_monitor) m_monitor->RemoveAllRecvCallback();
        // Leaving the bus first ends the receive thread's read at once.
        if (m_sim && m_sim->IsPlugged()) m_sim->Unplug();
        m_device.reset();
        m_helper.reset();
        m_monitor.reset();
        m_sim.reset();
        testwin::Drain();
    }

    // The controller on the bus, the transport open, and the device object registered for its reports.
    void Attach(ModelSpec model = Vandrel()) {
        m_sim = std::make_unique<SimController>(m_testbed, model);
        m_monitor = std::make_unique<CUsbMonitor>();
        m_helper = std::make_shared<CUsbCmdHelper>(m_monitor.get());
        ASSERT_TRUE(m_monitor->OpenDevice(model.vendorId, model.productId));
        m_monitor->StartMonitoring();
        m_device = std::make_unique<CDeviceVorbo>(&m_launcher, m_window.hwnd(), m_helper);
        Register(m_device.get());
    }
    void Register(CDeviceVorbo* device) {
        using namespace std::placeholders;
        m_monitor->RegisterRecvCallback(L"CDeviceVorbo::OnGamepadKey", std::bind(&CDeviceVorbo::OnGamepadKey, device, _1, _2));
        m_monitor->RegisterRecvCallback(L"CDeviceVorbo::OnKeydownReport",
                                        std::bind(&CDeviceVorbo::OnKeydownReport, device, _1, _2));
        m_monitor->RegisterRecvCallback(L"CDeviceVorbo::OnReceiveDataFromDevice",
                                        std::bind(&CDeviceVorbo::OnReceiveDataFromDevice, device, _1, _2));
        m_monitor->RegisterRecvCallback(L"CDeviceVorbo::OnStartScreenRecord",
                                        std::bind(&CDeviceVorbo::OnStartScreenRecord, device, _1, _2));
    }

    // Pumps until a message of the number has arrived; the messages so far, taken.
    std::vector<Message> PumpUntil(UINT message) {
        testwin::PumpUntil(
            [&] {
                return std::any_of(m_messages.begin(), m_messages.end(),
                                   [&](const Message& m) { return m.message == message; });
            },
            kPatienceMs);
        return std::move(m_messages);
    }
    // The last command the controller took.
    Bytes LastCommand() const {
        std::vector<Bytes> commands = m_sim->ReceivedCommands();
        return commands.empty() ? Bytes{} : commands.back();
    }

    Testbed m_testbed;
    device_test::TarnoxLibrary m_library;
    RecordingLauncher m_launcher;
    std::vector<Message> m_messages;
    int m_frees = 0;  // blocks freed through the library
    testwin::Window m_window{[this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_PAD_KEY_DOWN) {
            const auto* keyDown = reinterpret_cast<const stPadKeyDown*>(lParam);
            Bytes record(sizeof *keyDown);
            std::memcpy(record.data(), keyDown, sizeof *keyDown);
            m_messages.push_back({message, wParam, lParam, record, InSendMessage() != FALSE});
            return 0;
        }
        if (message == WM_START_SCREEN_RECORD) {
            m_messages.push_back({message, wParam, lParam, {}, InSendMessage() != FALSE});
            return 0;
        }
        auto kind = BlockOf(message, wParam, lParam);
        if (!kind) return std::nullopt;
        uint8_t* block = kind->first ? reinterpret_cast<uint8_t*>(wParam) : reinterpret_cast<uint8_t*>(lParam);
        m_messages.push_back({message, wParam, lParam, Bytes(block, block + kind->second), false});
        m_library.Free(block);
        ++m_frees;
        return 0;
    }};
    std::unique_ptr<SimController> m_sim;
    std::unique_ptr<CUsbMonitor> m_monitor;
    std::shared_ptr<CUsbCmdHelper> m_helper;
    std::unique_ptr<CDeviceVorbo> m_device;
};

} // namespace vorbo_test
