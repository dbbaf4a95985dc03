// The controller device object's requests as the simulated controller receives them, byte for byte,
// and what the synchronous operations make of the answers: profile images and macro definitions in
// the controller's byte order with their length and CRC, the read back to host order, failures that
// leave the caller's data alone.
#include "device_vorbo_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "protocol/ProfileParsers.h"

namespace {

using namespace vorbo_test;

// CRC-16/MODBUS bit by bit, apart from the library's own.
uint16_t Crc(const uint8_t* bytes, size_t count) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// A profile write packet of a zero image apart from the size and the bytes given at image offsets.
Bytes ProfilePacket(uint16_t size, uint8_t crcHi, uint8_t crcLo, std::vector<std::pair<size_t, Bytes>> fields) {
    Bytes packet(4 + size, 0);
    packet[0] = 0xA4, packet[1] = 0xD7, packet[2] = uint8_t(size), packet[3] = uint8_t(size >> 8);
    packet[4] = crcHi, packet[5] = crcLo, packet[6] = uint8_t(size >> 8), packet[7] = uint8_t(size);
    for (auto& [at, bytes] : fields) std::copy(bytes.begin(), bytes.end(), packet.begin() + 4 + at);
    return packet;
}

template <typename T> void Put(T& image, size_t at, const auto& value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&image) + at, &value, sizeof value);
}

// An image of zero bytes (a new image names no sensor keys, which is not zero).
template <typename T> T Zeroed() {
    T set;
    std::memset(static_cast<void*>(&set), 0, sizeof set);
    return set;
}

// Images in host order with one field of each width the protocol converts.
gamepad_set_240_v34_t Image240v34() {
    auto set = Zeroed<gamepad_set_240_v34_t>();
    Put(set, 40, uint32_t(0x11223344));
    return set;
}
gamepad_set_240_v35_t Image240v35() {
    auto set = Zeroed<gamepad_set_240_v35_t>();
    Put(set, 40, uint32_t(0x11223344));
    return set;
}
gamepad_set_280_v36_t Image280() {
    auto set = Zeroed<gamepad_set_280_v36_t>();
    Put(set, 77, uint32_t(0x11223344));
    return set;
}
gamepad_set_484_v37_t Image484() {
    auto set = Zeroed<gamepad_set_484_v37_t>();
    Put(set, 26, uint16_t(0x1234));
    Put(set, 281, uint32_t(0x11223344));
    return set;
}

// Slot 1, trigger key 2, key bit 5, tap and loop, loop time 0x0102.
gamepad_def_t Macro() {
    gamepad_def_t def;
    def.head.triggerKey = 2, def.head.triggerKeyBit = 5, def.head.modeBits = kMacroModeTap | kMacroModeLoop;
    const uint16_t loop = 0x0102;
    std::memcpy(def.head.loopTime, &loop, 2);
    return def;
}
gamepad_def_t Macro220() {
    gamepad_def_t def = Macro();
    gamepad_def_frame_220_t frame;
    frame.time[0] = 0x10;
    const uint32_t key = 0x0102;
    std::memcpy(frame.keyWord, &key, 4);
    def.frames_220.push_back(frame);
    return def;
}
gamepad_def_t MacroV35() {
    gamepad_def_t def = Macro();
    gamepad_def_frame_v35_t frame;
    frame.time[0] = 0x20;
    const uint32_t key = 0x01020304;
    std::memcpy(frame.keyWord, &key, 4);
    frame.rightStick[0] = 5, frame.rightStick[1] = 6, frame.leftStick[0] = 7, frame.leftStick[1] = 8;
    def.frames_v35.push_back(frame);
    return def;
}

const Bytes kChunkData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

Bytes Chunk() {
    Bytes chunk(64, 0);
    chunk[0] = 0xA5, chunk[1] = 16, chunk[2] = 0x88;
    std::copy(kChunkData.begin(), kChunkData.end(), chunk.begin() + 3);
    chunk[63] = 0x8B;
    return chunk;
}

