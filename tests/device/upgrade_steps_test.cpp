// The four upgrade step threads against simulated devices: what each device received, compared by CRC
// with the file, and the messages the window got.
#include <atomic>
#include <csignal>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "IDevice.h"
#include "models/DeviceVorbo.h"
#include "simcontroller/SimController.h"
#include "simcontroller/UpgradeDisk.h"
#include "simcontroller/Wireless.h"
#include "transport/UsbCmdHelper.h"
#include "transport/UsbMonitor.h"
#include "upgrade/UpgradeFOT.h"
#include "upgrade/UpgradeMCU.h"
#include "upgrade/UpgradeNearLink.h"
#include "upgrade/UpgradeUFW.h"
#include "upgrade_fixture.h"
#include "vendorupgrade/UfwImage.h"

namespace upgrade_test {
namespace {

using simcontroller::DiskReaction;
using simcontroller::DiskTransport;
using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::SimUpgradeDisk;
using simcontroller::SimWirelessModule;
using simcontroller::Testbed;
using simcontroller::UpgradeDiskSpec;

// The manager as a step sees it.
class FakeOwner : public IUpgradeStepOwner {
public:
    bool ReadyForNextUpgradeStep() override {
        ++ready;
        return true;
    }
    int32_t GetDevType() override { return 0; }
    int32_t GetVexoDevType() override { return vexoType; }
    const wchar_t* GetDeviceVersion() override { return L"010203"; }
    bool SetUsbSwitchStatus_Asynchronization(uint8_t) override { return true; }
    bool IsDevicePresent() override { return true; }

    std::atomic<int> ready{0};
    int32_t vexoType = 0;
};

UpgradeFileInfo Entry(int32_t type, const std::filesystem::path& path, int32_t ufwType = 0) {
    UpgradeFileInfo entry{};
    entry.file_type = type;
    entry.ufw_type = ufwType;
    const std::wstring text = path.wstring();
    std::copy_n(text.begin(), std::min(text.size(), size_t(MAX_PATH - 1)), entry.strFilePath);
    return entry;
}

class UpgradeSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        LinkIntoProgramFolder(FENDURO_LIBRARY, "libFenduro.so");
        LinkIntoProgramFolder(BTUPGRADE_HX_LIBRARY, "libBTUpgrade_HX.so");
        LinkIntoProgramFolder(BURNTOOL_PROGRAM, "BurnTool/BurnTool");
        GetLogicalDrives();  // the drive table forgets the disks of earlier tests
    }

    // Pumps until the step handed over or failed.
    void PumpUntilStepEnds() {
        ASSERT_TRUE(m_window.PumpUntil([this](const auto& all) {
            return m_owner.ready > 0 || MessageWindow::Count(all, WM_UPGRADE_FAIL) > 0;
        }));
    }

    MessageWindow m_window;
    FakeOwner m_owner;
    Testbed m_testbed;
};

// ---- BIN: the controller protocol, through the controller device object

class BinStep : public UpgradeSteps {
protected:
    void Attach() {
        m_model = ModelByUsbId(0x413D, 0x2114).value();
        m_sim = std::make_unique<SimController>(m_testbed, m_model);
        m_monitor = std::make_unique<CUsbMonitor>();
        m_helper = std::make_shared<CUsbCmdHelper>(m_monitor.get());
        ASSERT_TRUE(m_monitor->OpenDevice(m_model.vendorId, m_model.productId));
        m_monitor->StartMonitoring();
        m_device = std::make_shared<CDeviceVorbo>(nullptr, m_window.hwnd(), m_helper);
    }
    void TearDown() override {
        m_step.reset();
        if (m_sim && m_sim->IsPlugged()) m_sim->Unplug();
        m_device.reset();
        m_helper.reset();
        m_monitor.reset();
        m_sim.reset();
    }
    size_t CommandsOf(uint8_t command) const {
        size_t n = 0;
        for (const Bytes& c : m_sim->ReceivedCommands())
            n += c.size() > 2 && c[2] == command;
        return n;
    }

    simcontroller::ModelSpec m_model;
    std::unique_ptr<SimController> m_sim;
    std::unique_ptr<CUsbMonitor> m_monitor;
    std::shared_ptr<CUsbCmdHelper> m_helper;
    std::shared_ptr<CDeviceVorbo> m_device;
    std::unique_ptr<CUpgradeMCU> m_step = std::make_unique<CUpgradeMCU>(m_window.hwnd(), &m_owner);
};

