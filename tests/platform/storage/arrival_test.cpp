// The simulated upgrade disk as the device notifications see it: one USB arrival once its disk exists,
// with the upgrade disk's ids, and one removal of the same name when it leaves.
#include "DiskFixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

namespace storage_test {
namespace {

using namespace std::chrono_literals;

struct Notice {
    WPARAM event;
    std::wstring name;
    bool diskPresent; // the disk's block entry existed while the notification was delivered
};

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class Arrival : public DiskFixture {
protected:
    void SetUp() override {
        DiskFixture::SetUp();
        platform::test::SetDeviceChangeSink(
            [this](HWND, WPARAM event, const DEV_BROADCAST_DEVICEINTERFACE_W* r) {
                std::lock_guard guard(m_lock);
                m_notices.push_back({event, r->dbcc_name, access(m_blockEntry.c_str(), F_OK) == 0});
                m_changed.notify_all();
                return LRESULT{0};
            });
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = L"STORAGE_ARRIVAL_TEST";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, L"STORAGE_ARRIVAL_TEST", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = sizeof filter;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
        m_registration = RegisterDeviceNotificationW(m_window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        ASSERT_NE(m_registration, nullptr);
    }
    void TearDown() override {
        UnregisterDeviceNotification(m_registration);
        platform::test::SetDeviceChangeSink(nullptr);
        DestroyWindow(m_window);
        DiskFixture::TearDown();
    }
    std::vector<Notice> WaitFor(size_t count) {
        std::unique_lock guard(m_lock);
        m_changed.wait_for(guard, 20s, [&] { return m_notices.size() >= count; });
        return m_notices;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Notice> m_notices;
    std::string m_blockEntry = "/sys/block/sdb"; // the first disk of a test bed
    HWND m_window = nullptr;
    HDEVNOTIFY m_registration = nullptr;
};

TEST_F(Arrival, TheDiskArrivesAsAnUpgradeDiskAndLeavesUnderTheSameName) {
    SimUpgradeDisk& disk = Add();
    ASSERT_EQ(disk.DiskNode(), "/dev/sdb");
    std::vector<Notice> got = WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, WPARAM(DBT_DEVICEARRIVAL));
    EXPECT_NE(got[0].name.find(L"#VID_4C4A&PID_2342#"), std::wstring::npos)
        << platform::win32::WideToUtf8(got[0].name);
    EXPECT_TRUE(got[0].diskPresent);
    disk.Unplug();
    got = WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].event, WPARAM(DBT_DEVICEREMOVECOMPLETE));
    EXPECT_EQ(got[1].name, got[0].name);
}

} // namespace
} // namespace storage_test