const Bytes kUuidRequest = {0xA5, 0x0C, 0xEF, 0, 0, 0, 0, 0, 0, 0, 0, 0xA0};
const Bytes kMacroEmpty = {0xA4, 0xD8, 0x0B, 0x00, 0x01, 0x56, 0xE3, 0x00, 0x0A, 0x00, 0x02, 0x05, 0x03, 0x01, 0x02};
const Bytes kMacro220 = {0xA4, 0xD8, 0x11, 0x00, 0x01, 0x04, 0xFA, 0x00, 0x10, 0x00, 0x02, 0x05, 0x03, 0x01, 0x02,
                         0x10, 0x00, 0x00, 0x00, 0x01, 0x02};
const Bytes kMacroV35 = {0xA4, 0xD8, 0x15, 0x00, 0x01, 0xF2, 0xBB, 0x00, 0x14, 0x00, 0x02, 0x05, 0x03, 0x01, 0x02,
                         0x20, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
const Bytes kField32 = {0x11, 0x22, 0x33, 0x44};

// A stored image of the size: zero apart from its size and CRC.
Bytes ValidImage(uint16_t size) {
    Bytes image(size, 0);
    image[2] = uint8_t(size >> 8), image[3] = uint8_t(size);
    const uint16_t crc = Crc(image.data() + 2, size - 2);
    image[0] = uint8_t(crc >> 8), image[1] = uint8_t(crc);
    return image;
}

struct RequestCase {
    const char* operation;
    std::function<bool(IDevice&)> call;
    Bytes request;  // as the controller received it
    bool result;
    std::optional<Bytes> reply = std::nullopt;  // the controller's answer in place of its own
};

class VorboRequests : public VorboDevice {};

TEST_F(VorboRequests, EveryOperationSendsItsExactBytes) {
    static const std::vector<RequestCase> cases = {
        // Synchronous.
        {"EnableTestMode(0x101) sends the low byte", [](IDevice& d) { return d.EnableTestMode(0x101); },
         {0xA5, 0x05, 0x19, 0x01, 0xC4}, true},
        {"GetBaseProfile_240_v34", [](IDevice& d) { gamepad_set_240_v34_t s; return d.GetBaseProfile_240_v34(s); },
         {0xA5, 0x04, 0xD6, 0x7F}, true, SimController::LongPacket(0xD6, ValidImage(240))},
        {"SetBaseProfile_240_v34", [](IDevice& d) { return d.SetBaseProfile_240_v34(Image240v34()); },
         ProfilePacket(240, 0xF6, 0x72, {{40, kField32}}), false},
        {"GetBaseProfile_240_v35", [](IDevice& d) { gamepad_set_240_v35_t s; return d.GetBaseProfile_240_v35(s); },
         {0xA5, 0x04, 0xD6, 0x7F}, true, SimController::LongPacket(0xD6, ValidImage(240))},
        {"SetBaseProfile_240_v35", [](IDevice& d) { return d.SetBaseProfile_240_v35(Image240v35()); },
         ProfilePacket(240, 0xF6, 0x72, {{40, kField32}}), false},
        {"GetBaseProfile_280_v36", [](IDevice& d) { gamepad_set_280_v36_t s; return d.GetBaseProfile_280_v36(s); },
         {0xA5, 0x04, 0xD6, 0x7F}, true, SimController::LongPacket(0xD6, ValidImage(280))},
        {"SetBaseProfile_280_v36", [](IDevice& d) { return d.SetBaseProfile_280_v36(Image280()); },
         ProfilePacket(280, 0x05, 0xE6, {{77, kField32}}), false},
        {"GetBaseProfile_484_v37", [](IDevice& d) { gamepad_set_484_v37_t s; return d.GetBaseProfile_484_v37(s); },
         {0xA5, 0x04, 0xD6, 0x7F}, true},
        {"SetBaseProfile_484_v37", [](IDevice& d) { return d.SetBaseProfile_484_v37(Image484()); },
         ProfilePacket(484, 0x4C, 0x40, {{26, {0x12, 0x34}}, {281, kField32}}), true},
        {"GetDefProfile_220", [](IDevice& d) { gamepad_def_t def; return d.GetDefProfile_220(3, def); },
         {0xA5, 0x05, 0xD9, 0x03, 0x86}, true},
        {"SetDefProfile_220 without frames", [](IDevice& d) { return d.SetDefProfile_220(1, Macro()); }, kMacroEmpty, true},
        {"SetDefProfile_220", [](IDevice& d) { return d.SetDefProfile_220(1, Macro220()); }, kMacro220, true},
        {"SetDefProfile_v35", [](IDevice& d) { return d.SetDefProfile_v35(1, MacroV35()); }, kMacroV35, true},
        {"StartKeymap", [](IDevice& d) { return d.StartKeymap(1); }, {0xA5, 0x05, 0xFB, 0x01, 0xA6}, true},
        {"GetProfileSize (sync)", [](IDevice& d) { uint32_t a, b, c; return d.GetProfileSize(a, b, c); },
         {0xA5, 0x04, 0xD3, 0x7C}, true},
        {"TestMacroProfileSize", [](IDevice& d) { uint32_t n; return d.TestMacroProfileSize(n); },
         {0xA5, 0x04, 0xD5, 0x7E}, true},
        {"StartUpgradeMCU puts sum and length high byte first",
         [](IDevice& d) { return d.StartUpgradeMCU(0x1234, 0x56); },
         {0xA5, 0x09, 0x86, 0x16, 0x12, 0x34, 0x00, 0x56, 0xE6}, true},
        {"TransferUpgradeData of 12 bytes is one 64-byte chunk",
         [](IDevice& d) { return d.TransferUpgradeData(kChunkData.data(), uint32_t(kChunkData.size())); }, Chunk(), true},
        {"StopUpgradeMCU, the data short of the announced length",
         [](IDevice& d) { return d.StopUpgradeMCU(); }, {0xA5, 0x04, 0x88, 0x31}, false},
        {"GetUUID", [](IDevice& d) { const wchar_t* t = nullptr; return d.GetUUID(t); }, kUuidRequest, true},
        {"GetKvzrVersion", [](IDevice& d) { uint8_t v; return d.GetKvzrVersion(v); }, {0xA5, 0x04, 0x0B, 0xB4}, true},
        {"SetScreenRecotd(2) sends 1 and fails on the answer 1", [](IDevice& d) { return d.SetScreenRecotd(2); },
         {0xA5, 0x05, 0xFD, 0x01, 0xA8}, false},
        {"GetUsbSwitchStatus sync",
         [](IDevice& d) { uint32_t s; return d.GetUsbSwitchStatus_SynchronizationReceiveResponse(s); },
         {0xA5, 0x04, 0xF7, 0xA0}, true, SimController::ShortPacket(0xF7, {0x01})},
        {"Switch2UDisk(true)", [](IDevice& d) { return d.Switch2UDisk(true); }, {0xA5, 0x05, 0x05, 0x03, 0xB2}, true},
        {"Switch2UDisk(false)", [](IDevice& d) { return d.Switch2UDisk(false); }, {0xA5, 0x05, 0x05, 0x83, 0x32}, true},
        // Asynchronous and send-only.
        {"GetProfileSize", [](IDevice& d) { return d.GetProfileSize(); }, {0xA5, 0x04, 0xD3, 0x7C}, true},
        {"Save2Device", [](IDevice& d) { return d.Save2Device(); }, {0xA5, 0x05, 0x0E, 0x00, 0xB8}, true},
        {"Calibration", [](IDevice& d) { return d.Calibration(1, 2); }, {0xA5, 0x06, 0x1B, 0x01, 0x02, 0xC9}, true},
        {"Reset", [](IDevice& d) { return d.Reset(); }, {0xA5, 0x05, 0x1A, 0x00, 0xC4}, true},
        {"GetDeviceModeInfo", [](IDevice& d) { return d.GetDeviceModeInfo(); }, {0xA5, 0x04, 0xE1, 0x8A}, true},
        {"SetDeviceModeInfo", [](IDevice& d) { return d.SetDeviceModeInfo(3, 4); },
         {0xA5, 0x06, 0xE1, 0x03, 0x04, 0x93}, true},
        {"GetRateOfReturn", [](IDevice& d) { return d.GetRateOfReturn(); }, {0xA5, 0x04, 0xF6, 0x9F}, true},
        {"SetRateOfReturn", [](IDevice& d) { return d.SetRateOfReturn(8); }, {0xA5, 0x05, 0xF6, 0x08, 0xA8}, true},
        {"GetStepAccuracy", [](IDevice& d) { return d.GetStepAccuracy(); }, {0xA5, 0x04, 0xF7, 0xA0}, true},
        {"SetStepAccuracy inverts the flag, value low byte first",
         [](IDevice& d) { return d.SetStepAccuracy(0x0102, true); }, {0xA5, 0x07, 0xF7, 0x00, 0x02, 0x01, 0xA6}, true},
        {"SetStepAccuracyEx", [](IDevice& d) { return d.SetStepAccuracyEx(0x0304, false, 9); },
         {0xA5, 0x08, 0xF7, 0x01, 0x04, 0x03, 0x09, 0xB5}, true},
        {"GetDeviceUUID", [](IDevice& d) { return d.GetDeviceUUID(); }, kUuidRequest, true},
        {"GetWirelessFlag", [](IDevice& d) { return d.GetWirelessFlag(); }, {0xA5, 0x04, 0xFA, 0xA3}, true},
        {"GetBaseProfile", [](IDevice& d) { return d.GetBaseProfile(); }, {0xA5, 0x04, 0xD6, 0x7F}, true},
        {"SetBaseProfile_240_v34_SendOnly", [](IDevice& d) { return d.SetBaseProfile_240_v34_SendOnly(Image240v34()); },
         ProfilePacket(240, 0xF6, 0x72, {{40, kField32}}), true},
        {"SetBaseProfile_240_v35_SendOnly", [](IDevice& d) { return d.SetBaseProfile_240_v35_SendOnly(Image240v35()); },
         ProfilePacket(240, 0xF6, 0x72, {{40, kField32}}), true},
        {"SetBaseProfile_280_v36_SendOnly", [](IDevice& d) { return d.SetBaseProfile_280_v36_SendOnly(Image280()); },
         ProfilePacket(280, 0x05, 0xE6, {{77, kField32}}), true},
        {"SetBaseProfile_484_v37_SendOnly", [](IDevice& d) { return d.SetBaseProfile_484_v37_SendOnly(Image484()); },
         ProfilePacket(484, 0x4C, 0x40, {{26, {0x12, 0x34}}, {281, kField32}}), true},
        {"SetDefProfile_v35_SendOnly", [](IDevice& d) { return d.SetDefProfile_v35_SendOnly(1, MacroV35()); }, kMacroV35,
         true},
        {"Get_SmartStartStop_SmartTriggerLock_Info", [](IDevice& d) { return d.Get_SmartStartStop_SmartTriggerLock_Info(); },
         {0xA5, 0x04, 0xF8, 0xA1}, true},
        {"Set_SmartStartStop_SmartTriggerLock_Info",
         [](IDevice& d) { return d.Set_SmartStartStop_SmartTriggerLock_Info(true, false, true); },
         {0xA5, 0x07, 0xF8, 0x01, 0x00, 0x01, 0xA6}, true},
        {"StartMacroRecord, repeat low byte first",
         [](IDevice& d) { return d.StartMacroRecord(stMacroRecordParam{{1, 2, 3, 4}, 0x0506}); },
         {0xA5, 0x0B, 0xFC, 0x01, 0x01, 0x02, 0x03, 0x04, 0x06, 0x05, 0xC2}, true},
        {"StopMacroRecord", [](IDevice& d) { return d.StopMacroRecord(); }, {0xA5, 0x05, 0xFC, 0x00, 0xA6}, true},
        {"SetTestMode", [](IDevice& d) { return d.SetTestMode(1); }, {0xA5, 0x05, 0x19, 0x01, 0xC4}, true},
        {"GetDevicePowerInfo", [](IDevice& d) { return d.GetDevicePowerInfo(); }, {0xA5, 0x04, 0x04, 0xAD}, true},
        {"GetUsbSwitchStatus_Asynchronization", [](IDevice& d) { return d.GetUsbSwitchStatus_Asynchronization(); },
         {0xA5, 0x04, 0xF7, 0xA0}, true},
        {"SetUsbSwitchStatus_Asynchronization", [](IDevice& d) { return d.SetUsbSwitchStatus_Asynchronization(1); },
         {0xA5, 0x05, 0xF8, 0x01, 0xA3}, true},
        {"GetKVZRVersion", [](IDevice& d) { return d.GetKVZRVersion(); }, {0xA5, 0x04, 0x0B, 0xB4}, true},
        {"SetReceiveGamepadKeyPressedEvent_Switch_Request",
         [](IDevice& d) { return d.SetReceiveGamepadKeyPressedEvent_Switch_Request(1); },
         {0xA5, 0x05, 0xD2, 0x01, 0x7D}, true},
        {"GetGamepadModeRequest", [](IDevice& d) { return d.GetGamepadModeRequest(); }, {0xA5, 0x04, 0xD4, 0x7D}, true},
        {"SetGamepadModeRequest", [](IDevice& d) { return d.SetGamepadModeRequest(1, 2, 3); },
         {0xA5, 0x07, 0xD4, 0x01, 0x02, 0x03, 0x86}, true},
        {"GetMacroListRequest", [](IDevice& d) { return d.GetMacroListRequest(); }, {0xA5, 0x04, 0xD5, 0x7E}, true},
        {"GetMacroInfo", [](IDevice& d) { return d.GetMacroInfo(2); }, {0xA5, 0x05, 0xD9, 0x02, 0x85}, true},
    };
    Attach();
    // The controller stays on the bus after the switch command, so that every row reaches it.
    m_sim->Script(0x05, Reaction::Silence(), SimController::kAlways);
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.operation);
        m_sim->ClearRecords();
        if (c.reply) m_sim->Script(c.request[c.request[0] == 0xA5 ? 2 : 1], Reaction::WithPackets({*c.reply}));
        EXPECT_EQ(c.call(*m_device), c.result);
        ASSERT_TRUE(m_sim->WaitForCommands(1, std::chrono::milliseconds(kPatienceMs)));
        const Bytes received = LastCommand();
        EXPECT_EQ(received, c.request) << "first difference at byte "
                                       << std::distance(received.begin(),
                                                        std::mismatch(received.begin(), received.end(),
                                                                      c.request.begin(), c.request.end()).first);
        EXPECT_EQ(m_sim->ReceivedCommands().size(), 1u) << "one command per operation";
        testwin::Drain();
    }
}

