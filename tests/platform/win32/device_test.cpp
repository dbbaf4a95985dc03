// USB device-change notifications against a umockdev test bed: libusb hotplug sees the test bed's
// uevents and sysfs, so devices are plugged and unplugged by adding and removing them there.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <umockdev.h>
#include <unistd.h>
#include <vector>

#include <windows.h>

namespace {

using namespace std::chrono_literals;
using platform::win32::Utf8ToWide;
using platform::win32::WideToUtf8;

struct Notice {
    HWND window;
    WPARAM event;
    DWORD size;
    DWORD type;
    GUID guid;
    std::wstring name;
    bool diskPresent; // /sys/block/sdb existed while the notification was delivered
};

// A device descriptor and one configuration with one interface of `interfaceClass`.
std::string Descriptors(uint16_t vid, uint16_t pid, uint8_t interfaceClass) {
    const uint8_t bytes[] = {
        0x12, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, static_cast<uint8_t>(vid), static_cast<uint8_t>(vid >> 8),
        static_cast<uint8_t>(pid), static_cast<uint8_t>(pid >> 8), 0x00, 0x01, 0x01, 0x02, 0x03, 0x01,
        0x09, 0x02, 0x19, 0x00, 0x01, 0x01, 0x00, 0x80, 0x32,
        0x09, 0x04, 0x00, 0x00, 0x01, interfaceClass, 0x00, 0x00, 0x00,
        0x07, 0x05, 0x81, 0x03, 0x40, 0x00, 0x0a};
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::wstring Expected(const char* ids, const char* instance) {
    return Utf8ToWide(std::string("\\\\?\\USB#") + ids + "#" + instance + "#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A hidden window of the calling thread, for the registrations that only need a valid recipient.
HWND MakeWindow() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = L"DEVICE_TEST_PLAIN";
        return RegisterClassW(&wc);
    }();
    EXPECT_NE(atom, 0);
    return CreateWindowExW(0, L"DEVICE_TEST_PLAIN", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

class DeviceNotificationTest : public testing::Test {
protected:
    void SetUp() override {
        bed = umockdev_testbed_new();
        AddDevice("/devices/usb1", 1, 1, 0x1d6b, 0x0002, 9);
        platform::test::SetDeviceChangeSink([this](HWND window, WPARAM event, const DEV_BROADCAST_DEVICEINTERFACE_W* r) {
            Notice n{window, event, r->dbcc_size, r->dbcc_devicetype, r->dbcc_classguid, r->dbcc_name,
                     access("/sys/block/sdb", F_OK) == 0};
            std::lock_guard g(lock);
            notices.push_back(std::move(n));
            changed.notify_all();
            return LRESULT{0};
        });
        window = MakeWindow();
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override {
        for (HDEVNOTIFY h : registrations) UnregisterDeviceNotification(h);
        platform::test::SetDeviceChangeSink(nullptr);
        DestroyWindow(window);
        g_object_unref(bed);
    }

    HDEVNOTIFY Register(HWND recipient) {
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = sizeof filter;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
        HDEVNOTIFY h = RegisterDeviceNotificationW(recipient, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        EXPECT_NE(h, nullptr) << GetLastError();
        if (h) registrations.push_back(h);
        return h;
    }

    // `path` as "/devices/usb1/1-2"; bus and address as the kernel numbers them.
    void AddDevice(const std::string& path, int bus, int address, uint16_t vid, uint16_t pid, uint8_t itfClass = 3) {
        char node[32];
        std::snprintf(node, sizeof node, "bus/usb/%03d/%03d", bus, address);
        std::string text = "P: " + path + "\nN: " + node + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n" +
                           "E: BUSNUM=" + std::to_string(bus) + "\nE: DEVNUM=" + std::to_string(address) +
                           "\nE: DEVNAME=/dev/" + node + "\nA: busnum=" + std::to_string(bus) +
                           "\\n\nA: devnum=" + std::to_string(address) +
                           "\\n\nA: bConfigurationValue=1\\n\nA: speed=480\\n\nH: descriptors=" +
                           Descriptors(vid, pid, itfClass) + "\n";
        GError* error = nullptr;
        ASSERT_TRUE(umockdev_testbed_add_from_string(bed, text.c_str(), &error)) << (error ? error->message : "");
    }

    // Unplugging: the kernel's remove uevent, then the device leaves sysfs with everything below it.
    void Unplug(const std::string& path) {
        umockdev_testbed_uevent(bed, ("/sys" + path).c_str(), "remove");
        umockdev_testbed_remove_device(bed, ("/sys" + path).c_str());
    }

    // The disk a mass-storage device's driver creates below its interface.
    void AddDiskBelow(const std::string& path, const std::string& usbName) {
        std::string sys = "/sys" + path;
        char* itf = umockdev_testbed_add_device(bed, "usb", (usbName + ":1.0").c_str(), sys.c_str(), "bInterfaceClass",
                                                "08", nullptr, "DEVTYPE", "usb_interface", nullptr);
        char* host = umockdev_testbed_add_device(bed, "scsi", "host7", itf, nullptr, nullptr);
        char* disk = umockdev_testbed_add_device(bed, "block", "sdb", host, "removable", "1", nullptr, "DEVTYPE",
                                                 "disk", nullptr);
        g_free(itf);
        g_free(host);
        g_free(disk);
    }

    // Waits until `count` notifications have come (or 20 s have passed) and returns them all.
    std::vector<Notice> WaitFor(size_t count) {
        std::unique_lock l(lock);
        changed.wait_for(l, 20s, [&] { return notices.size() >= count; });
        return notices;
    }

    size_t Count() {
        std::lock_guard g(lock);
        return notices.size();
    }

    UMockdevTestbed* bed = nullptr;
    HWND window = nullptr;
    std::vector<HDEVNOTIFY> registrations;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Notice> notices;
};

TEST_F(DeviceNotificationTest, ArrivalAndRemovalCarryTheSameInterfaceName) {
    Register(window);
    AddDevice("/devices/usb2", 2, 1, 0x1d6b, 0x0003, 9);           // a root hub: never announced
    AddDevice("/devices/usb1/1-2", 1, 5, 0x413d, 0x2104);
    AddDevice("/devices/usb1/1-3", 1, 6, 0x05e3, 0x0610, 9);       // a hub on port 3
    AddDevice("/devices/usb1/1-3/1-3.4", 1, 7, 0x4c4a, 0x3442);    // behind it on port 4
    // Unplugged only once announced: a device gone from sysfs before libusb has read it is never seen.
    ASSERT_EQ(WaitFor(3).size(), 3u);
    Unplug("/devices/usb1/1-3/1-3.4");
    Unplug("/devices/usb1/1-2");

    struct Step {
        WPARAM event;
        std::wstring name;
    };
    const Step expected[] = {
        {DBT_DEVICEARRIVAL, Expected("VID_413D&PID_2104", "1&2")},
        {DBT_DEVICEARRIVAL, Expected("VID_05E3&PID_0610", "1&3")},
        {DBT_DEVICEARRIVAL, Expected("VID_4C4A&PID_3442", "1&3.4")},
        {DBT_DEVICEREMOVECOMPLETE, Expected("VID_4C4A&PID_3442", "1&3.4")},
        {DBT_DEVICEREMOVECOMPLETE, Expected("VID_413D&PID_2104", "1&2")},
    };
    auto got = WaitFor(std::size(expected));
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].window, window);
        EXPECT_EQ(got[i].event, expected[i].event) << i;
        EXPECT_EQ(WideToUtf8(got[i].name), WideToUtf8(expected[i].name)) << i;
        EXPECT_EQ(got[i].type, static_cast<DWORD>(DBT_DEVTYP_DEVICEINTERFACE));
        EXPECT_TRUE(got[i].guid == GUID_DEVINTERFACE_USB_DEVICE);
        EXPECT_EQ(got[i].size, offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) +
                                   (got[i].name.size() + 1) * sizeof(wchar_t));
    }
}

TEST_F(DeviceNotificationTest, DevicePresentAtRegistrationIsNotAnnouncedButItsRemovalIs) {
    AddDevice("/devices/usb1/1-2", 1, 5, 0x413d, 0x2114);
    Register(window);
    AddDevice("/devices/usb1/1-5", 1, 8, 0x054c, 0x05c4);
    ASSERT_EQ(WaitFor(1).size(), 1u);
    Unplug("/devices/usb1/1-2");
    auto got = WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].event, static_cast<WPARAM>(DBT_DEVICEARRIVAL));
    EXPECT_EQ(WideToUtf8(got[0].name), WideToUtf8(Expected("VID_054C&PID_05C4", "1&5")));
    EXPECT_EQ(got[1].event, static_cast<WPARAM>(DBT_DEVICEREMOVECOMPLETE));
    EXPECT_EQ(WideToUtf8(got[1].name), WideToUtf8(Expected("VID_413D&PID_2114", "1&2")));
}

