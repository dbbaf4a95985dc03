// What the controller sends reaches the window through the device object's receive callbacks: which
// report posts which message with which block, every block freed exactly once through the library's
// free export, the profile report only once the protocol code is known, and key-down and
// screen-record messages sent from the delegate worker, in order, drained when the object goes.
#include "device_vorbo_fixture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <cstring>
#include <string>

namespace {

using namespace vorbo_test;

Bytes Short(uint8_t command, Bytes params) { return SimController::ShortPacket(command, params); }

// The end of a batch: the window has everything sent before it once this reply arrived.
const Bytes kMarker = Short(0xFA, {0x5E});

struct ReportCase {
    const char* what;
    Bytes packet;
    std::optional<UINT> message;  // nothing: the report posts nothing
    LPARAM lParam = 0;
};

class VorboReports : public VorboDevice {
protected:
    // Sends the packets and then the marker; the messages that arrived, the marker's taken off.
    std::vector<Message> Deliver(const std::vector<Bytes>& packets) {
        for (const Bytes& packet : packets) m_sim->SendPacket(packet);
        m_sim->SendPacket(kMarker);
        EXPECT_TRUE(testwin::PumpUntil(
            [&] { return !m_messages.empty() && m_messages.back().block == kMarker; }, kPatienceMs));
        std::vector<Message> got = std::move(m_messages);
        if (!got.empty() && got.back().block == kMarker) got.pop_back();
        return got;
    }
};

TEST_F(VorboReports, EachReplyPostsItsMessageWithACopyOfItselfAndEveryBlockIsFreedOnce) {
    const std::vector<ReportCase> cases = {
        {"power", Short(0x04, {0x01, 0x50}), WM_GetDevicePowerInfoResponse},
        {"protocol code", Short(0x0B, {0x37}), WM_GetKVZRVersionResponse},
        {"test mode", Short(0x19, {0x01}), WM_SetTestModeResponse},
        {"reset", Short(0x1A, {0x00}), WM_DeviceResetResponse},
        {"calibration", Short(0x1B, {1, 2, 0}), WM_DeviceCalibrationResponse},
        {"profile sizes", Short(0xD3, {1, 2, 3, 4, 5, 6}), WM_GetProfileSizeResponse},
        {"mode information", Short(0xE1, {1, 2, 3, 4, 5, 6}), WM_GetDeviceModeInfoResponse},
        {"uuid", Short(0xEF, {1, 2, 3, 4, 5, 6, 7, 8}), WM_GetDeviceUUIDResponse},
        {"rate", Short(0xF6, {1, 0}), WM_RateOfReturnResponse},
        {"step accuracy, 7 bytes", Short(0xF7, {1, 2, 3}), WM_GetStepAccuracyResponse, 7},
        {"step accuracy, 8 bytes", Short(0xF7, {1, 2, 3, 4}), WM_GetStepAccuracyResponse, 8},
        {"step accuracy, 6 bytes", Short(0xF7, {1, 2}), std::nullopt},
        {"smart flags", Short(0xF8, {1, 0, 1}), WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse},
        {"smart flags, 5 bytes", Short(0xF8, {1}), std::nullopt},
        {"macro-record frame", Short(0xFD, Bytes(14, 0x21)), WM_ReceiveMacroRecordDataPerFrame},
        {"screen record answer of 5 bytes", Short(0xFD, {0x01}), std::nullopt},
        {"power of the wrong length", Short(0x04, {0x01}), std::nullopt},
        {"key-pressed switch answer", Short(0xD2, {0x00}), std::nullopt},
        {"gamepad mode", Short(0xD4, {1, 2, 3}), std::nullopt},
        {"macro list", Short(0xD5, Bytes(16, 0)), std::nullopt},
        {"profile write answer", Short(0xD7, {0x00}), std::nullopt},
        {"macro write answer", Short(0xD8, {0x00}), std::nullopt},
        {"keymap answer", Short(0xFB, {0x00}), std::nullopt},
        {"a macro definition", SimController::LongPacket(0xD9, Bytes(220, 0)), std::nullopt},
    };
    Attach();
    std::vector<Bytes> packets;
    for (const ReportCase& c : cases) packets.push_back(c.packet);
    const std::vector<Message> got = Deliver(packets);

    size_t at = 0;
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.message) continue;
        ASSERT_LT(at, got.size());
        EXPECT_EQ(got[at].message, *c.message);
        EXPECT_EQ(got[at].lParam, c.lParam);
        EXPECT_EQ(got[at].block, c.packet) << "the whole reply, nothing converted";
        ++at;
    }
    EXPECT_EQ(at, got.size()) << "nothing else posted";
    EXPECT_EQ(m_frees, int(got.size()) + 1) << "one free per block, the marker's included";
}