// A send-only write or request that the transport cancels at once (its send thread no longer runs)
// never reached the controller: the caller hears of it.
TEST_F(VorboRequests, SendOnlyCommandsTheTransportCancelledReportFailure) {
    const std::pair<const char*, std::function<bool(IDevice&)>> writes[] = {
        {"Save2Device", [](IDevice& d) { return d.Save2Device(); }},
        {"Calibration", [](IDevice& d) { return d.Calibration(1, 2); }},
        {"Reset", [](IDevice& d) { return d.Reset(); }},
        {"GetBaseProfile", [](IDevice& d) { return d.GetBaseProfile(); }},
        {"GetMacroInfo", [](IDevice& d) { return d.GetMacroInfo(1); }},
        {"SetBaseProfile_240_v34_SendOnly",
         [](IDevice& d) { return d.SetBaseProfile_240_v34_SendOnly(Image240v34()); }},
        {"SetBaseProfile_240_v35_SendOnly",
         [](IDevice& d) { return d.SetBaseProfile_240_v35_SendOnly(Image240v35()); }},
        {"SetBaseProfile_280_v36_SendOnly",
         [](IDevice& d) { return d.SetBaseProfile_280_v36_SendOnly(Image280()); }},
        {"SetBaseProfile_484_v37_SendOnly",
         [](IDevice& d) { return d.SetBaseProfile_484_v37_SendOnly(Image484()); }},
        {"SetDefProfile_v35_SendOnly",
         [](IDevice& d) { return d.SetDefProfile_v35_SendOnly(1, MacroV35()); }},
    };
    Attach();
    for (const auto& [operation, write] : writes) {
        SCOPED_TRACE(operation);
        EXPECT_TRUE(write(*m_device)) << "a write the send thread takes";
    }
    ASSERT_TRUE(m_sim->WaitForCommands(std::size(writes), std::chrono::milliseconds(kPatienceMs)));
    m_monitor->StopMonitoring();
    for (const auto& [operation, write] : writes) {
        SCOPED_TRACE(operation);
        SetLastError(0);
        EXPECT_FALSE(write(*m_device));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_READY));
    }
}

