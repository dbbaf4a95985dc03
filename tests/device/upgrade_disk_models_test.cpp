// The device objects of devices in upgrade-disk mode and of receivers found that way: their identity
// answers, the constants they give without talking to the device, and how they group firmware files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DeviceTypes.h"
#include "models/DeviceAmbriel2ProDongle.h"
#include "models/DeviceAmbriel2ProUDisk.h"
#include "models/DeviceAmbriel2SEDongle.h"
#include "models/DeviceAmbriel2SEUDisk.h"
#include "models/DeviceFenkDongle.h"
#include "models/DeviceFenkHallUDisk.h"
#include "models/DeviceFenkUDisk.h"
#include "models/DeviceTORVY2UDisk.h"
#include "models/DeviceTolkDongle.h"
#include "models/DeviceTolkUDisk.h"
#include "models/DeviceUDisk.h"
#include "models/DeviceVandrelDongle.h"
#include "models/DeviceVandrelUDisk.h"

namespace {

// Keeps the steps it was given and answers the launch with a set result.
class RecordingLauncher : public IUpgradeLauncher {
public:
    void PrepareUpgradeSteps(const UpgradeStepList& steps) override {
        m_steps = steps;
        ++m_prepared;
    }
    bool LaunchUpgrade() override {
        ++m_launched;
        return m_result;
    }