struct AnswerCase {
    const char* operation;
    std::function<bool(IDevice&)> call;
    std::optional<UINT> message;      // the controller's answer as it reaches the window
    LPARAM lParam;
    Bytes params;                     // the answer's parameter bytes; empty: not checked
    std::function<bool(SimController&)> kept = nullptr;  // what the controller kept
};

TEST_F(VorboReports, TheControllerAnswersEveryAsynchronousOperationWithItsMessage) {
    const std::array<uint8_t, 14> frame = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const std::vector<AnswerCase> cases = {
        {"GetProfileSize", [](IDevice& d) { return d.GetProfileSize(); }, WM_GetProfileSizeResponse, 0, {}},
        {"Calibration", [](IDevice& d) { return d.Calibration(1, 2); }, WM_DeviceCalibrationResponse, 0, {1, 2, 0}},
        {"GetDeviceModeInfo", [](IDevice& d) { return d.GetDeviceModeInfo(); }, WM_GetDeviceModeInfoResponse, 0, {}},
        {"SetDeviceModeInfo", [](IDevice& d) { return d.SetDeviceModeInfo(3, 4); }, WM_GetDeviceModeInfoResponse, 0,
         {3, 4, 0, 0, 0, 0}},
        {"SetRateOfReturn", [](IDevice& d) { return d.SetRateOfReturn(8); }, WM_RateOfReturnResponse, 0, {8, 0}},
        {"GetRateOfReturn keeps the rate", [](IDevice& d) { return d.GetRateOfReturn(); }, WM_RateOfReturnResponse, 0,
         {8, 0}},
        {"SetStepAccuracy", [](IDevice& d) { return d.SetStepAccuracy(0x0102, true); }, WM_GetStepAccuracyResponse, 7,
         {0, 2, 1}},
        {"GetStepAccuracy keeps it", [](IDevice& d) { return d.GetStepAccuracy(); }, WM_GetStepAccuracyResponse, 7,
         {0, 2, 1}},
        {"SetStepAccuracyEx", [](IDevice& d) { return d.SetStepAccuracyEx(0x0304, false, 9); },
         WM_GetStepAccuracyResponse, 8, {1, 4, 3, 9}},
        {"GetUsbSwitchStatus_Asynchronization", [](IDevice& d) { return d.GetUsbSwitchStatus_Asynchronization(); },
         WM_GetStepAccuracyResponse, 7, {}},
        {"GetDeviceUUID", [](IDevice& d) { return d.GetDeviceUUID(); }, WM_GetDeviceUUIDResponse, 0, {}},
        {"GetWirelessFlag", [](IDevice& d) { return d.GetWirelessFlag(); }, WM_GetWirelessFlagResponse, 0, {0}},
        {"Set_SmartStartStop_SmartTriggerLock_Info",
         [](IDevice& d) { return d.Set_SmartStartStop_SmartTriggerLock_Info(true, false, true); },
         WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse, 0, {1, 0, 1}},
        {"Get_SmartStartStop_SmartTriggerLock_Info", [](IDevice& d) { return d.Get_SmartStartStop_SmartTriggerLock_Info(); },
         WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse, 0, {1, 0, 1}},
        {"SetTestMode", [](IDevice& d) { return d.SetTestMode(1); }, WM_SetTestModeResponse, 0, {1}},
        {"GetDevicePowerInfo", [](IDevice& d) { return d.GetDevicePowerInfo(); }, WM_GetDevicePowerInfoResponse, 0,
         {0x64, 0x00}},
        {"GetKVZRVersion", [](IDevice& d) { return d.GetKVZRVersion(); }, WM_GetKVZRVersionResponse, 0, {0x37}},
        {"Reset", [](IDevice& d) { return d.Reset(); }, WM_DeviceResetResponse, 0, {0}},
        {"SetUsbSwitchStatus_Asynchronization", [](IDevice& d) { return d.SetUsbSwitchStatus_Asynchronization(1); },
         std::nullopt, 0, {}, [](SimController& sim) { return sim.UsbSwitchStatus() == 1; }},
        {"SetReceiveGamepadKeyPressedEvent_Switch_Request",
         [](IDevice& d) { return d.SetReceiveGamepadKeyPressedEvent_Switch_Request(1); }, std::nullopt, 0, {},
         [](SimController& sim) { return sim.Setting(0xD2) == Bytes{1}; }},
        {"SetGamepadModeRequest", [](IDevice& d) { return d.SetGamepadModeRequest(1, 2, 3); }, std::nullopt, 0, {},
         [](SimController& sim) { return sim.Setting(0xD4) == Bytes{1, 2, 3}; }},
        {"GetGamepadModeRequest", [](IDevice& d) { return d.GetGamepadModeRequest(); }, std::nullopt, 0, {}},
        {"GetMacroListRequest", [](IDevice& d) { return d.GetMacroListRequest(); }, std::nullopt, 0, {}},
        {"GetMacroInfo", [](IDevice& d) { return d.GetMacroInfo(1); }, std::nullopt, 0, {}},
        {"StartMacroRecord", [](IDevice& d) { return d.StartMacroRecord(stMacroRecordParam{{1, 2, 3, 4}, 0x0506}); },
         std::nullopt, 0, {}, [](SimController& sim) { return sim.MacroRecording() == Bytes{1, 2, 3, 4, 6, 5}; }},
        {"StopMacroRecord", [](IDevice& d) { return d.StopMacroRecord(); }, std::nullopt, 0, {},
         [](SimController& sim) { return !sim.MacroRecording(); }},
        {"Save2Device", [](IDevice& d) { return d.Save2Device(); }, std::nullopt, 0, {},
         [](SimController& sim) { return sim.SavedProfile() == sim.Profile(); }},
    };
    Attach();
    Bytes changed = m_sim->Profile();
    changed[10] = 0x42;
    m_sim->SetProfile(changed);
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.operation);
        m_sim->ClearRecords();
        ASSERT_TRUE(c.call(*m_device));
        ASSERT_TRUE(m_sim->WaitForCommands(1, std::chrono::milliseconds(kPatienceMs)));
        // The marker goes after the answer, so that everything the command caused has arrived.
        std::vector<Message> got = Deliver({});
        if (!c.message) {
            EXPECT_TRUE(got.empty());
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].message, *c.message);
            EXPECT_EQ(got[0].lParam, c.lParam);
            if (!c.params.empty()) {
                EXPECT_EQ(Bytes(got[0].block.begin() + 3, got[0].block.end() - 1), c.params);
            }
        }
        if (c.kept) {
            EXPECT_TRUE(c.kept(*m_sim));
        }
    }

    m_sim->SendMacroRecordFrame(frame);
    const std::vector<Message> got = Deliver({});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, UINT(WM_ReceiveMacroRecordDataPerFrame));
    EXPECT_EQ(got[0].block.size(), 18u);
}

