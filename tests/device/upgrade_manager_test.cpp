// The device manager runs an upgrade's steps in order across the controller's changes of USB identity,
// as the user interface sees it through libTarnox: the messages it gets, and what each simulated device
// received, compared by CRC with the files.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "TarnoxLibrary.h"
#include "simcontroller/ModeSwitch.h"
#include "simcontroller/SimController.h"
#include "upgrade_fixture.h"
#include "vendorupgrade/UfwImage.h"

namespace upgrade_test {
namespace {

using simcontroller::ModeSwitch;
using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

UpgradeFileInfo Entry(int32_t type, const std::filesystem::path& path, int32_t ufwType = 0) {
    UpgradeFileInfo entry{};
    entry.file_type = type;
    entry.ufw_type = ufwType;
    const std::wstring text = path.wstring();
    std::copy_n(text.begin(), std::min(text.size(), size_t(MAX_PATH - 1)), entry.strFilePath);
    return entry;
}

// Whether a log file of the program folder holds the text.
bool LogHolds(const std::string& text) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(common_test::ProgramFolder() / "Log", ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) return true;
    }
    return false;
}

// The upgrade messages but the posted step notices, whose place among sent messages is not fixed.
std::vector<UpgradeMessage> Sent(const std::vector<UpgradeMessage>& all) {
    std::vector<UpgradeMessage> sent;
    for (const UpgradeMessage& m : all)
        if (m.message != WM_NOTIFY_FIRMWARE_UPGRADE_CURRENT_STEP) sent.push_back(m);
    return sent;
}

std::vector<std::pair<WPARAM, LPARAM>> StepNotices(const std::vector<UpgradeMessage>& all) {
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    for (const UpgradeMessage& m : all)
        if (m.message == WM_NOTIFY_FIRMWARE_UPGRADE_CURRENT_STEP) notices.emplace_back(m.wParam, m.lParam);
    return notices;
}

class ManagerUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound()) << GetLastError();
        LinkIntoProgramFolder(FENDURO_LIBRARY, "libFenduro.so");
        LinkIntoProgramFolder(BTUPGRADE_HX_LIBRARY, "libBTUpgrade_HX.so");
        LinkIntoProgramFolder(BTUPGRADE_LIBRARY, "libBTUpgrade.so");
        GetLogicalDrives();
    }
    void TearDown() override { Detach(); }

    void Detach() {
        if (m_manager) m_library.Destroy(m_manager);
        m_manager = nullptr;
        m_switch.reset();
        m_sim.reset();
        testwin::Drain();
        m_window.Clear();
    }

    // A controller of the model on the bus, found by the manager's start-up search.
    void Attach(uint16_t vendorId, uint16_t productId, ModeSwitch::Options options) {
        m_sim = std::make_unique<SimController>(m_testbed, ModelByUsbId(vendorId, productId).value());
        m_switch = std::make_unique<ModeSwitch>(m_testbed, *m_sim, std::move(options));
        m_manager = m_library.Create(m_window.hwnd());
        ASSERT_NE(m_manager, nullptr);
        ASSERT_TRUE(testwin::PumpUntil([&] { return m_manager->GetDevType() == 0; }, kPatienceMs))
            << "the controller was not found";
    }
    size_t CommandsOf(uint8_t command) const {
        size_t n = 0;
        for (const simcontroller::Bytes& c : m_sim->ReceivedCommands())
            n += c.size() > 2 && c[2] == command;
        return n;
    }

    Testbed m_testbed;
    device_test::TarnoxLibrary m_library;
    MessageWindow m_window;
    std::unique_ptr<SimController> m_sim;
    std::unique_ptr<ModeSwitch> m_switch;
    IDevice* m_manager = nullptr;
};

ModeSwitch::Options VandrelDisk() {
    ModeSwitch::Options options;
    options.disk.productCode = "WQZ8";  // the controller's upgrade disk
    return options;
}