    UpgradeStepList m_steps;
    int m_prepared = 0;
    int m_launched = 0;
    bool m_result = true;
};

using Factory = std::function<std::unique_ptr<IDevice>(IUpgradeLauncher*)>;

template <typename T> Factory Make() {
    return [](IUpgradeLauncher* owner) { return std::make_unique<T>(owner, nullptr, nullptr); };
}

Factory Plain(int32_t type) {
    return [type](IUpgradeLauncher* owner) { return std::make_unique<CDeviceUDisk>(owner, nullptr, nullptr, type); };
}

struct Identity {
    const char* device;
    Factory make;
    int32_t type;
    std::wstring name;
};

TEST(UpgradeDiskModels, AnswerTheirTypeAndName) {
    const std::vector<Identity> table = {
        {"Ambriel2ProUDisk", Make<CDeviceAmbriel2ProUDisk>(), DT_AMBRIEL2_PRO_UDISK, L"Ambriel2 Pro"},
        {"Ambriel2ProDongle", Make<CDeviceAmbriel2ProDongle>(), DT_AMBRIEL2_PRO_DONGLE, L"NV4D Dongle"},
        {"FenkUDisk", Make<CDeviceFenkUDisk>(), DT_FENK_UDISK, L"Fenk"},
        {"FenkDongle", Make<CDeviceFenkDongle>(), DT_FENK_DONGLE, L"T217 Dongle"},
        {"Ambriel2SEUDisk", Make<CDeviceAmbriel2SEUDisk>(), DT_AMBRIEL2_SE_UDISK, L"Ambriel2 SE"},
        {"Ambriel2SEDongle", Make<CDeviceAmbriel2SEDongle>(), DT_AMBRIEL2_SE_DONGLE, L"Ambriel2 SE Dongle"},
        {"TolkUDisk", Make<CDeviceTolkUDisk>(), DT_TOLK_UDISK, L"Tolk"},
        {"TolkDongle", Make<CDeviceTolkDongle>(), DT_TOLK_DONGLE, L"KW35 Dongle"},
        {"FenkHallUDisk", Make<CDeviceFenkHallUDisk>(), DT_FENK_HALL_UDISK, L"Fenk Hall"},
        {"TORVY2UDisk", Make<CDeviceTORVY2UDisk>(), DT_TORVY2_UDISK, L"TORVY2"},
        {"VandrelUDisk", Make<CDeviceVandrelUDisk>(), DT_VANDREL_UDISK, L"Vandrel"},
        {"VandrelDongle", Make<CDeviceVandrelDongle>(), DT_VANDREL_DONGLE, L"HJ94 Dongle"},
        {"plain Quelvar", Plain(DT_QUELVAR_UDISK), DT_QUELVAR_UDISK, L"Quelvar"},
        {"plain Korbix", Plain(DT_KORBIX_UDISK), DT_KORBIX_UDISK, L"Korbix"},
        {"plain Korbix B", Plain(DT_KORBIX_UDISK_B), DT_KORBIX_UDISK_B, L"Korbix"},
        {"plain Korbix Pro", Plain(DT_KORBIX_PRO_UDISK), DT_KORBIX_PRO_UDISK, L"Korbix Pro"},
        {"plain Korbix Pro B", Plain(DT_KORBIX_PRO_UDISK_B), DT_KORBIX_PRO_UDISK_B, L"Korbix Pro"},
        {"plain Korbix Dongle", Plain(DT_KORBIX_DONGLE), DT_KORBIX_DONGLE, L"Korbix Dongle"},
        {"plain Korbix Dongle B", Plain(DT_KORBIX_DONGLE_B), DT_KORBIX_DONGLE_B, L"Korbix Dongle"},
        {"plain Quelvar variant", Plain(DT_QUELVAR_VARIANT), DT_QUELVAR_VARIANT, L"Quelvar LT"},
        {"plain Ambriel2 Pro", Plain(DT_AMBRIEL2_PRO_UDISK), DT_AMBRIEL2_PRO_UDISK, L"Ambriel2 Pro"},
        // The plain object spells this name differently from its own class.
        {"plain Torvy2", Plain(DT_TORVY2_UDISK), DT_TORVY2_UDISK, L"Torvy2"},
        {"plain Prill", Plain(DT_PRILL_UDISK), DT_PRILL_UDISK, L"UNKNOWN"},
        {"plain KQ7R", Plain(DT_KQ7R_UDISK), DT_KQ7R_UDISK, L"UNKNOWN"},
    };
    for (const auto& row : table) {
        auto device = row.make(nullptr);
        EXPECT_EQ(device->GetDevType(), row.type) << row.device;
        EXPECT_EQ(device->GetDeviceName(), row.name) << row.device;
        EXPECT_EQ(device->GetVexoDevType(), VEXO_DEVICE_UNK) << row.device;
        EXPECT_EQ(device->GetMacroTriggerKeyNum(), -1) << row.device;
        EXPECT_STREQ(device->GetDeviceMark(), L"") << row.device;
        EXPECT_STREQ(device->GetDeviceVersion(), L"") << row.device;
        EXPECT_STREQ(device->GetDeviceInfo(), L"") << row.device;
    }
}

TEST(UpgradeDiskModels, AnswerWithoutTalkingToTheDeviceAndLeaveOutputsAlone) {
    CDeviceTolkUDisk device(nullptr, nullptr, nullptr);
    uint32_t a = 7, b = 8, c = 9;
    uint8_t version = 0x5A;
    const wchar_t* uuid = L"untouched";
    gamepad_set_484_v37_t set{};
    gamepad_def_t def{};
    uint8_t data[4]{};
    struct Answer {
        const char* operation;
        std::function<bool()> call;
        bool expected;
    };
    const std::vector<Answer> table = {
        {"EnableTestMode", [&] { return device.EnableTestMode(1); }, false},
        {"GetBaseProfile_484_v37", [&] { return device.GetBaseProfile_484_v37(set); }, false},
        {"SetBaseProfile_484_v37", [&] { return device.SetBaseProfile_484_v37(set); }, false},
        {"GetDefProfile_220", [&] { return device.GetDefProfile_220(0, def); }, false},
        {"SetDefProfile_v35", [&] { return device.SetDefProfile_v35(0, def); }, false},
        {"StartKeymap", [&] { return device.StartKeymap(1); }, false},
        {"GetProfileSize async", [&] { return device.GetProfileSize(); }, true},
        {"GetProfileSize sync", [&] { return device.GetProfileSize(a, b, c); }, true},
        {"Save2Device", [&] { return device.Save2Device(); }, false},
        {"TestMacroProfileSize", [&] { return device.TestMacroProfileSize(a); }, false},
        {"StartUpgradeMCU", [&] { return device.StartUpgradeMCU(1, 2); }, false},
        {"StopUpgradeMCU", [&] { return device.StopUpgradeMCU(); }, false},
        {"TransferUpgradeData", [&] { return device.TransferUpgradeData(data, sizeof data); }, false},
        {"Switch2UDisk", [&] { return device.Switch2UDisk(false); }, false},
        {"GetUUID", [&] { return device.GetUUID(uuid); }, false},
        {"GetKvzrVersion", [&] { return device.GetKvzrVersion(version); }, false},
        {"SetScreenRecotd", [&] { return device.SetScreenRecotd(1); }, false},
        {"Calibration", [&] { return device.Calibration(1, 2); }, true},
        {"GetBaseProfile", [&] { return device.GetBaseProfile(); }, true},
        {"SetBaseProfile_484_v37_SendOnly", [&] { return device.SetBaseProfile_484_v37_SendOnly(set); }, true},
        {"GetUsbSwitchStatus_SynchronizationReceiveResponse",
         [&] { return device.GetUsbSwitchStatus_SynchronizationReceiveResponse(a); }, true},
        {"GetMacroInfo", [&] { return device.GetMacroInfo(1); }, true},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.call(), row.expected) << row.operation;
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(b, 8u);
    EXPECT_EQ(c, 9u);
    EXPECT_EQ(version, 0x5A);
    EXPECT_STREQ(uuid, L"untouched");
}

UpgradeFileInfo File(int32_t type) {
    UpgradeFileInfo file{};
    file.file_type = type;
    return file;
}

struct Grouping {
    const char* device;
    Factory make;
    std::vector<int32_t> fileTypes;
    // Each step's type and the index of its file in the array, in the order they were handed over.
    std::vector<std::pair<int32_t, int>> expected;
};

TEST(UpgradeDiskModels, GroupFirmwareFilesInTheirOwnOrder) {
    const int32_t BIN = UPGRADE_FILE_BIN, FOT = UPGRADE_FILE_FOT, UFW = UPGRADE_FILE_UFW;
    const std::vector<Grouping> table = {
        {"FenkUDisk takes the first UFW only", Make<CDeviceFenkUDisk>(), {BIN, UFW, UFW}, {{UFW, 1}}},
        {"TORVY2UDisk without UFW", Make<CDeviceTORVY2UDisk>(), {BIN, FOT}, {}},
        {"VandrelUDisk", Make<CDeviceVandrelUDisk>(), {UFW, BIN}, {{UFW, 0}}},
        {"FenkDongle", Make<CDeviceFenkDongle>(), {FOT, UFW, BIN}, {{BIN, 2}, {FOT, 0}, {UFW, 1}}},
        {"TolkDongle first of each type", Make<CDeviceTolkDongle>(), {UFW, BIN, BIN, FOT},
         {{BIN, 1}, {FOT, 3}, {UFW, 0}}},
        {"VandrelDongle missing FOT", Make<CDeviceVandrelDongle>(), {UFW, BIN}, {{BIN, 1}, {UFW, 0}}},
        {"Ambriel2ProDongle unknown types only", Make<CDeviceAmbriel2ProDongle>(), {7, 9}, {}},
    };
    for (const auto& row : table) {
        std::vector<UpgradeFileInfo> files;
        for (int32_t type : row.fileTypes)
            files.push_back(File(type));
        RecordingLauncher launcher;
        auto device = row.make(&launcher);
        EXPECT_TRUE(device->FirmwareUpgrade(files.data(), int32_t(files.size()))) << row.device;
        EXPECT_EQ(launcher.m_prepared, 1) << row.device;
        EXPECT_EQ(launcher.m_launched, 1) << row.device;
        std::vector<std::pair<int32_t, int>> steps;
        for (const auto& [type, members] : launcher.m_steps) {
            ASSERT_EQ(members.size(), 1u) << row.device;
            steps.push_back({type, int(members.front() - files.data())});
        }
        EXPECT_EQ(steps, row.expected) << row.device;
    }
}

TEST(UpgradeDiskModels, LaunchResultIsTheOwners) {
    RecordingLauncher launcher;
    launcher.m_result = false;
    CDeviceAmbriel2SEUDisk device(&launcher, nullptr, nullptr);
    UpgradeFileInfo files[] = {File(UPGRADE_FILE_UFW)};
    EXPECT_FALSE(device.FirmwareUpgrade(files, 1));
    EXPECT_EQ(launcher.m_launched, 1);
}

TEST(UpgradeDiskModels, PlainObjectStartsNoUpgrade) {
    RecordingLauncher launcher;
    CDeviceUDisk device(&launcher, nullptr, nullptr, DT_KORBIX_UDISK);
    UpgradeFileInfo files[] = {File(UPGRADE_FILE_BIN), File(UPGRADE_FILE_UFW)};
    EXPECT_FALSE(device.FirmwareUpgrade(files, 2));
    EXPECT_EQ(launcher.m_prepared, 0);
    EXPECT_EQ(launcher.m_launched, 0);
}

TEST(UpgradeDiskModels, NoFilesGiveAnEmptyStepList) {
    RecordingLauncher launcher;
    CDeviceFenkDongle device(&launcher, nullptr, nullptr);
    EXPECT_TRUE(device.FirmwareUpgrade(nullptr, 3));
    EXPECT_TRUE(launcher.m_steps.empty());
    UpgradeFileInfo files[] = {File(UPGRADE_FILE_BIN)};
    EXPECT_TRUE(device.FirmwareUpgrade(files, 0));
    EXPECT_TRUE(launcher.m_steps.empty());
}

} // namespace