TEST_F(VorboReports, AnInputReportPostsItsKeyRecordThenTheReportInHostOrder) {
    Attach();
    SimController::InputState state;
    state.keys = 0x100;
    state.lx = -2, state.ly = 0x1234, state.rx = 3, state.ry = -0x4000;
    state.value15 = 0x15, state.value16 = 0x16;
    state.middle.fill(0x77);
    state.value29 = 0xABCD;
    const Bytes report = SimController::InputReport(state);
    ASSERT_EQ(report.size(), 32u);
    const std::vector<Message> got = Deliver({report});
    ASSERT_EQ(got.size(), 2u);

    EXPECT_EQ(got[0].message, WM_TRANS_GAMEPAD_KEY);
    EXPECT_EQ(got[0].wParam, 0u);
    struct {
        uint32_t keys;
        int16_t lx, ly, rx, ry;
        uint8_t v15, v16, rest[2];
    } key;
    ASSERT_EQ(got[0].block.size(), sizeof key);
    std::memcpy(&key, got[0].block.data(), sizeof key);
    EXPECT_EQ(key.keys, 0x100u);
    EXPECT_EQ(key.lx, -2);
    EXPECT_EQ(key.ly, 0x1234);
    EXPECT_EQ(key.rx, 3);
    EXPECT_EQ(key.ry, -0x4000);
    EXPECT_EQ(key.v15, 0x15);
    EXPECT_EQ(key.v16, 0x16);

    EXPECT_EQ(got[1].message, WM_GamepadKeyReport);
    EXPECT_EQ(got[1].lParam, 0);
    const Bytes& block = got[1].block;
    uint32_t keys;
    int16_t ly;
    uint16_t v29;
    std::memcpy(&keys, block.data() + 3, 4);
    std::memcpy(&ly, block.data() + 9, 2);
    std::memcpy(&v29, block.data() + 29, 2);
    EXPECT_EQ(keys, 0x100u);
    EXPECT_EQ(ly, 0x1234);
    EXPECT_EQ(v29, 0xABCD);
    EXPECT_EQ(Bytes(block.begin() + 17, block.begin() + 29), Bytes(12, 0x77)) << "copied unchanged";
    EXPECT_EQ(block[31], report[31]) << "the sum stays";
    EXPECT_EQ(m_frees, 3);
}