// The pages switch key capture from the window's thread: a controller slow to answer is not waited
// for until its answer comes.
TEST_F(VorboRequests, TheKeyCaptureSwitchGivesUpBeforeASlowControllerAnswers) {
    Attach();
    m_sim->ClearRecords();
    m_sim->Script(0xFB, Reaction::Answer(std::chrono::milliseconds(4000)));
    EXPECT_FALSE(m_device->StartKeymap(0));
    for (const simcontroller::TrafficEntry& entry : m_sim->Traffic())
        EXPECT_FALSE(entry.direction == simcontroller::TrafficEntry::Direction::ToHost && entry.report[2] == 0xFB)
            << "returned only after the controller's answer";
    // The late answer completes nothing, and the next switch is answered at once.
    ASSERT_TRUE(m_sim->WaitForTraffic(2, std::chrono::milliseconds(kPatienceMs)));
    EXPECT_TRUE(m_device->StartKeymap(1));
}

TEST_F(VorboRequests, A484ByteProfileIsStoredBigEndianWithSizeAndCrcAndReadBackInHostOrder) {
    Attach();
    gamepad_set_484_v37_t written = Image484();
    auto* bytes = reinterpret_cast<uint8_t*>(&written);
    for (size_t i = 4; i < sizeof written; ++i)
        if (bytes[i] == 0) bytes[i] = uint8_t(i * 7);
    Put(written, 14 + 44 * 5 + 18, uint16_t(0xA1B2));  // the last converted 16-bit field
    Put(written, 349, uint32_t(0xC1C2C3C4));           // the last converted 32-bit field
    const gamepad_set_484_v37_t caller = written;
    ASSERT_TRUE(m_device->SetBaseProfile_484_v37(written));
    EXPECT_EQ(std::memcmp(&caller, &written, sizeof written), 0) << "the caller's image is not changed";

    const Bytes stored = m_sim->Profile();
    ASSERT_EQ(stored.size(), 484u);
    EXPECT_EQ(Bytes(stored.begin() + 2, stored.begin() + 4), (Bytes{0x01, 0xE4})) << "size, big-endian";
    const uint16_t crc = Crc(stored.data() + 2, stored.size() - 2);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 2), (Bytes{uint8_t(crc >> 8), uint8_t(crc)})) << "CRC, big-endian";
    EXPECT_EQ(Bytes(stored.begin() + 26, stored.begin() + 28), (Bytes{0x12, 0x34}));
    EXPECT_EQ(Bytes(stored.begin() + 252, stored.begin() + 254), (Bytes{0xA1, 0xB2}));
    EXPECT_EQ(Bytes(stored.begin() + 281, stored.begin() + 285), kField32);
    EXPECT_EQ(Bytes(stored.begin() + 349, stored.begin() + 353), (Bytes{0xC1, 0xC2, 0xC3, 0xC4}));
    EXPECT_EQ(stored[100], bytes[100]) << "an unconverted byte passes unchanged";

    gamepad_set_484_v37_t read{};
    ASSERT_TRUE(m_device->GetBaseProfile_484_v37(read));
    auto* readBytes = reinterpret_cast<const uint8_t*>(&read);
    uint16_t size = 0, readCrc = 0;
    std::memcpy(&readCrc, readBytes, 2);
    std::memcpy(&size, readBytes + 2, 2);
    EXPECT_EQ(size, 484) << "size in host order";
    EXPECT_EQ(readCrc, crc) << "CRC in host order";
    EXPECT_EQ(Bytes(readBytes + 4, readBytes + 484), Bytes(bytes + 4, bytes + 484)) << "every field as written";
}