TEST_F(BinStep, TheControllerReceivesTheFileInSixtyByteChunksWithProgressPerWholeChunk) {
    struct Case {
        const char* what;
        size_t size;
        std::vector<int> progress;
    };
    const Case cases[] = {
        {"an empty file: no command at all", 0, {}},
        {"one partial chunk", 7, {}},
        {"several whole chunks, none partial", 4 * 60, {0, 20, 40, 60}},
        {"whole chunks and a partial one", 3 * 60 + 17, {0, 25, 50}},
    };
    Attach();
    for (const Case& c : cases) {
        m_sim->ClearRecords();
        m_window.Clear();
        m_owner.ready = 0;
        const Bytes data = Pattern(c.size, uint32_t(c.size) + 1);
        UpgradeFileInfo entry = Entry(UPGRADE_FILE_BIN, WriteFile("mcu.bin", data));
        m_step->SetStepIndex(2);
        ASSERT_TRUE(m_step->Upgrade(m_device, &entry)) << c.what;
        PumpUntilStepEnds();
        m_step->Stop(INFINITE);
        EXPECT_EQ(m_owner.ready, 1) << c.what;
        EXPECT_TRUE(m_window.Failures().empty()) << c.what;
        EXPECT_EQ(m_window.Progress(), c.progress) << c.what;
        for (const UpgradeMessage& m : m_window.Messages())
            EXPECT_EQ(m.lParam, 0x10002) << c.what;
        EXPECT_EQ(Crc32(m_sim->UpgradeData()), Crc32(data)) << c.what;
        EXPECT_EQ(m_sim->UpgradeData().size(), c.size) << c.what;
        EXPECT_EQ(CommandsOf(0x86), c.size ? 1u : 0u) << c.what << ": begin";
        EXPECT_EQ(CommandsOf(0x88), c.size ? (c.size + 59) / 60 + 1 : 0u) << c.what << ": chunks and end";
    }
}

TEST_F(BinStep, FailuresAreReportedWithTheirCodeAndNothingIsHandedOver) {
    Attach();
    struct Case {
        const char* what;
        std::function<std::filesystem::path()> file;
        std::function<void()> script;
        const wchar_t* code;
        size_t begins;
    };
    const Case cases[] = {
        {"a missing file", [] { return common_test::TempFolder() / "absent.bin"; }, [] {}, L"80000003", 0},
        // The begin command carries the length in 16 bits: the file is refused before any byte goes.
        {"a file too long for the begin command", [] { return WriteFile("long.bin", Pattern(0x10000, 5)); }, [] {},
         L"80000018", 0},
        {"a begin the controller refuses",
         [] { return WriteFile("mcu.bin", Pattern(100, 6)); },
         [this] { m_sim->Script(0x86, simcontroller::Reaction::WithPackets({SimController::ShortPacket(0x86, {1})})); },
         L"80000018", 1},
    };
    for (const Case& c : cases) {
        m_sim->ClearRecords();
        m_window.Clear();
        c.script();
        UpgradeFileInfo entry = Entry(UPGRADE_FILE_BIN, c.file());
        m_step->SetStepIndex(1);
        ASSERT_TRUE(m_step->Upgrade(m_device, &entry)) << c.what;
        PumpUntilStepEnds();
        m_step->Stop(INFINITE);
        EXPECT_EQ(m_owner.ready, 0) << c.what;
        ASSERT_EQ(m_window.Failures().size(), 1u) << c.what;
        EXPECT_EQ(m_window.Failures()[0].text, c.code) << c.what;
        EXPECT_EQ(CommandsOf(0x86), c.begins) << c.what;
        EXPECT_EQ(CommandsOf(0x88), 0u) << c.what << ": no data went to the controller";
    }
}

// ---- FOT: the upgrade disk, through the USB upgrade access library

UpgradeDiskSpec Privileged() {
    UpgradeDiskSpec spec;
    spec.sgIoCarriesAllCommands = true;
    return spec;
}

struct Route {
    const char* name;
    UpgradeDiskSpec spec;
    DiskTransport transport;
};
const Route kRoutes[] = {{"over SG_IO on the disk node", Privileged(), DiskTransport::SgIo},
                         {"over bulk-only transport on its USB node", UpgradeDiskSpec{}, DiskTransport::BulkOnly}};