TEST_F(ManagerUpgrade, ABinUpgradeSendsTheStepMessagesAndTheControllerGetsTheFile) {
    struct Case {
        const char* what;
        size_t size;
        std::vector<int> progress;
    };
    const Case cases[] = {
        {"an empty file", 0, {}},
        {"five whole chunks", 5 * 60, {0, 16, 33, 50, 66}},
    };
    Attach(0x413D, 0x2114, VandrelDisk());
    for (const Case& c : cases) {
        m_window.Clear();
        m_sim->ClearRecords();
        const Bytes data = Pattern(c.size, 21);
        UpgradeFileInfo files[] = {Entry(UPGRADE_FILE_BIN, WriteFile("mcu.bin", data))};
        ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 1)) << c.what;
        ASSERT_TRUE(m_window.PumpUntilEnd()) << c.what;
        testwin::Drain();
        std::vector<UpgradeMessage> expected = {{WM_NOTIFY_UPGRADE_STEPS, 1, 0, {}}, {WM_UPGRADE_START, 0, 0, {}}};
        for (int p : c.progress) expected.push_back({WM_UPGRADE_PROGRESS, WPARAM(p), 0x10001, {}});
        expected.push_back({WM_UPGRADE_SUCCESS, 0, 0, {}});
        EXPECT_EQ(Sent(m_window.Messages()), expected) << c.what;
        EXPECT_EQ(StepNotices(m_window.Messages()), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 1}})) << c.what;
        EXPECT_EQ(Crc32(m_sim->UpgradeData()), Crc32(data)) << c.what;
        EXPECT_EQ(CommandsOf(0x86), c.size ? 1u : 0u) << c.what;
    }
}

TEST_F(ManagerUpgrade, AnUpgradeWithoutUsableFilesSendsTheStepCountThenFails) {
    Attach(0x413D, 0x2114, VandrelDisk());
    UpgradeFileInfo files[] = {Entry(7, common_test::TempFolder() / "other.bin")};
    EXPECT_FALSE(m_manager->FirmwareUpgrade(files, 1));
    testwin::Drain();
    EXPECT_EQ(m_window.Messages(), (std::vector<UpgradeMessage>{{WM_NOTIFY_UPGRADE_STEPS, 0, 0, {}},
                                                                {WM_UPGRADE_FAIL, 0, 0, L"(none)"}}));
    EXPECT_EQ(CommandsOf(0x86), 0u);
}

TEST_F(ManagerUpgrade, AnUpgradeDiskThatNeverArrivesFailsTheUpgradeAfterTheWait) {
    ModeSwitch::Options options = VandrelDisk();
    options.diskAppears = false;
    Attach(0x413D, 0x2114, options);
    UpgradeFileInfo files[] = {Entry(UPGRADE_FILE_FOT, WriteFile("pad.fot", Pattern(1000, 22)))};
    ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 1));
    ASSERT_TRUE(m_window.PumpUntilEnd(40000));
    testwin::Drain();
    EXPECT_EQ(Sent(m_window.Messages()),
              (std::vector<UpgradeMessage>{{WM_NOTIFY_UPGRADE_STEPS, 1, 0, {}},
                                           {WM_UPGRADE_START, 0, 0, {}},
                                           {WM_UPGRADE_FAIL, 0, 0, L"(none)"}}));
    EXPECT_EQ(m_switch->Switches(), 1);
    EXPECT_EQ(m_switch->LastMode(), std::optional<uint8_t>(0x83));
    EXPECT_TRUE(LogHolds("切换U盘模式失败")) << "the failure is not the one of the wait";
    EXPECT_EQ(m_window.Pulls(), 0u) << "the controller's leaving is not announced while a step waits for its disk";
}

TEST_F(ManagerUpgrade, AfterASwitchTheControllerRefusesALaterRemovalIsStillAnnounced) {
    Attach(0x413D, 0x2114, VandrelDisk());
    // The switch command is refused on the wire, so the controller never leaves.
    m_sim->ClearScripts();
    m_sim->Script(0x05, simcontroller::Reaction::Stall());
    UpgradeFileInfo files[] = {Entry(UPGRADE_FILE_FOT, WriteFile("pad.fot", Pattern(1000, 23)))};
    ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 1));
    ASSERT_TRUE(m_window.PumpUntilEnd());
    EXPECT_EQ(MessageWindow::Count(m_window.Messages(), WM_UPGRADE_FAIL), 1u);
    EXPECT_EQ(m_switch->Switches(), 0);
    m_sim->Unplug();
    EXPECT_TRUE(testwin::PumpUntil([&] { return m_window.Pulls() == 1; }, kPatienceMs))
        << "the removal after the failed switch was not announced";
}

