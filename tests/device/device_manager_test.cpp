// The device manager as the user interface sees it with no controller attached: every operation gives
// the manager's own answer and touches no out-parameter.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "TarnoxLibrary.h"
#include "test_window.h"

namespace {

using device_test::TarnoxLibrary;

class ManagerWithoutDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_library.Bound()) << GetLastError();
        ASSERT_NE(m_window.hwnd(), nullptr);
        m_manager = m_library.Create(m_window);
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override {
        if (m_manager) m_library.Destroy(m_manager);
    }

    TarnoxLibrary m_library;
    testwin::Window m_window;
    IDevice* m_manager = nullptr;
};

struct NoDeviceAnswer {
    const char* operation;
    std::function<int(IDevice&)> call;
    int expected;
};

TEST_F(ManagerWithoutDevice, EveryOperationGivesTheNoDeviceAnswer) {
    gamepad_set_240_v34_t set34{};
    gamepad_set_240_v35_t set35{};
    gamepad_set_280_v36_t set36{};
    gamepad_set_484_v37_t set37{};
    gamepad_def_t def{};
    UpgradeFileInfo files[1]{};
    uint8_t data[4]{};
    uint32_t a = 0x11111111, b = 0x22222222, c = 0x33333333;
    uint8_t version = 0x5A;
    const wchar_t* uuid = L"untouched";
    const std::vector<NoDeviceAnswer> table = {
        {"GetDevType", [](IDevice& d) { return d.GetDevType(); }, -1},
        {"GetVexoDevType", [](IDevice& d) { return d.GetVexoDevType(); }, 0},
        {"SetDeviceInfo", [](IDevice& d) { return int(d.SetDeviceInfo(1)); }, 0},
        {"EnableTestMode", [](IDevice& d) { return int(d.EnableTestMode(1)); }, 0},
        {"GetBaseProfile_240_v34", [&](IDevice& d) { return int(d.GetBaseProfile_240_v34(set34)); }, 0},
        {"SetBaseProfile_240_v34", [&](IDevice& d) { return int(d.SetBaseProfile_240_v34(set34)); }, 0},
        {"GetBaseProfile_240_v35", [&](IDevice& d) { return int(d.GetBaseProfile_240_v35(set35)); }, 0},
        {"SetBaseProfile_240_v35", [&](IDevice& d) { return int(d.SetBaseProfile_240_v35(set35)); }, 0},
        {"GetBaseProfile_280_v36", [&](IDevice& d) { return int(d.GetBaseProfile_280_v36(set36)); }, 0},
        {"SetBaseProfile_280_v36", [&](IDevice& d) { return int(d.SetBaseProfile_280_v36(set36)); }, 0},
        {"GetBaseProfile_484_v37", [&](IDevice& d) { return int(d.GetBaseProfile_484_v37(set37)); }, 0},
        {"SetBaseProfile_484_v37", [&](IDevice& d) { return int(d.SetBaseProfile_484_v37(set37)); }, 0},
        {"GetDefProfile_220", [&](IDevice& d) { return int(d.GetDefProfile_220(0, def)); }, 0},
        {"SetDefProfile_220", [&](IDevice& d) { return int(d.SetDefProfile_220(0, def)); }, 0},
        {"SetDefProfile_v35", [&](IDevice& d) { return int(d.SetDefProfile_v35(0, def)); }, 0},
        {"StartKeymap", [](IDevice& d) { return int(d.StartKeymap(1)); }, 0},
        {"GetProfileSize async", [](IDevice& d) { return int(d.GetProfileSize()); }, 0},
        {"GetProfileSize sync", [&](IDevice& d) { return int(d.GetProfileSize(a, b, c)); }, 0},
        {"Save2Device", [](IDevice& d) { return int(d.Save2Device()); }, 0},
        {"TestMacroProfileSize", [&](IDevice& d) { return int(d.TestMacroProfileSize(a)); }, 0},
        {"FirmwareUpgrade", [&](IDevice& d) { return int(d.FirmwareUpgrade(files, 1)); }, 0},
        {"StartUpgradeMCU", [](IDevice& d) { return int(d.StartUpgradeMCU(0x1234, 60)); }, 0},
        {"StopUpgradeMCU", [](IDevice& d) { return int(d.StopUpgradeMCU()); }, 0},
        {"TransferUpgradeData", [&](IDevice& d) { return int(d.TransferUpgradeData(data, sizeof data)); }, 0},
        {"Switch2UDisk", [](IDevice& d) { return int(d.Switch2UDisk(true)); }, 0},
        {"GetUUID", [&](IDevice& d) { return int(d.GetUUID(uuid)); }, 0},
        {"GetKvzrVersion", [&](IDevice& d) { return int(d.GetKvzrVersion(version)); }, 0},
        {"SetScreenRecotd", [](IDevice& d) { return int(d.SetScreenRecotd(1)); }, 0},
        {"GetMacroTriggerKeyNum", [](IDevice& d) { return d.GetMacroTriggerKeyNum(); }, -1},
        {"Calibration", [](IDevice& d) { return int(d.Calibration(1, 2)); }, 0},
        {"Reset", [](IDevice& d) { return int(d.Reset()); }, 0},
        {"GetDeviceModeInfo", [](IDevice& d) { return int(d.GetDeviceModeInfo()); }, 0},
        {"SetDeviceModeInfo", [](IDevice& d) { return int(d.SetDeviceModeInfo(1, 2)); }, 0},
        {"GetRateOfReturn", [](IDevice& d) { return int(d.GetRateOfReturn()); }, 0},
        {"SetRateOfReturn", [](IDevice& d) { return int(d.SetRateOfReturn(1)); }, 0},
        {"GetStepAccuracy", [](IDevice& d) { return int(d.GetStepAccuracy()); }, 0},
        {"SetStepAccuracy", [](IDevice& d) { return int(d.SetStepAccuracy(300, true)); }, 0},
        {"SetStepAccuracyEx", [](IDevice& d) { return int(d.SetStepAccuracyEx(300, true, 1)); }, 1},
        {"GetDeviceUUID", [](IDevice& d) { return int(d.GetDeviceUUID()); }, 0},
        {"GetWirelessFlag", [](IDevice& d) { return int(d.GetWirelessFlag()); }, 0},
        {"GetBaseProfile", [](IDevice& d) { return int(d.GetBaseProfile()); }, 0},
        {"SetBaseProfile_240_v34_SendOnly", [&](IDevice& d) { return int(d.SetBaseProfile_240_v34_SendOnly(set34)); }, 0},
        {"SetBaseProfile_240_v35_SendOnly", [&](IDevice& d) { return int(d.SetBaseProfile_240_v35_SendOnly(set35)); }, 0},
        {"SetBaseProfile_280_v36_SendOnly", [&](IDevice& d) { return int(d.SetBaseProfile_280_v36_SendOnly(set36)); }, 0},
        {"SetBaseProfile_484_v37_SendOnly", [&](IDevice& d) { return int(d.SetBaseProfile_484_v37_SendOnly(set37)); }, 0},
        {"SetDefProfile_v35_SendOnly", [&](IDevice& d) { return int(d.SetDefProfile_v35_SendOnly(0, def)); }, 0},
        {"Get_SmartStartStop_SmartTriggerLock_Info", [](IDevice& d) { return int(d.Get_SmartStartStop_SmartTriggerLock_Info()); }, 0},
        {"Set_SmartStartStop_SmartTriggerLock_Info", [](IDevice& d) { return int(d.Set_SmartStartStop_SmartTriggerLock_Info(true, false, true)); }, 0},
        {"StartMacroRecord", [](IDevice& d) { return int(d.StartMacroRecord(stMacroRecordParam{{1, 2, 3, 4}, 5})); }, 1},
        {"StopMacroRecord", [](IDevice& d) { return int(d.StopMacroRecord()); }, 1},
        {"SetTestMode", [](IDevice& d) { return int(d.SetTestMode(1)); }, 1},
        {"GetDevicePowerInfo", [](IDevice& d) { return int(d.GetDevicePowerInfo()); }, 1},
        {"GetUsbSwitchStatus_SynchronizationReceiveResponse", [&](IDevice& d) { return int(d.GetUsbSwitchStatus_SynchronizationReceiveResponse(a)); }, 1},
        {"SetUsbSwitchStatus_SynchronizationReceiveResponse", [](IDevice& d) { return int(d.SetUsbSwitchStatus_SynchronizationReceiveResponse(1)); }, 1},
        {"GetUsbSwitchStatus_Asynchronization", [](IDevice& d) { return int(d.GetUsbSwitchStatus_Asynchronization()); }, 1},
        {"SetUsbSwitchStatus_Asynchronization", [](IDevice& d) { return int(d.SetUsbSwitchStatus_Asynchronization(1)); }, 1},
        {"GetKVZRVersion", [](IDevice& d) { return int(d.GetKVZRVersion()); }, 1},
        {"SetReceiveGamepadKeyPressedEvent_Switch_Request", [](IDevice& d) { return int(d.SetReceiveGamepadKeyPressedEvent_Switch_Request(1)); }, 1},
        {"GetGamepadModeRequest", [](IDevice& d) { return int(d.GetGamepadModeRequest()); }, 1},
        {"SetGamepadModeRequest", [](IDevice& d) { return int(d.SetGamepadModeRequest(1, 2, 3)); }, 1},
        {"GetMacroListRequest", [](IDevice& d) { return int(d.GetMacroListRequest()); }, 1},
        {"GetMacroInfo", [](IDevice& d) { return int(d.GetMacroInfo(1)); }, 1},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.call(*m_manager), row.expected) << row.operation;

    // No out-parameter was written.
    EXPECT_EQ(a, 0x11111111u);
    EXPECT_EQ(b, 0x22222222u);
    EXPECT_EQ(c, 0x33333333u);
    EXPECT_EQ(version, 0x5A);
    EXPECT_STREQ(uuid, L"untouched");
    // EnableSendKeyMsg has no result; it must simply return.
    m_manager->EnableSendKeyMsg(true);
}

TEST_F(ManagerWithoutDevice, TextsAreEmptyUntilADeviceIsDetected) {
    for (const wchar_t* text : {m_manager->GetDeviceName(), m_manager->GetDeviceMark(),
                                m_manager->GetDeviceVersion(), m_manager->GetDeviceInfo()}) {
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, L"");
    }
}

TEST_F(ManagerWithoutDevice, CreationMakesTheLogFolderBesideTheProgram) {
    EXPECT_TRUE(std::filesystem::is_directory(common_test::ProgramFolder() / "Log"));
}

TEST(TarnoxExports, NullPointersAreIgnored) {
    TarnoxLibrary library;
    ASSERT_TRUE(library.Bound());
    library.Destroy(nullptr);
    library.Free(nullptr);
}

TEST(TarnoxExports, ManagersCanBeCreatedAndDestroyedInTurn) {
    TarnoxLibrary library;
    ASSERT_TRUE(library.Bound());
    testwin::Window window;
    for (int round = 0; round < 3; ++round) {
        IDevice* manager = library.Create(window);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetDevType(), -1);
        library.Destroy(manager);
    }
}

} // namespace