TEST_F(DeviceNotificationTest, MassStorageDeviceIsAnnouncedOnceItsDiskExists) {
    Register(window);
    AddDevice("/devices/usb1/1-4", 1, 9, 0x4c4a, 0x2342, 8);
    std::this_thread::sleep_for(500ms); // the driver is slow to make the disk
    EXPECT_EQ(Count(), 0u) << "announced before its disk";
    AddDiskBelow("/devices/usb1/1-4", "1-4");
    auto got = WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, static_cast<WPARAM>(DBT_DEVICEARRIVAL));
    EXPECT_TRUE(got[0].diskPresent);
    EXPECT_EQ(WideToUtf8(got[0].name), WideToUtf8(Expected("VID_4C4A&PID_2342", "1&4")));
    Unplug("/devices/usb1/1-4");
    got = WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].event, static_cast<WPARAM>(DBT_DEVICEREMOVECOMPLETE));
    EXPECT_EQ(got[1].name, got[0].name);
}

TEST_F(DeviceNotificationTest, MassStorageDeviceLeavingBeforeItsDiskIsNeverAnnounced) {
    Register(window);
    AddDevice("/devices/usb1/1-4", 1, 9, 0x4c4a, 0x2342, 8);
    std::this_thread::sleep_for(300ms); // seen, and waiting for a disk that never comes
    Unplug("/devices/usb1/1-4");
    AddDevice("/devices/usb1/1-6", 1, 10, 0x057e, 0x2009);
    auto got = WaitFor(1);
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(WideToUtf8(got[0].name), WideToUtf8(Expected("VID_057E&PID_2009", "1&6")));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(Count(), 1u);
}