TEST_F(VorboReports, TheProfileReportIsPostedOnlyOnceTheProtocolCodeIsKnownAndCutToItsBlock) {
    Attach();
    Bytes image(484, 0);
    image[0] = 0xAB, image[1] = 0xCD;  // the CRC is left as received
    image[2] = 0x01, image[3] = 0xE4;
    image[26] = 0x12, image[27] = 0x34;
    image[77] = 0x01, image[78] = 0x02, image[79] = 0x03, image[80] = 0x04;
    m_sim->SetProfile(image);
    const Bytes stored = m_sim->Profile();

    m_sim->ClearRecords();
    ASSERT_TRUE(m_device->GetBaseProfile());
    // The controller sends the marker after its profile reply.
    ASSERT_TRUE(m_sim->WaitForCommands(1, std::chrono::milliseconds(kPatienceMs)));
    EXPECT_TRUE(Deliver({}).empty()) << "protocol code still unknown";

    struct Case {
        uint8_t code;
        size_t block;
        bool queued;  // the code asked without waiting, as the windows ask it
    };
    for (const Case& c : {Case{0x37, 488, false}, Case{0x36, 284, true}, Case{0x37, 488, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.code) << (c.queued ? " queued" : " synchronous"));
        m_sim->Script(0x0B, Reaction::WithPackets({Short(0x0B, {c.code})}));
        if (c.queued) {
            ASSERT_TRUE(m_device->GetKVZRVersion());
            PumpUntil(WM_GetKVZRVersionResponse);
        } else {
            uint8_t code = 0;
            ASSERT_TRUE(m_device->GetKvzrVersion(code));
            ASSERT_EQ(code, c.code);
        }
        testwin::Drain();
        m_messages.clear();
        ASSERT_TRUE(m_device->GetBaseProfile());
        std::vector<Message> got = PumpUntil(WM_DeviceLastConfigReport);
        std::erase_if(got, [](const Message& m) { return m.message != WM_DeviceLastConfigReport; });
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].lParam, LPARAM(c.code));
        const Bytes& block = got[0].block;
        ASSERT_EQ(block.size(), c.block);
        EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{0xA4, 0xD6, 0xE4, 0x01}));
        EXPECT_EQ(Bytes(block.begin() + 4, block.begin() + 6), Bytes(stored.begin(), stored.begin() + 2));
        uint16_t size;
        std::memcpy(&size, block.data() + 6, 2);
        EXPECT_EQ(size, 484) << "the size field in host order";
        uint16_t curve;
        uint32_t field77;
        std::memcpy(&curve, block.data() + 4 + 26, 2);
        std::memcpy(&field77, block.data() + 4 + 77, 4);
        if (c.code == 0x37) {
            EXPECT_EQ(curve, 0x1234);
        } else {
            EXPECT_EQ(curve, 0x3412) << "not a field of this form";
            EXPECT_EQ(field77, 0x01020304u);
        }
    }
}

