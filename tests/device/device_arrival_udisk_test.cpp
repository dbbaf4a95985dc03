// Devices in upgrade-disk mode identified through the vendor libraries and the check images of
// libTarnox, against simulated upgrade disks of both chip families under umockdev: the pass that finds
// each family, the type it gives, refusals, and arrival and removal through the notifications.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <optional>
#include <string>

#include "Unprivileged.h"
#include "ArrivalFixture.h"
#include "DeviceTypes.h"
#include "simcontroller/UpgradeDisk.h"
#include "transport/UsbMonitor.h"

namespace {

using namespace arrival_test;
using simcontroller::SimUpgradeDisk;
using simcontroller::UpgradeDiskSpec;

UpgradeDiskSpec Disk(uint8_t family, const std::string& code, uint16_t productId = 0x2342) {
    UpgradeDiskSpec spec;
    spec.productId = productId;
    spec.chipFamily = family;
    spec.productCode = code;
    return spec;
}

// The type the manager built its object for, as its log names it ("... of type N"), -2 when absent.
int LoggedType(DWORD tid) {
    const std::string log = common_test::ReadThreadLog(tid);
    const std::string marker = " of type ";
    const size_t at = log.rfind(marker);
    if (at == std::string::npos) return -2;
    return std::stoi(log.substr(at + marker.size()));
}

struct IdentifyCase {
    const char* name;
    std::optional<int> edition;
    uint8_t family;
    const char* code;
    int32_t type;     // the type identified, -1 for none
    bool announced;   // WM_PLUGDEVICE sent
    int32_t devType;  // what the manager answers afterwards
};

using UpgradeDiskArrival = ArrivalFixture;

// Family 1 disks are found by the first library's images 1005, 1004 or 1002, each image refusing the
// codes of the next; family 2 disks are refused by the whole first library and found by image 1003 or
// 1001 of the second. "KQ7R" tells the two families apart.
TEST_F(UpgradeDiskArrival, StartupIdentificationFindsEachFamilyInItsPass) {
    const std::vector<IdentifyCase> cases = {
        {"found in the first pass", std::nullopt, 1, "KQ7L", DT_TORVY2_UDISK, true, DT_TORVY2_UDISK},
        {"second pass after a refusal", 0, 1, "KQ7I", DT_PRILL_UDISK, false, DT_PRILL_UDISK},
        {"third pass", 0, 1, "JPL5", DT_KORBIX_UDISK, false, DT_KORBIX_UDISK},
        {"KQ7R through the first library", 0, 1, "KQ7R", DT_KQ7H_UDISK, false, -1},
        {"fourth pass after the other family", 0, 2, "JP5-", DT_KORBIX_PRO_UDISK_B, false, DT_KORBIX_PRO_UDISK_B},
        {"KQ7R only through the second library", 0, 2, "KQ7R", DT_KQ7R_UDISK, false, -1},
        {"partner code in the partner edition", 1, 1, "KW35", DT_TOLK_DONGLE, true, DT_TOLK_DONGLE},
    };
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetEdition(c.edition);
        SimUpgradeDisk disk(m_testbed, Disk(c.family, c.code));
        CreateManager();
        const DWORD detector = WaitForStartupSearch();
        ASSERT_NE(detector, 0u);
        EXPECT_EQ(CountOf(WM_PLUGDEVICE), c.announced ? 1u : 0u);
        EXPECT_EQ(LoggedType(detector), c.type);
        EXPECT_EQ(m_manager->GetDevType(), c.devType);
        EXPECT_EQ(m_manager->GetVexoDevType(), VEXO_DEVICE_UNK);
        DestroyManager();
        std::lock_guard<std::mutex> guard(m_lock);
        m_announcements.clear();
    }
}

TEST_F(UpgradeDiskArrival, UnidentifiedDisksGiveNoDevice) {
    const std::vector<IdentifyCase> cases = {
        // Accepted by an image, but the code belongs to the other edition.
        {"partner code in the standard edition", 0, 1, "TOLK", -1, false, -1},
        // Refused by every image of its family: the last pass ends on a refusal.
        {"code no image accepts, family 2", 0, 2, "ZZZZ", -1, false, -1},
        {"code no image accepts, family 1", 0, 1, "ZZZZ", -1, false, -1},
        // A disk that answers no vendor command is no upgrade disk.
        {"plain disk", 0, 0, "KQ7L", -1, false, -1},
    };
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetEdition(c.edition);
        SimUpgradeDisk disk(m_testbed, Disk(c.family, c.code));
        const size_t built = CountInLogs(" of type ");
        CreateManager();
        ASSERT_NE(WaitForStartupSearch(), 0u);
        EXPECT_TRUE(Announcements().empty());
        EXPECT_EQ(CountInLogs(" of type "), built); // nothing was built
        EXPECT_EQ(m_manager->GetDevType(), -1);
        DestroyManager();
    }
}