// A device that appears in sysfs without a uevent, as when the hotplug stream missed it.
TEST_F(DeviceNotificationTest, RescanDeliversWhatTheHotplugStreamMissed) {
    Register(window);
    gchar* sysDir = umockdev_testbed_get_sys_dir(bed);
    const std::filesystem::path sys = sysDir;
    g_free(sysDir);
    const auto folder = sys / "devices/usb1/1-7";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "devnum") << "12\n";
    std::ofstream(folder / "busnum") << "1\n";
    std::string hex = Descriptors(0x8087, 0x1024, 3), bytes;
    for (size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    std::ofstream(folder / "descriptors", std::ios::binary) << bytes;
    std::filesystem::create_directory_symlink("../../../devices/usb1/1-7", sys / "bus/usb/devices/1-7");

    platform::win32::RescanUsbDevices();
    auto got = WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, static_cast<WPARAM>(DBT_DEVICEARRIVAL));
    EXPECT_EQ(WideToUtf8(got[0].name), WideToUtf8(Expected("VID_8087&PID_1024", "1&7")));

    platform::win32::RescanUsbDevices(); // nothing new: no second arrival
    std::filesystem::remove(sys / "bus/usb/devices/1-7");
    std::filesystem::remove_all(folder);
    platform::win32::RescanUsbDevices();
    got = WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].event, static_cast<WPARAM>(DBT_DEVICEREMOVECOMPLETE));
    EXPECT_EQ(got[1].name, got[0].name);
}

