// The controller models: each answers its own identity and macro trigger key count, and hands its
// firmware files to the owner grouped in its own order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DeviceTypes.h"
#include "models/DeviceAmbriel2Pro.h"
#include "models/DeviceAmbriel2SE.h"
#include "models/DeviceFenk.h"
#include "models/DeviceFenkHall.h"
#include "models/DeviceTORVY2.h"
#include "models/DeviceTORVY2Dongle.h"
#include "models/DeviceTolk.h"
#include "models/DeviceVandrel.h"
#include "models/DeviceVorbo.h"

namespace {

class Launcher : public IUpgradeLauncher {
public:
    void PrepareUpgradeSteps(const UpgradeStepList& steps) override {
        prepared = steps;
        ++prepares;
    }
    bool LaunchUpgrade() override { return ++launches, result; }
    UpgradeStepList prepared;
    int prepares = 0;
    int launches = 0;
    bool result = true;
};

using Factory = std::function<std::unique_ptr<CDeviceVorbo>(IUpgradeLauncher*)>;
template <typename T> Factory Make() {
    return [](IUpgradeLauncher* owner) { return std::make_unique<T>(owner, nullptr, nullptr); };
}

struct ModelCase {
    const char* cls;
    Factory make;
    int32_t vexo;
    const wchar_t* name;
    const wchar_t* mark;
    int32_t triggerKeys;
    std::vector<int32_t> order;  // of the file types grouped
};

const std::vector<ModelCase>& Models() {
    static const std::vector<ModelCase> models = {
        {"CDeviceVorbo", Make<CDeviceVorbo>(), VEXO_DEVICE_UNK, L"Vorbo", L"VQ-Vorbo", 2, {0, 1, 2}},
        {"CDeviceTORVY2", Make<CDeviceTORVY2>(), VEXO_TORVY2, L"TORVY2", L"VQ-KQ7L", 4, {0, 2, 1}},
        {"CDeviceTORVY2Dongle", Make<CDeviceTORVY2Dongle>(), VEXO_TORVY2_DONGLE, L"TORVY2", L"VQ-KQ7L", 4, {0, 1, 2}},
        {"CDeviceVandrel", Make<CDeviceVandrel>(), VEXO_VANDREL, L"Solvex", L"VQ-WQZ8", 2, {0, 1, 2}},
        {"CDeviceFenk", Make<CDeviceFenk>(), VEXO_FENK, L"Fenk", L"VQ-FENK", 4, {0, 1, 2}},
        {"CDeviceFenkHall", Make<CDeviceFenkHall>(), VEXO_FENK_HALL, L"FenkHall", L"VQ-FENK_L", 4, {0, 1, 2}},
        {"CDeviceTolk", Make<CDeviceTolk>(), VEXO_TOLK, L"Tolk", L"VQ-PELMA_", 4, {0, 1, 2}},
        {"CDeviceAmbriel2Pro", Make<CDeviceAmbriel2Pro>(), VEXO_AMBRIEL2_PRO, L"Ambriel2Pro", L"VQ-Nv4pro", 4, {0, 1, 2}},
        {"CDeviceAmbriel2SE", Make<CDeviceAmbriel2SE>(), VEXO_AMBRIEL2_SE, L"Ambriel2 SE", L"VQ-Ambriel2", 4, {0, 1, 2}},
    };
    return models;
}

std::vector<UpgradeFileInfo> Files(std::initializer_list<int32_t> types) {
    std::vector<UpgradeFileInfo> files;
    for (int32_t type : types) {
        UpgradeFileInfo file{};
        file.file_type = type;
        file.ufw_type = 1;
        files.push_back(file);
    }
    return files;
}

// Which files became the steps, by index into the array, in step order; and the step types.
std::vector<size_t> StepFiles(const UpgradeStepList& steps, const std::vector<UpgradeFileInfo>& files) {
    std::vector<size_t> picked;
    for (const auto& [type, members] : steps) {
        EXPECT_EQ(members.size(), 1u);
        if (members.empty()) continue;
        EXPECT_EQ(members[0]->file_type, type);
        picked.push_back(size_t(members[0] - files.data()));
    }
    return picked;
}

TEST(ControllerModels, EachAnswersItsIdentityAndTriggerKeyCount) {
    for (const ModelCase& m : Models()) {
        SCOPED_TRACE(m.cls);
        Launcher launcher;
        std::unique_ptr<CDeviceVorbo> device = m.make(&launcher);
        EXPECT_EQ(device->GetDevType(), DT_VORBO_SERIES);
        EXPECT_EQ(device->GetVexoDevType(), m.vexo);
        EXPECT_EQ(std::wstring(device->GetDeviceName()), m.name);
        EXPECT_EQ(std::wstring(device->GetDeviceMark()), m.mark);
        EXPECT_EQ(device->GetMacroTriggerKeyNum(), m.triggerKeys);
        EXPECT_EQ(std::wstring(device->GetDeviceVersion()), L"");
        EXPECT_EQ(std::wstring(device->GetDeviceInfo()), L"");
        EXPECT_FALSE(device->SetDeviceInfo(1));
        EXPECT_TRUE(device->SetUsbSwitchStatus_SynchronizationReceiveResponse(1));
        EXPECT_EQ(device->GetDeviceName(), m.make(&launcher)->GetDeviceName()) << "one static text";
    }
}

TEST(ControllerModels, FirmwareUpgradeGroupsTheFirstFileOfEachTypeInTheModelsOrder) {
    struct Case {
        std::vector<int32_t> files;
        // The indices of the files that become steps, for the order 0, 1, 2 and for 0, 2, 1.
        std::vector<size_t> usual, torvy2;
    };
    const std::vector<Case> cases = {
        {{UPGRADE_FILE_FOT, UPGRADE_FILE_UFW, UPGRADE_FILE_BIN}, {2, 0, 1}, {2, 1, 0}},
        {{UPGRADE_FILE_UFW, UPGRADE_FILE_BIN, UPGRADE_FILE_BIN, UPGRADE_FILE_FOT}, {1, 3, 0}, {1, 0, 3}},
        {{UPGRADE_FILE_UFW, UPGRADE_FILE_UFW}, {0}, {0}},
        {{7, 9}, {}, {}},
        {{}, {}, {}},
    };
    for (const ModelCase& m : Models()) {
        const bool torvy2 = m.order == std::vector<int32_t>{0, 2, 1};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.cls) + " with " + std::to_string(c.files.size()) + " files");
            Launcher launcher;
            launcher.result = c.files.size() % 2 == 0;  // the owner's answer comes back unchanged
            std::unique_ptr<CDeviceVorbo> device = m.make(&launcher);
            std::vector<UpgradeFileInfo> files;
            for (int32_t type : c.files) files.push_back(Files({type})[0]);
            EXPECT_EQ(device->FirmwareUpgrade(files.data(), int32_t(files.size())), launcher.result);
            EXPECT_EQ(launcher.prepares, 1);
            EXPECT_EQ(launcher.launches, 1);
            EXPECT_EQ(StepFiles(launcher.prepared, files), torvy2 ? c.torvy2 : c.usual);
        }
    }
}

TEST(ControllerModels, FirmwareUpgradeWithoutAnOwnerFails) {
    for (const ModelCase& m : Models()) {
        SCOPED_TRACE(m.cls);
        std::vector<UpgradeFileInfo> files = Files({UPGRADE_FILE_BIN});
        EXPECT_FALSE(m.make(nullptr)->FirmwareUpgrade(files.data(), 1));
    }
}

TEST(ControllerModels, OperationsWithoutATransportFailOrSendNothing) {
    CDeviceVorbo device(nullptr, nullptr, nullptr);
    uint8_t version = 0x55;
    SetLastError(0);
    EXPECT_FALSE(device.GetKvzrVersion(version));
    EXPECT_EQ(version, 0x55) << "untouched";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_READY));
    EXPECT_FALSE(device.GetBaseProfile());
    EXPECT_FALSE(device.TransferUpgradeData(nullptr, 61)) << "more than one chunk holds";
}

} // namespace
