// The configuration manager's root node and its re-enumeration, which delivers a device arrival the
// hotplug stream missed.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <umockdev.h>
#include <vector>

#include <cfgmgr32.h>

#include "HidTestBed.h"

namespace {

using namespace std::chrono_literals;
using platform::win32::WideToUtf8;

TEST(LocateDevNode, RootNodeForNoIdAndRefusalsOtherwise) {
    DEVINST root = 0;
    ASSERT_EQ(CM_Locate_DevNodeW(&root, nullptr, CM_LOCATE_DEVNODE_NORMAL), DWORD(CR_SUCCESS));
    EXPECT_NE(root, 0u);

    struct Case {
        const char* name;
        const wchar_t* id;
        ULONG flags;
        CONFIGRET result;
    };
    wchar_t rootId[] = L"HTREE\\ROOT\\0", empty[] = L"";
    const Case cases[] = {
        {"the root's own id", rootId, CM_LOCATE_DEVNODE_NORMAL, CR_SUCCESS},
        {"an empty id", empty, CM_LOCATE_DEVNODE_NORMAL, CR_SUCCESS},
        {"a device id", L"USB\\VID_413D&PID_2104\\1&2", CM_LOCATE_DEVNODE_NORMAL, CR_NO_SUCH_DEVNODE},
        {"an unknown flag", nullptr, 0x100, CR_INVALID_FLAG},
    };
    for (const auto& c : cases) {
        DEVINST node = 77;
        std::wstring id = c.id ? c.id : L"";
        EXPECT_EQ(CM_Locate_DevNodeW(&node, c.id ? id.data() : nullptr, c.flags), c.result) << c.name;
        EXPECT_EQ(node, c.result == CR_SUCCESS ? root : 0u) << c.name;
    }
    EXPECT_EQ(CM_Locate_DevNodeW(nullptr, nullptr, CM_LOCATE_DEVNODE_NORMAL), DWORD(CR_INVALID_POINTER));
}

TEST(ReenumerateDevNode, OnlyTheRootWithKnownFlags) {
    DEVINST root = 0;
    ASSERT_EQ(CM_Locate_DevNodeW(&root, nullptr, CM_LOCATE_DEVNODE_NORMAL), DWORD(CR_SUCCESS));
    EXPECT_EQ(CM_Reenumerate_DevNode(root + 1, CM_REENUMERATE_SYNCHRONOUS), DWORD(CR_INVALID_DEVNODE));
    EXPECT_EQ(CM_Reenumerate_DevNode(0, CM_REENUMERATE_NORMAL), DWORD(CR_INVALID_DEVNODE));
    EXPECT_EQ(CM_Reenumerate_DevNode(root, 0x80), DWORD(CR_INVALID_FLAG));
    EXPECT_EQ(CM_Reenumerate_DevNode(root, CM_REENUMERATE_SYNCHRONOUS | CM_REENUMERATE_RETRY_INSTALLATION),
              DWORD(CR_SUCCESS));
}

class ReenumerationTest : public testing::Test {
protected:
    void SetUp() override {
        bed = umockdev_testbed_new();
        GError* error = nullptr;
        ASSERT_TRUE(umockdev_testbed_add_from_string(
            bed,
            "P: /devices/usb1\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: busnum=1\\n\nA: devnum=1\\n\n",
            &error))
            << (error ? error->message : "");
        announcer = std::make_unique<setupapi_test::ArrivalAnnouncer>(
            [this](HWND, WPARAM event, const DEV_BROADCAST_DEVICEINTERFACE_W* r) {
                std::lock_guard g(lock);
                notices.emplace_back(event, WideToUtf8(r->dbcc_name));
                changed.notify_all();
                return LRESULT{0};
            });
        ASSERT_TRUE(announcer->Registered()) << GetLastError();
    }

    void TearDown() override {
        announcer.reset();
        g_object_unref(bed);
    }

    // A device that appears in sysfs without any uevent, as when the hotplug stream missed it.
    void AddSilently(const std::string& name, int devnum, uint16_t vid, uint16_t pid) {
        gchar* sysDir = umockdev_testbed_get_sys_dir(bed);
        const std::filesystem::path sys = sysDir;
        g_free(sysDir);
        const auto folder = sys / "devices/usb1" / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "devnum") << devnum << "\n";
        std::ofstream(folder / "busnum") << "1\n";
        const uint8_t descriptor[18] = {0x12,         0x01,
                                        0x00,         0x02,
                                        0x00,         0x00,
                                        0x00,         0x40,
                                        uint8_t(vid), uint8_t(vid >> 8),
                                        uint8_t(pid), uint8_t(pid >> 8),
                                        0x00,         0x01,
                                        0x01,         0x02,
                                        0x03,         0x01};
        std::ofstream(folder / "descriptors", std::ios::binary)
            .write(reinterpret_cast<const char*>(descriptor), 18);
        std::filesystem::create_directory_symlink("../../../devices/usb1/" + name,
                                                  sys / "bus/usb/devices" / name);
    }

    std::vector<std::pair<WPARAM, std::string>> WaitFor(size_t count) {
        std::unique_lock l(lock);
        changed.wait_for(l, 20s, [&] { return notices.size() >= count; });
        return notices;
    }

    UMockdevTestbed* bed = nullptr;
    std::unique_ptr<setupapi_test::ArrivalAnnouncer> announcer;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<WPARAM, std::string>> notices;
};

TEST_F(ReenumerationTest, RootReenumerationDeliversAMissedArrival) {
    AddSilently("1-7", 12, 0x413D, 0x2104);
    DEVINST root = 0;
    ASSERT_EQ(CM_Locate_DevNodeW(&root, nullptr, CM_LOCATE_DEVNODE_NORMAL), DWORD(CR_SUCCESS));
    ASSERT_EQ(CM_Reenumerate_DevNode(root, CM_REENUMERATE_SYNCHRONOUS | CM_REENUMERATE_RETRY_INSTALLATION),
              DWORD(CR_SUCCESS));
    auto got = WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, WPARAM(DBT_DEVICEARRIVAL));
    EXPECT_EQ(got[0].second, "\\\\?\\USB#VID_413D&PID_2104#1&7#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
}

} // namespace