TEST_F(DeviceNotificationTest, UnregisteredWindowGetsNothingMore) {
    HWND other = MakeWindow();
    HDEVNOTIFY first = Register(window);
    Register(other);
    ASSERT_TRUE(UnregisterDeviceNotification(first));
    registrations.erase(registrations.begin());
    SetLastError(0);
    EXPECT_FALSE(UnregisterDeviceNotification(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    AddDevice("/devices/usb1/1-2", 1, 5, 0x413d, 0x2104);
    ASSERT_EQ(WaitFor(1).size(), 1u);
    Unplug("/devices/usb1/1-2");
    auto got = WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    // The first registration's context was gone before the device came, so both went to `other` only.
    EXPECT_EQ(got[0].window, other);
    EXPECT_EQ(got[1].window, other);
    for (HDEVNOTIFY h : registrations) UnregisterDeviceNotification(h);
    registrations.clear();
    DestroyWindow(other);
}

TEST_F(DeviceNotificationTest, RegistrationRefusesWhatItCannotWatch) {
    DEV_BROADCAST_DEVICEINTERFACE_W usb{};
    usb.dbcc_size = sizeof usb;
    usb.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    usb.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
    DEV_BROADCAST_DEVICEINTERFACE_W volume = usb;
    volume.dbcc_devicetype = DBT_DEVTYP_VOLUME;
    DEV_BROADCAST_DEVICEINTERFACE_W hid = usb;
    hid.dbcc_classguid.Data1 = 0x4D1E55B2; // the HID interface class
    HWND destroyed = MakeWindow();
    DestroyWindow(destroyed);
    struct Case {
        HWND recipient;
        void* filter;
        DWORD flags;
        DWORD error;
    };
    const Case cases[] = {
        {window, nullptr, DEVICE_NOTIFY_WINDOW_HANDLE, ERROR_INVALID_PARAMETER},
        {window, &volume, DEVICE_NOTIFY_WINDOW_HANDLE, ERROR_INVALID_PARAMETER},
        {window, &usb, DEVICE_NOTIFY_SERVICE_HANDLE, ERROR_INVALID_PARAMETER},
        {window, &usb, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES, ERROR_INVALID_PARAMETER},
        {window, &hid, DEVICE_NOTIFY_WINDOW_HANDLE, ERROR_NOT_SUPPORTED},
        {destroyed, &usb, DEVICE_NOTIFY_WINDOW_HANDLE, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SetLastError(0);
        EXPECT_EQ(RegisterDeviceNotificationW(cases[i].recipient, cases[i].filter, cases[i].flags), nullptr) << i;
        EXPECT_EQ(GetLastError(), cases[i].error) << i;
    }
}

// ---- the real path: a hidden window on its own thread receives the sent messages

struct DetectorWindow {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<WPARAM, std::wstring>> seen;
    DWORD threadId = 0;
    HWND hwnd = nullptr;
};

DetectorWindow* g_detector = nullptr;

LRESULT CALLBACK DetectorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DEVICECHANGE) {
        // The record is the sender's: valid during this call only.
        auto* record = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
        std::lock_guard g(g_detector->lock);
        g_detector->seen.emplace_back(wParam, record->dbcc_name);
        g_detector->changed.notify_all();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(DeviceNotificationTest, HiddenWindowOnItsOwnThreadReceivesTheSentNotifications) {
    platform::test::SetDeviceChangeSink(nullptr);
    DetectorWindow detector;
    g_detector = &detector;
    std::thread owner([&] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DetectorProc;
        wc.lpszClassName = L"DEVICE_DETECTOR_WND";
        RegisterClassW(&wc);
        HWND hwnd = CreateWindowExW(0, L"DEVICE_DETECTOR_WND", L"DEVICE_CHANGE_DETECTOR_FORM", WS_OVERLAPPED, 10, 10,
                                    10, 10, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(hwnd, SW_HIDE);
        {
            std::lock_guard g(detector.lock);
            detector.hwnd = hwnd;
            detector.threadId = GetCurrentThreadId();
            detector.changed.notify_all();
        }
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        DestroyWindow(hwnd);
    });
    {
        std::unique_lock l(detector.lock);
        detector.changed.wait(l, [&] { return detector.hwnd != nullptr; });
    }
    HDEVNOTIFY h = Register(detector.hwnd);
    AddDevice("/devices/usb1/1-2", 1, 5, 0x413d, 0x2104);
    {
        std::unique_lock l(detector.lock);
        detector.changed.wait_for(l, 20s, [&] { return detector.seen.size() >= 1; });
    }
    Unplug("/devices/usb1/1-2");
    {
        std::unique_lock l(detector.lock);
        detector.changed.wait_for(l, 20s, [&] { return detector.seen.size() >= 2; });
        ASSERT_EQ(detector.seen.size(), 2u);
        EXPECT_EQ(detector.seen[0].first, static_cast<WPARAM>(DBT_DEVICEARRIVAL));
        EXPECT_EQ(detector.seen[1].first, static_cast<WPARAM>(DBT_DEVICEREMOVECOMPLETE));
        EXPECT_EQ(WideToUtf8(detector.seen[0].second), WideToUtf8(Expected("VID_413D&PID_2104", "1&2")));
        EXPECT_EQ(detector.seen[1].second, detector.seen[0].second);
    }
    UnregisterDeviceNotification(h);
    registrations.clear();
    PostThreadMessageW(detector.threadId, WM_QUIT, 0, 0);
    owner.join();
    g_detector = nullptr;
}

} // namespace