TEST_F(ManagerUpgrade, BinFotAndUfwRunInOrderAcrossTheControllersChangesOfIdentity) {
    const Bytes bin = Pattern(3 * 60 + 11, 31);
    const Bytes fot = Pattern(1000, 32);
    const Bytes payload = Pattern(12000, 33);
    const Bytes ufw = VandrelUfwImage(payload);

    ModeSwitch::Options options = VandrelDisk();
    options.returnAfterFotBytes = fot.size();
    options.returnAfterUfwImages = 1;
    Attach(0x413D, 0x2114, options);
    // The controller forgets the BIN transfer when it restarts: what it took is read at its first switch.
    std::mutex lock;
    std::optional<Bytes> binAtSwitch;
    m_sim->OnCommand(0x05, [&](const Bytes&) {
        std::lock_guard<std::mutex> guard(lock);
        if (!binAtSwitch) binAtSwitch = m_sim->UpgradeData();
    });
    UpgradeFileInfo files[] = {Entry(UPGRADE_FILE_UFW, WriteFile("pad.ufw", ufw), 1),
                               Entry(UPGRADE_FILE_FOT, WriteFile("pad.fot", fot)),
                               Entry(UPGRADE_FILE_BIN, WriteFile("pad.bin", bin))};
    ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 3));
    ASSERT_TRUE(m_window.PumpUntilEnd(60000));
    testwin::Drain();

    const std::vector<UpgradeMessage> sent = Sent(m_window.Messages());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (UpgradeMessage{WM_UPGRADE_SUCCESS, 0, 0, {}}));
    EXPECT_EQ(StepNotices(m_window.Messages()), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 3}, {2, 3}, {3, 3}}));
    // Progress of each step under its own number, the steps in order.
    std::vector<LPARAM> steps;
    for (const UpgradeMessage& m : sent)
        if (m.message == WM_UPGRADE_PROGRESS && (steps.empty() || steps.back() != m.lParam)) steps.push_back(m.lParam);
    EXPECT_EQ(steps, (std::vector<LPARAM>{0x10001, 0x10002, 0x10003}));

    {
        std::lock_guard<std::mutex> guard(lock);
        ASSERT_TRUE(binAtSwitch);
        EXPECT_EQ(Crc32(*binAtSwitch), Crc32(bin));
    }
    EXPECT_EQ(Crc32(m_switch->FotWritten()), Crc32(fot));
    EXPECT_EQ(Crc32(m_switch->UfwWritten()), Crc32(payload));
    EXPECT_EQ(m_switch->Switches(), 2);
}

// The disk takes the FOT file but the controller never comes back: after the return wait the upgrade
// fails instead of waiting for good.
TEST_F(ManagerUpgrade, AControllerThatDoesNotComeBackAfterTheFotWriteFailsTheUpgradeAfterTheWait) {
    const Bytes fot = Pattern(1000, 37);
    Attach(0x413D, 0x2114, VandrelDisk());
    setenv("TARNOX_UPGRADE_RETURN_WAIT_MS", "1500", 1);
    UpgradeFileInfo files[] = {Entry(UPGRADE_FILE_FOT, WriteFile("pad.fot", fot)),
                               Entry(UPGRADE_FILE_UFW, WriteFile("pad.ufw", VandrelUfwImage(Pattern(500, 38))), 1)};
    ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 2));
    const bool ended = m_window.PumpUntilEnd(60000);
    unsetenv("TARNOX_UPGRADE_RETURN_WAIT_MS");
    ASSERT_TRUE(ended);
    testwin::Drain();
    const std::vector<UpgradeMessage> sent = Sent(m_window.Messages());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (UpgradeMessage{WM_UPGRADE_FAIL, 0, 0, L"(none)"}));
    EXPECT_EQ(StepNotices(m_window.Messages()), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(Crc32(m_switch->FotWritten()), Crc32(fot)) << "the FOT step ran to its end";
    EXPECT_TRUE(LogHolds("did not come back")) << "the failure is not the one of the return wait";
    EXPECT_EQ(m_switch->Switches(), 1);
}

