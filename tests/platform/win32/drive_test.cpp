// The drive table over a umockdev sysfs: letters, types and device nodes as disks come and go.
#include <gtest/gtest.h>
#include <string>
#include <umockdev.h>
#include <vector>

#include <windows.h>

namespace {

using platform::win32::DriveLetterToDeviceNode;

class DriveTableTest : public testing::Test {
protected:
    void SetUp() override {
        bed = umockdev_testbed_new();
        g_free(umockdev_testbed_add_device(bed, "usb", "usb1", nullptr, nullptr, "DEVTYPE", "usb_hub", nullptr));
        GetLogicalDrives(); // the table forgets the disks of earlier tests
    }
    void TearDown() override { g_object_unref(bed); }

    // A disk of a USB stick on root port `port`: its own removable flag says 0, the USB ancestor decides.
    std::string AddUsbDisk(const std::string& disk, int port) {
        std::string dev = "1-" + std::to_string(port);
        char* usb = umockdev_testbed_add_device(bed, "usb", dev.c_str(), "/sys/devices/usb1", "busnum", "1", nullptr,
                                                "DEVTYPE", "usb_device", nullptr);
        std::string itf = dev + ":1.0";
        char* intf = umockdev_testbed_add_device(bed, "usb", itf.c_str(), usb, "bInterfaceClass", "08", nullptr,
                                                 "DEVTYPE", "usb_interface", nullptr);
        char* host = umockdev_testbed_add_device(bed, "scsi", ("host" + std::to_string(port)).c_str(), intf, nullptr,
                                                 nullptr);
        std::string usbPath = usb;
        AddDisk(disk, host, "0");
        g_free(usb);
        g_free(intf);
        g_free(host);
        return usbPath;
    }

    std::string AddDisk(const std::string& name, const char* parent, const char* removable) {
        char* path = umockdev_testbed_add_device(bed, "block", name.c_str(), parent, "removable", removable, "size",
                                                 "2048", nullptr, "DEVTYPE", "disk", nullptr);
        std::string out = path;
        g_free(path);
        return out;
    }

    void Remove(const std::string& syspath) { umockdev_testbed_remove_device(bed, syspath.c_str()); }

    static std::vector<std::wstring> Roots() {
        DWORD needed = GetLogicalDriveStringsW(0, nullptr);
        std::vector<wchar_t> buffer(needed);
        DWORD length = GetLogicalDriveStringsW(needed, buffer.data());
        EXPECT_EQ(length + 1, needed);
        std::vector<std::wstring> roots;
        for (const wchar_t* p = buffer.data(); *p; p += wcslen(p) + 1) roots.emplace_back(p);
        return roots;
    }

    UMockdevTestbed* bed = nullptr;
};

TEST_F(DriveTableTest, LettersStayWithTheirDisksAndFreedOnesAreReused) {
    using List = std::vector<std::wstring>;
    EXPECT_EQ(Roots(), (List{L"C:\\"}));
    EXPECT_EQ(GetLogicalDrives(), 1u << 2);

    std::string first = AddUsbDisk("sdb", 2);
    EXPECT_EQ(Roots(), (List{L"C:\\", L"D:\\"}));
    std::string second = AddUsbDisk("sdc", 3);
    EXPECT_EQ(Roots(), (List{L"C:\\", L"D:\\", L"E:\\"}));
    EXPECT_EQ(DriveLetterToDeviceNode(L'D'), "/dev/sdb");
    EXPECT_EQ(DriveLetterToDeviceNode(L'E'), "/dev/sdc");

    Remove(first); // the stick with its interface, host and disk
    EXPECT_EQ(Roots(), (List{L"C:\\", L"E:\\"}));
    EXPECT_EQ(DriveLetterToDeviceNode(L'E'), "/dev/sdc");
    EXPECT_EQ(DriveLetterToDeviceNode(L'D'), "");
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 4));

    AddUsbDisk("sdd", 4);
    EXPECT_EQ(Roots(), (List{L"C:\\", L"D:\\", L"E:\\"}));
    EXPECT_EQ(DriveLetterToDeviceNode(L'd'), "/dev/sdd");
    EXPECT_EQ(DriveLetterToDeviceNode(L'E'), "/dev/sdc");

    Remove(second);
    EXPECT_EQ(Roots(), (List{L"C:\\", L"D:\\"}));
}

TEST_F(DriveTableTest, TypesFollowTheKindOfDisk) {
    // Each disk is seen once before the next comes, so letters follow the order of arrival.
    AddUsbDisk("sdb", 2);             // D: on USB
    GetLogicalDrives();
    AddDisk("mmcblk0", nullptr, "1"); // E: a card reader that says removable
    GetLogicalDrives();
    AddDisk("sr0", nullptr, "1");     // F: optical
    GetLogicalDrives();
    AddDisk("sda", nullptr, "0");     // fixed and not on USB: no letter
    struct Case {
        const wchar_t* root;
        UINT type;
    };
    const Case cases[] = {
        {L"C:\\", DRIVE_FIXED},       {nullptr, DRIVE_FIXED},      {L"D:\\", DRIVE_REMOVABLE},
        {L"d:", DRIVE_REMOVABLE},     {L"E:/", DRIVE_REMOVABLE},   {L"F:\\", DRIVE_CDROM},
        {L"G:\\", DRIVE_NO_ROOT_DIR}, {L"D:\\x", DRIVE_NO_ROOT_DIR}, {L"/media", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDriveTypeW(c.root), c.type) << (c.root ? platform::win32::WideToUtf8(c.root) : "NULL");
    EXPECT_EQ(DriveLetterToDeviceNode(L'E'), "/dev/mmcblk0");
    EXPECT_EQ(DriveLetterToDeviceNode(L'F'), "/dev/sr0");
    EXPECT_EQ(DriveLetterToDeviceNode(L'C'), "");
}

TEST_F(DriveTableTest, DriveStringsAskForTheSizeTheyNeed) {
    AddUsbDisk("sdb", 2);
    const std::wstring list(L"C:\\\0D:\\\0", 8);
    EXPECT_EQ(GetLogicalDriveStringsW(0, nullptr), 9u);
    wchar_t small[8];
    EXPECT_EQ(GetLogicalDriveStringsW(8, small), 9u);
    wchar_t exact[9];
    std::fill(std::begin(exact), std::end(exact), L'#');
    EXPECT_EQ(GetLogicalDriveStringsW(9, exact), 8u);
    EXPECT_EQ(std::wstring(exact, 9), list + L'\0');
}

} // namespace