TEST_F(UpgradeDiskArrival, ArrivalAndRemovalAnnounceOnceEach) {
    CreateManager();
    {
        SimUpgradeDisk disk(m_testbed, Disk(1, "WQZ8", 0x3442));
        ASSERT_TRUE(WaitForAnnouncements(1, 30000));
        EXPECT_EQ(Announcements()[0].message, UINT(WM_PLUGDEVICE));
        // No controller was identified in normal mode since the start.
        EXPECT_EQ(Announcements()[0].wParam, 0u);
        EXPECT_EQ(m_manager->GetDevType(), DT_VANDREL_UDISK);
        disk.Unplug();
        ASSERT_TRUE(WaitForAnnouncements(2));
        PumpFor(1500);
    }
    const auto all = Announcements();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].message, UINT(WM_PULLDEVICE));
    EXPECT_EQ(m_manager->GetDevType(), -1);
}

using testing_support::RunUnprivileged;

using RefusalExport = int32_t (*)(IDevice*, uint32_t*);

TEST_F(UpgradeDiskArrival, DiskWithoutAccessIsLoggedWithItsFixAndKept) {
    SimUpgradeDisk disk(m_testbed, Disk(1, "KQ7L"));
    const std::string node = m_testbed.RootDir() + disk.DiskNode();
    ASSERT_EQ(chmod(node.c_str(), 0), 0);
    DWORD detector = 0;
    RunUnprivileged([&] {
        CreateManager();
        detector = WaitForStartupSearch(false);
    });
    ASSERT_EQ(chmod(node.c_str(), 0644), 0);
    ASSERT_NE(detector, 0u);
    EXPECT_TRUE(Announcements().empty());
    EXPECT_EQ(m_manager->GetDevType(), -1);

    std::wstring path;
    for (const char* c = TARNOX_LIBRARY; *c; ++c) path += wchar_t(*c);
    HMODULE tarnox = LoadLibraryW(path.c_str());
    ASSERT_NE(tarnox, nullptr);
    auto refusal = reinterpret_cast<RefusalExport>(
        reinterpret_cast<void (*)()>(GetProcAddress(tarnox, "Tarnox_GetLastOpenRefusal")));
    ASSERT_NE(refusal, nullptr);
    uint32_t vidPid = 0;
    EXPECT_EQ(refusal(m_manager, &vidPid), int32_t(UsbOpenResult::AccessDenied));
    EXPECT_EQ(vidPid, 0x23424C4Au);
    FreeLibrary(tarnox);

    const std::string log = common_test::ReadThreadLog(detector);
    const size_t line = log.find("Device 4C4A:2342 cannot be opened: permission denied");
    ASSERT_NE(line, std::string::npos);
    const std::string text = log.substr(line, log.find("\r\n", line) - line);
    EXPECT_NE(text.find("70-korvane-controllers.rules"), std::string::npos) << text;
    EXPECT_NE(text.find("udevadm trigger"), std::string::npos) << text;
}

TEST_F(UpgradeDiskArrival, MissingVendorLibraryReportsAnUpgradeFailure) {
    const auto link = common_test::ProgramFolder() / "libBTUpgrade_HX.so";
    std::filesystem::remove(link);
    std::vector<std::wstring> failures;
    testwin::Window window([&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_UPGRADE_FAIL) failures.push_back(reinterpret_cast<const wchar_t*>(lParam));
        return std::nullopt;
    });
    SimUpgradeDisk disk(m_testbed, Disk(1, "KQ7L"));
    const size_t searches = CountInLogs(kSearchEnded);
    IDevice* manager = m_library.Create(window);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(testwin::PumpUntil([&] { return CountInLogs(kSearchEnded) > searches; }, 30000));
    EXPECT_EQ(failures, std::vector<std::wstring>{L"80000002"});
    EXPECT_EQ(manager->GetDevType(), -1);
    m_library.Destroy(manager);
    LinkIntoProgramFolder(FIRST_VENDOR_LIBRARY);
}

} // namespace