class FotStep : public UpgradeSteps {
protected:
    void TearDown() override { m_step.reset(); }
    std::vector<simcontroller::DiskCommand> Writes(const SimUpgradeDisk& disk, DiskTransport transport) {
        std::vector<simcontroller::DiskCommand> found;
        for (const auto& c : disk.Commands())
            if (!c.cdb.empty() && c.cdb[0] == 0xF0 && c.transport == transport &&
                c.outcome == simcontroller::DiskCommand::Outcome::Good)
                found.push_back(c);
        return found;
    }
    // The step prepared as the manager prepares it, then run.
    void Run(UpgradeFileInfo& entry) {
        bool libraryFailed = true;
        ASSERT_TRUE(m_step->PrepareForUpgrade(libraryFailed));
        EXPECT_FALSE(libraryFailed);
        m_step->SetSkip(false);
        m_step->SetStepIndex(2);
        ASSERT_TRUE(m_step->Upgrade(nullptr, &entry));
        PumpUntilStepEnds();
        m_step->Stop(INFINITE);
    }
    std::unique_ptr<CUpgradeFOT> m_step = std::make_unique<CUpgradeFOT>(m_window.hwnd(), &m_owner);
};

TEST_F(FotStep, AThousandBytesReachTheDiskAsTwoBlocksOverEachTransport) {
    for (const Route& route : kRoutes) {
        m_window.Clear();
        m_owner.ready = 0;
        SimUpgradeDisk disk(m_testbed, route.spec);
        // A removable disk of another identity is passed over.
        UpgradeDiskSpec other = route.spec;
        other.inquiryProduct = "Storage";
        SimUpgradeDisk stranger(m_testbed, other);
        const Bytes data = Pattern(1000, 7);
        UpgradeFileInfo entry = Entry(UPGRADE_FILE_FOT, WriteFile("pad_v1.2B.fot", data));
        Run(entry);
        EXPECT_EQ(m_owner.ready, 1) << route.name;
        EXPECT_TRUE(m_window.Failures().empty()) << route.name;
        EXPECT_EQ(m_window.Progress(), (std::vector<int>{0, 51, 100})) << route.name;
        EXPECT_EQ(Crc32(disk.Written()), Crc32(data)) << route.name;
        const auto writes = Writes(disk, route.transport);
        ASSERT_EQ(writes.size(), 2u) << route.name;
        EXPECT_EQ(writes[0].data.size(), 512u) << route.name;
        EXPECT_EQ(writes[1].data.size(), 488u) << route.name;
        EXPECT_EQ(writes[0].cdb, (Bytes{0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << route.name;
        EXPECT_TRUE(stranger.Written().empty()) << route.name;
    }
}

TEST_F(FotStep, AWriteTheDiskRefusesFailsTheStepWithTheShortWriteCode) {
    for (const Route& route : kRoutes) {
        m_window.Clear();
        m_owner.ready = 0;
        SimUpgradeDisk disk(m_testbed, route.spec);
        const Bytes data = Pattern(1500, 8);
        UpgradeFileInfo entry = Entry(UPGRADE_FILE_FOT, WriteFile("pad.fot", data));
        // The first block goes through; the second fails on every one of the library's attempts.
        disk.Script(0xF0, DiskReaction::Answer());
        disk.Script(0xF0, DiskReaction::IoError(), SimUpgradeDisk::kAlways);
        Run(entry);
        EXPECT_EQ(m_owner.ready, 0) << route.name;
        ASSERT_EQ(m_window.Failures().size(), 1u) << route.name;
        EXPECT_EQ(m_window.Failures()[0].text, L"80000019") << route.name;
        EXPECT_EQ(disk.Written(), Bytes(data.begin(), data.begin() + 512)) << route.name;
        EXPECT_EQ(m_window.Progress(), (std::vector<int>{0, 34, 34})) << route.name;
    }
}

TEST_F(FotStep, WithoutAnUpgradeDiskThePreparationFailsAndLeavesTheReportToTheCaller) {
    SimUpgradeDisk stranger(m_testbed, [] {
        UpgradeDiskSpec spec;
        spec.inquiryVendor = "Other";
        return spec;
    }());
    bool libraryFailed = true;
    EXPECT_FALSE(m_step->PrepareForUpgrade(libraryFailed));
    EXPECT_FALSE(libraryFailed);
    EXPECT_EQ(m_step->Disk(), CUpgradeFOT::kNoDisk);
    testwin::Drain();
    EXPECT_TRUE(m_window.Failures().empty());
}

TEST_F(FotStep, ASkippedStepReportsFullProgressAndHandsOverWithoutTheDisk) {
    UpgradeFileInfo entry = Entry(UPGRADE_FILE_FOT, common_test::TempFolder() / "absent.fot");
    m_step->SetSkip(true);
    m_step->SetStepIndex(3);
    ASSERT_TRUE(m_step->Upgrade(nullptr, &entry));
    PumpUntilStepEnds();
    EXPECT_EQ(m_owner.ready, 1);
    EXPECT_EQ(m_window.Messages(), (std::vector<UpgradeMessage>{{WM_UPGRADE_PROGRESS, 100, 0x10003, {}}}));
}

// ---- UFW: the device in upgrade-disk mode, through the vendor library stand-in

class UfwStep : public UpgradeSteps {
protected:
    void TearDown() override { m_step.reset(); }
    std::filesystem::path UfwFile(const std::string& code, const Bytes& payload) {
        vendorupgrade::UfwImage image;
        image.family = vendorupgrade::kFamilyFirst;
        image.productCode = code;
        image.pid = "4C4A2342";
        image.accepted = {code};
        image.payload = payload;
        Bytes bytes;
        EXPECT_TRUE(vendorupgrade::BuildUfwImage(image, bytes));
        return WriteFile("pad.ufw", bytes);
    }
    std::unique_ptr<CUpgradeUFW> m_step = std::make_unique<CUpgradeUFW>(m_window.hwnd(), &m_owner);
};

TEST_F(UfwStep, TheImageReachesTheDiskThroughTheVendorLibraryWithItsProgress) {
    SimUpgradeDisk disk(m_testbed);
    const Bytes payload = Pattern(20000, 9);
    UpgradeFileInfo entry = Entry(UPGRADE_FILE_UFW, UfwFile(disk.Spec().productCode, payload), 1);
    ASSERT_TRUE(m_step->PrepareForUpgrade(3, L"libBTUpgrade_HX.so", entry.strFilePath));
    EXPECT_NE(m_step->Disk(), CUpgradeUFW::kNoDisk);
    ASSERT_TRUE(m_step->Upgrade(nullptr, &entry));
    PumpUntilStepEnds();
    m_step->Stop(INFINITE);
    EXPECT_EQ(m_owner.ready, 1);
    EXPECT_TRUE(m_window.Failures().empty());
    EXPECT_EQ(disk.UfwImagesWritten(), 1);
    EXPECT_EQ(Crc32(disk.UfwWritten()), Crc32(payload));
    const std::vector<int> progress = m_window.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    for (const UpgradeMessage& m : m_window.Messages())
        EXPECT_EQ(m.lParam, 0x10003);
}

TEST_F(UfwStep, AWriteTheDiskRefusesFailsWithTheMappedCode) {
    SimUpgradeDisk disk(m_testbed);
    UpgradeFileInfo entry = Entry(UPGRADE_FILE_UFW, UfwFile(disk.Spec().productCode, Pattern(9000, 10)), 1);
    ASSERT_TRUE(m_step->PrepareForUpgrade(1, L"libBTUpgrade_HX.so", entry.strFilePath));
    // The disk's flash write fails (its failure number 9): the library returns -9.
    disk.Script(0xFB, DiskReaction::Answer());
    disk.Script(0xFB, DiskReaction::CheckCondition(0x09, 9), SimUpgradeDisk::kAlways);
    ASSERT_TRUE(m_step->Upgrade(nullptr, &entry));
    PumpUntilStepEnds();
    m_step->Stop(INFINITE);
    EXPECT_EQ(m_owner.ready, 0);
    ASSERT_EQ(m_window.Failures().size(), 1u);
    EXPECT_EQ(m_window.Failures()[0].text, L"80000011");
}

TEST_F(UfwStep, ThePreparationRefusesWhatTheLibraryOrTheDiskDoesNot) {
    SimUpgradeDisk disk(m_testbed);
    struct Case {
        const char* what;
        const wchar_t* library;
        std::filesystem::path file;
        const wchar_t* error;
    };
    const Case cases[] = {
        {"a file that is no image", L"libBTUpgrade_HX.so", WriteFile("junk.ufw", Pattern(300, 2)), L"80000006"},
        {"a missing file", L"libBTUpgrade_HX.so", common_test::TempFolder() / "absent.ufw", L"80000003"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(m_step->PrepareForUpgrade(1, c.library, c.file.wstring().c_str())) << c.what;
        EXPECT_EQ(m_step->LastError(), c.error) << c.what;
    }
    // An image for another product code: the disk is not recognised.
    EXPECT_FALSE(m_step->PrepareForUpgrade(1, L"libBTUpgrade_HX.so", UfwFile("ZZ99", Pattern(10, 3)).wstring().c_str()));
    EXPECT_EQ(m_step->Disk(), CUpgradeUFW::kNoDisk);
    testwin::Drain();
    EXPECT_TRUE(m_window.Messages().empty()) << "the preparation sends nothing";
}

// ---- the burn tool: the controller's wireless module, through the outside program

class NearLinkStep : public UpgradeSteps {
protected:
    void SetUp() override {
        UpgradeSteps::SetUp();
        m_owner.vexoType = 12;  // no connection switch first
        CUpgradeNearLink::Timings timings;
        timings.successWait = 0;
        m_step->SetTimings(timings);
        m_sim = std::make_unique<SimController>(m_testbed, ModelByUsbId(0x413D, 0x2104).value());
        m_module = std::make_unique<SimWirelessModule>(*m_sim);
    }
    void TearDown() override {
        m_step.reset();
        m_module.reset();
        m_sim.reset();
    }
    std::unique_ptr<SimController> m_sim;
    std::unique_ptr<SimWirelessModule> m_module;
    std::unique_ptr<CUpgradeNearLink> m_step = std::make_unique<CUpgradeNearLink>(m_window.hwnd(), &m_owner);
};

TEST_F(NearLinkStep, TheBurnToolWritesTheFileToTheWirelessModule) {
    const Bytes data = Pattern(5000, 11);
    // A path with a blank stays one argument of the tool.
    UpgradeFileInfo entry = Entry(UPGRADE_FILE_FOT, WriteFile("near link.fot", data));
    m_step->SetStepIndex(2);
    ASSERT_TRUE(m_step->Upgrade(nullptr, &entry));
    PumpUntilStepEnds();
    m_step->Stop(INFINITE);
    EXPECT_EQ(m_owner.ready, 1);
    EXPECT_TRUE(m_window.Failures().empty());
    EXPECT_EQ(m_module->ImagesWritten(), 1);
    EXPECT_EQ(Crc32(m_module->Image()), Crc32(data));
    const std::vector<int> progress = m_window.Progress();
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    for (const UpgradeMessage& m : m_window.Messages())
        EXPECT_EQ(m.lParam, 0x10002);
}

TEST_F(NearLinkStep, AFailedBurnFailsWithTheToolsErrorDetail) {
    m_module->FailAt(2500, "flash write failed");
    UpgradeFileInfo entry = Entry(UPGRADE_FILE_FOT, WriteFile("near.fot", Pattern(5000, 12)));
    m_step->SetStepIndex(1);
    ASSERT_TRUE(m_step->Upgrade(nullptr, &entry));
    PumpUntilStepEnds();
    m_step->Stop(INFINITE);
    EXPECT_EQ(m_owner.ready, 0);
    ASSERT_EQ(m_window.Failures().size(), 1u);
    EXPECT_EQ(m_window.Failures()[0].text, L"flash write failed");
    EXPECT_EQ(m_module->ImagesWritten(), 0);
    EXPECT_EQ(m_module->Received().size(), 2048u) << "the tool stopped at the refused block";
}

// The process's state letter from /proc ('Z' for a zombie); 0 when it is gone.
char ProcessState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

TEST_F(NearLinkStep, AToolThatReportsAnErrorIsEndedAtOnceAndNoOtherProgramsToolIs) {
    // A burn tool that reports its error and then hangs.
    const std::filesystem::path tool = common_test::TempFolder() / "hanging-tool";
    {
        std::ofstream out(tool);
        out << "#!/bin/sh\necho 'Error during download (stuck)'\nexec sleep 60\n";
    }
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    LinkIntoProgramFolder(tool, "BurnTool/BurnTool");
    // A burn tool of the same name that this program did not start.
    const std::filesystem::path other = common_test::TempFolder() / "other" / "BurnTool";
    std::filesystem::create_directories(other.parent_path());
    std::filesystem::create_symlink("/bin/sleep", other);
    char name[] = "BurnTool", seconds[] = "60";
    char* argv[] = {name, seconds, nullptr};
    pid_t otherPid = 0;
    ASSERT_EQ(posix_spawn(&otherPid, other.c_str(), nullptr, nullptr, argv, environ), 0);

    UpgradeFileInfo entry = Entry(UPGRADE_FILE_FOT, WriteFile("near.fot", Pattern(100, 13)));
    m_step->SetStepIndex(1);
    ASSERT_TRUE(m_step->Upgrade(nullptr, &entry));
    // Within the patience, well below the tool's time-out of three minutes.
    PumpUntilStepEnds();
    m_step->Stop(INFINITE);
    ASSERT_EQ(m_window.Failures().size(), 1u);
    EXPECT_EQ(m_window.Failures()[0].text, L"stuck");
    const char state = ProcessState(otherPid);
    EXPECT_TRUE(state != 0 && state != 'Z') << "another program's tool was ended";
    kill(otherPid, SIGKILL);
    waitpid(otherPid, nullptr, 0);
}

} // namespace
} // namespace upgrade_test