TEST_F(ManagerUpgrade, AFotFileOfTheControllersVersionIsSkippedAndTheUfwStepFollowsAtOnce) {
    const Bytes payload = Pattern(6000, 41);
    const Bytes ufw = VandrelUfwImage(payload);
    ModeSwitch::Options options = VandrelDisk();
    options.returnAfterUfwImages = 1;
    Attach(0x413D, 0x2114, options);
    // The controller reports version 21: the file's name gives the same version byte, 0x21.
    ASSERT_EQ(std::wstring(m_manager->GetDeviceVersion()), L"21");
    UpgradeFileInfo files[] = {Entry(UPGRADE_FILE_FOT, WriteFile("pad_v1.21.fot", Pattern(1000, 42))),
                               Entry(UPGRADE_FILE_UFW, WriteFile("pad.ufw", ufw), 1)};
    ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 2));
    ASSERT_TRUE(m_window.PumpUntilEnd(60000));
    testwin::Drain();
    const std::vector<UpgradeMessage> sent = Sent(m_window.Messages());
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[2], (UpgradeMessage{WM_UPGRADE_PROGRESS, 100, 0x10001, {}})) << "the skipped step";
    EXPECT_EQ(sent.back(), (UpgradeMessage{WM_UPGRADE_SUCCESS, 0, 0, {}}));
    EXPECT_EQ(StepNotices(m_window.Messages()), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}, {2, 2}}));
    EXPECT_TRUE(m_switch->FotWritten().empty());
    EXPECT_EQ(m_switch->Switches(), 1) << "only the UFW step switched";
    EXPECT_EQ(m_switch->LastMode(), std::optional<uint8_t>(0x03));
    EXPECT_EQ(Crc32(m_switch->UfwWritten()), Crc32(payload));
}

TEST_F(ManagerUpgrade, TheUfwImageIsTheOneOfTheLibraryTheArrivedDiskNeeds) {
    struct Case {
        const char* what;
        int32_t ufwType;  // of the upgrade's only UFW entry
        bool succeeds;
    };
    // The controller's disk is of the second chip family (type 8): its library takes sub-type 2 only.
    const Case cases[] = {{"the second library's image", 2, true}, {"an image of the other sub-type", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Detach();
        const Bytes payload = Pattern(5000, 51);
        vendorupgrade::UfwImage image;
        image.family = vendorupgrade::kFamilySecond;
        image.productCode = "KQ7R";
        image.pid = "4C4A3442";
        image.accepted = {"KQ7R"};
        image.payload = payload;
        Bytes ufw;
        ASSERT_TRUE(vendorupgrade::BuildUfwImage(image, ufw));
        ModeSwitch::Options options;
        options.disk.productId = 0x3442;
        options.disk.chipFamily = 2;
        options.disk.productCode = "KQ7R";
        options.disk.pidText = "4C4A3442";
        options.returnAfterUfwImages = 1;
        Attach(0x413D, 0x2114, options);
        UpgradeFileInfo files[] = {Entry(UPGRADE_FILE_UFW, WriteFile("pad.ufw", ufw), c.ufwType)};
        ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 1));
        ASSERT_TRUE(m_window.PumpUntilEnd(60000));
        testwin::Drain();
        const std::vector<UpgradeMessage> sent = Sent(m_window.Messages());
        EXPECT_EQ(sent.back(), c.succeeds ? (UpgradeMessage{WM_UPGRADE_SUCCESS, 0, 0, {}})
                                          : (UpgradeMessage{WM_UPGRADE_FAIL, 0, 0, L"(none)"}));
        EXPECT_EQ(Crc32(m_switch->UfwWritten()), Crc32(c.succeeds ? payload : Bytes{}));
        EXPECT_TRUE(LogHolds("Select the interface: [libBTUpgrade.so]"));
        EXPECT_EQ(LogHolds("no UFW file of sub-type 2"), !c.succeeds);
    }
}