TEST_F(VorboRequests, AFailedProfileReadLeavesTheCallersImageAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"the reply's CRC does not match",
         [this] {
             Bytes image(484, 0x5A);
             image[2] = 0x01, image[3] = 0xE4;
             image[0] = 0x00, image[1] = 0x00;
             m_sim->Script(0xD6, Reaction::WithPackets({SimController::LongPacket(0xD6, image)}));
         }},
        {"only a reply of another image size comes: the read times out",
         [this] {
             m_sim->Script(0xD6, Reaction::WithPackets({SimController::LongPacket(0xD6, Bytes(280, 0))}));
         }},
        {"the transport is not running", [this] { m_monitor->StopMonitoring(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attach();
        gamepad_set_484_v37_t previous{};
        std::memset(static_cast<void*>(&previous), 0xC3, sizeof previous);
        const gamepad_set_484_v37_t before = previous;
        c.arrange();
        EXPECT_FALSE(m_device->GetBaseProfile_484_v37(previous));
        EXPECT_EQ(std::memcmp(&previous, &before, sizeof before), 0);
        TearDown();
    }
}

TEST_F(VorboRequests, SynchronousAnswersAreDecodedIntoTheOutParameters) {
    ModelSpec model = Vandrel();
    model.uuid = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71};
    model.profilePartLengths = {0x0102, 0x0304, 0x00DC};
    Attach(model);

    const wchar_t* uuid = nullptr;
    ASSERT_TRUE(m_device->GetUUID(uuid));
    EXPECT_EQ(std::wstring(uuid), L"0a1b2c3d4e5f6071");

    uint32_t board = 0, pa = 0, def = 0;
    ASSERT_TRUE(m_device->GetProfileSize(board, pa, def));
    EXPECT_EQ(board, 0x0102u);
    EXPECT_EQ(pa, 0x0304u);
    EXPECT_EQ(def, 0x00DCu);

    uint8_t version = 0;
    ASSERT_TRUE(m_device->GetKvzrVersion(version));
    EXPECT_EQ(version, 0x37);

    uint32_t macroSize = 0;
    ASSERT_TRUE(m_device->TestMacroProfileSize(macroSize));
    EXPECT_EQ(macroSize, model.macroSlotSize);

    m_sim->Script(0x19, Reaction::WithPackets({SimController::ShortPacket(0x19, {0x00})}));
    EXPECT_FALSE(m_device->EnableTestMode(1)) << "the controller confirmed another value";
    m_sim->Script(0xFB, Reaction::WithPackets({SimController::ShortPacket(0xFB, {0x01})}));
    EXPECT_FALSE(m_device->StartKeymap(1)) << "refused";
    EXPECT_TRUE(m_device->SetScreenRecotd(1));
    EXPECT_TRUE(m_device->SetUsbSwitchStatus_SynchronizationReceiveResponse(7));
    EXPECT_EQ(m_sim->ReceivedCommands().size(), 7u) << "the last one sends nothing";
}