TEST_F(VorboReports, KeyDownAndScreenRecordReportsAreSentFromTheWorkerInOrder) {
    Attach();
    Bytes badSum = SimController::KeyDownReport(0x99, 1);
    badSum.back() ^= 0xFF;
    m_sim->SendKeyDown(0x01020304, 1);
    m_sim->SendReports({badSum});
    m_sim->SendScreenRecordNotice(1);
    m_sim->SendKeyDown(0x20, 0);
    m_sim->SendPacket(kMarker);
    testwin::PumpUntil(
        [&] {
            return std::count_if(m_messages.begin(), m_messages.end(), [](const Message& m) {
                       return m.message == WM_PAD_KEY_DOWN || m.message == WM_START_SCREEN_RECORD;
                   }) >= 3 &&
                   std::any_of(m_messages.begin(), m_messages.end(),
                               [](const Message& m) { return m.message == WM_GetWirelessFlagResponse; });
        },
        kPatienceMs);
    std::vector<Message> sent;
    for (const Message& m : m_messages)
        if (m.message == WM_PAD_KEY_DOWN || m.message == WM_START_SCREEN_RECORD) sent.push_back(m);
    ASSERT_EQ(sent.size(), 3u) << "the report with the wrong sum sends nothing";
    for (const Message& m : sent) EXPECT_TRUE(m.sent) << "sent from another thread, waiting for the window";

    stPadKeyDown first, last;
    ASSERT_EQ(sent[0].message, UINT(WM_PAD_KEY_DOWN));
    std::memcpy(&first, sent[0].block.data(), sizeof first);
    EXPECT_EQ(first.nKeys, 0x01020304u);
    EXPECT_EQ(first.nState, 1);
    EXPECT_EQ(sent[1].message, UINT(WM_START_SCREEN_RECORD));
    EXPECT_EQ(sent[1].lParam, 1);
    ASSERT_EQ(sent[2].message, UINT(WM_PAD_KEY_DOWN));
    std::memcpy(&last, sent[2].block.data(), sizeof last);
    EXPECT_EQ(last.nKeys, 0x20u);
    EXPECT_EQ(last.nState, 0);
}

TEST_F(VorboReports, TasksQueuedWhenTheObjectIsDestroyedOnTheWindowsThreadRunAndNoneAfter) {
    Attach();
    // Counts the key-down reports the object took, before the window handles any of their sends.
    m_monitor->RemoveAllRecvCallback();
    std::atomic<int> taken{0};
    CDeviceVorbo* device = m_device.get();
    m_monitor->RegisterRecvCallback(L"CDeviceVorbo::OnKeydownReport", [&, device](const uint8_t* data, int32_t size) {
        const bool took = device->OnKeydownReport(data, size);
        if (took) ++taken;
        return took;
    });
    constexpr int kReports = 5;
    for (int i = 1; i <= kReports; ++i) m_sim->SendKeyDown(uint32_t(i), 0);
    for (int spin = 0; taken < kReports && spin < kPatienceMs / 5; ++spin) Sleep(5);
    ASSERT_EQ(taken.load(), kReports);
    EXPECT_TRUE(m_messages.empty()) << "nothing handled while the window's thread did not pump";

    m_monitor->RemoveAllRecvCallback();
    // The window's own thread destroys the object while its worker waits on the first send.
    m_device.reset();
    std::vector<uint32_t> keys;
    for (const Message& m : m_messages) {
        ASSERT_EQ(m.message, UINT(WM_PAD_KEY_DOWN));
        stPadKeyDown record;
        std::memcpy(&record, m.block.data(), sizeof record);
        keys.push_back(record.nKeys);
    }
    EXPECT_EQ(keys, (std::vector<uint32_t>{1, 2, 3, 4, 5})) << "every queued task ran, in order";

    const size_t handled = m_messages.size();
    testwin::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_messages.size(), handled) << "nothing after the destruction";
}

} // namespace