// The caller's array of entries may go as soon as the upgrade started: the later steps still find
// their files.
TEST_F(ManagerUpgrade, TheCallersEntriesMayGoOnceTheUpgradeStarted) {
    const Bytes fot = Pattern(1000, 81);
    ModeSwitch::Options options = VandrelDisk();
    options.returnAfterFotBytes = fot.size();
    Attach(0x413D, 0x2114, options);
    auto files = std::make_unique<UpgradeFileInfo[]>(2);
    files[0] = Entry(UPGRADE_FILE_FOT, WriteFile("later.fot", fot));
    files[1] = Entry(UPGRADE_FILE_BIN, WriteFile("first.bin", Pattern(3 * 60, 82)));
    ASSERT_TRUE(m_manager->FirmwareUpgrade(files.get(), 2));
    std::fill_n(reinterpret_cast<char*>(files.get()), 2 * sizeof(UpgradeFileInfo), char(0x5A));
    files.reset();
    ASSERT_TRUE(m_window.PumpUntilEnd(60000));
    testwin::Drain();
    EXPECT_EQ(Sent(m_window.Messages()).back(), (UpgradeMessage{WM_UPGRADE_SUCCESS, 0, 0, {}}));
    EXPECT_EQ(StepNotices(m_window.Messages()), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(Crc32(m_switch->FotWritten()), Crc32(fot));
}

// Closing the program while a step reports its progress: the window's thread destroys the manager while
// the step waits in a send to that window. The destruction must return, and nothing reaches the window
// after it.
TEST_F(ManagerUpgrade, DestroyingTheManagerWhileAStepReportsProgressReturns) {
    struct Case {
        const char* what;
        int32_t type;
        std::function<Bytes()> file;
        ModeSwitch::Options options;
    };
    const Bytes fot = Pattern(256 * 1024, 71);
    ModeSwitch::Options fotOptions = VandrelDisk();
    fotOptions.returnAfterFotBytes = fot.size();
    ModeSwitch::Options ufwOptions = VandrelDisk();
    ufwOptions.returnAfterUfwImages = 1;
    const Case cases[] = {
        {"BIN", UPGRADE_FILE_BIN, [] { return Pattern(400 * 60, 72); }, VandrelDisk()},
        {"FOT", UPGRADE_FILE_FOT, [&] { return fot; }, fotOptions},
        {"UFW", UPGRADE_FILE_UFW,
         [] {
             vendorupgrade::UfwImage image;
             image.productCode = "WQZ8";
             image.pid = "4C4A2342";
             image.accepted = {"WQZ8"};
             image.payload = Pattern(256 * 1024, 73);
             Bytes ufw;
             EXPECT_TRUE(vendorupgrade::BuildUfwImage(image, ufw));
             return ufw;
         },
         ufwOptions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Detach();
        Attach(0x413D, 0x2114, c.options);
        UpgradeFileInfo files[] = {Entry(c.type, WriteFile("step.bin", c.file()), 1)};
        ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 1));
        ASSERT_TRUE(m_window.PumpUntil(
            [](const auto& all) { return MessageWindow::Count(all, WM_UPGRADE_PROGRESS) > 0; }, 60000));
        m_library.Destroy(m_manager);
        m_manager = nullptr;
        const size_t atDestruction = m_window.Messages().size();
        testwin::Drain();
        EXPECT_EQ(m_window.Messages().size(), atDestruction)
            << "a message reached the window after the manager went";
        EXPECT_EQ(MessageWindow::Count(m_window.Messages(), WM_UPGRADE_SUCCESS), 0u)
            << "the step was not under way";
        if (c.type == UPGRADE_FILE_FOT) {
            EXPECT_LT(m_switch->FotWritten().size(), fot.size()) << "the write went on";
        }
    }
}

TEST_F(ManagerUpgrade, AWirelessModelNotBackWithAShortVersionAfterItsSwitchDoesNotStart) {
    // The model first changes its connection and must come back reporting a four-character version;
    // this one stays and keeps its six-character version.
    Attach(0x413D, 0x2104, VandrelDisk());
    ASSERT_EQ(std::wstring(m_manager->GetDeviceVersion()).size(), 6u);
    UpgradeFileInfo files[] = {Entry(UPGRADE_FILE_BIN, WriteFile("mcu.bin", Pattern(120, 61)))};
    // The wait runs beside the caller, which hears the failure as the end of the upgrade.
    ASSERT_TRUE(m_manager->FirmwareUpgrade(files, 1));
    ASSERT_TRUE(m_window.PumpUntilEnd());
    testwin::Drain();
    EXPECT_EQ(m_window.Messages(), (std::vector<UpgradeMessage>{{WM_NOTIFY_UPGRADE_STEPS, 1, 0, {}},
                                                                {WM_UPGRADE_FAIL, 0, 0, L"(none)"}}));
    EXPECT_EQ(CommandsOf(0x86), 0u);
    EXPECT_TRUE(m_sim->UpgradeData().empty());
}

} // namespace
} // namespace upgrade_test