TEST_F(VorboRequests, AMacroDefinitionWrittenIsReadBackWithItsHeaderAndFrames) {
    Attach();
    ASSERT_TRUE(m_device->SetDefProfile_220(4, Macro220()));
    gamepad_def_t read;
    ASSERT_TRUE(m_device->GetDefProfile_220(4, read));
    uint16_t loop = 0, length = 0;
    std::memcpy(&loop, read.head.loopTime, 2);
    std::memcpy(&length, read.head.len, 2);
    EXPECT_EQ(loop, 0x0102);
    EXPECT_EQ(length, m_sim->Model().macroSlotSize);
    EXPECT_EQ(read.head.triggerKey, 2);
    EXPECT_EQ(read.head.triggerKeyBit, 5);
    EXPECT_EQ(read.head.modeBits, 3);
    ASSERT_FALSE(read.frames_220.empty());
    uint32_t key = 0;
    std::memcpy(&key, read.frames_220[0].keyWord, 4);
    EXPECT_EQ(key, 0x0102u) << "key word back in host order";
    EXPECT_EQ(read.frames_220[0].time[0], 0x10);

    gamepad_def_t untouched = Macro();
    Bytes corrupted = m_sim->MacroSlot(4);
    corrupted[12] ^= 0x01;
    m_sim->Script(0xD9, Reaction::WithPackets({SimController::LongPacket(0xD9, corrupted)}));
    EXPECT_FALSE(m_device->GetDefProfile_220(4, untouched)) << "CRC does not match";
    EXPECT_EQ(untouched.head.triggerKey, 2);
}

} // namespace
