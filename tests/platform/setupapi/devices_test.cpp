// The present-device listing against a umockdev test bed: USB devices and the HID collections of their
// interfaces, with the identifiers the setup functions give them.
#include <chrono>
#include <cstring>
#include <cwchar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <setupapi.h>

#include "HidTestBed.h"

namespace {

using namespace std::chrono_literals;
using platform::win32::WideToUtf8;
using setupapi_test::HidTestBed;
using setupapi_test::ReportDescriptor;

struct Listed {
    std::string className;
    std::vector<std::string> ids;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& l) {
    out << l.className << " {";
    for (const auto& id : l.ids)
        out << " " << id;
    return out << " }";
}

std::vector<std::string> SplitMultiSz(const wchar_t* text) {
    std::vector<std::string> out;
    for (; *text; text += wcslen(text) + 1)
        out.push_back(WideToUtf8(text));
    return out;
}

std::vector<Listed> ListPresent() {
    std::vector<Listed> listed;
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    EXPECT_NE(set, INVALID_HANDLE_VALUE) << GetLastError();
    if (set == INVALID_HANDLE_VALUE) return listed;
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &data); ++i) {
        wchar_t cls[260] = {}, ids[780] = {};
        DWORD type = 0;
        EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_CLASS, &type,
                                                      reinterpret_cast<PBYTE>(cls), sizeof cls, nullptr));
        EXPECT_EQ(type, DWORD(REG_SZ));
        EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_HARDWAREID, &type,
                                                      reinterpret_cast<PBYTE>(ids), sizeof ids, nullptr));
        EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
        listed.push_back({WideToUtf8(cls), SplitMultiSz(ids)});
    }
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    return listed;
}

Listed Usb(const char* ids) {
    return {"USB", {std::string("USB\\") + ids + "&REV_0100", std::string("USB\\") + ids}};
}

Listed Hid(const char* ids, const char* col, const char* vid, const char* up) {
    return {"HIDClass",
            {std::string("HID\\") + ids + "&REV_0100" + col, std::string("HID\\") + ids + col,
             std::string("HID\\") + vid + "&" + up, std::string("HID_DEVICE_") + up, "HID_DEVICE"}};
}

class DeviceListingTest : public testing::Test {
protected:
    // The layer starts again once the test bed has replaced sysfs, as it would at its load, and once
    // more when the real sysfs is back.
    void SetUp() override {
        platform::test::RestartDeviceListing();
        announcer = std::make_unique<setupapi_test::ArrivalAnnouncer>();
        ASSERT_TRUE(announcer->Registered()) << GetLastError();
    }
    void TearDown() override {
        announcer.reset();
        owned.reset();
        platform::test::RestartDeviceListing();
    }

    // Plugs a device and waits until the layer has read its arrival, so that what a test does next
    // never races the announcement.
    void PlugAndAwaitArrival(const std::string& name, int devnum,
                             const std::vector<std::vector<uint8_t>>& reports) {
        const unsigned seen = platform::test::DeviceListingArrivalsRead();
        bed.Plug(name, devnum, 0x413D, 0x2104, 0x0100, reports);
        for (auto deadline = std::chrono::steady_clock::now() + 60s;
             platform::test::DeviceListingArrivalsRead() == seen &&
             std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(10ms);
        ASSERT_GT(platform::test::DeviceListingArrivalsRead(), seen)
            << "the arrival of " << name << " was never read";
    }

    std::unique_ptr<HidTestBed> owned = std::make_unique<HidTestBed>();
    HidTestBed& bed = *owned;
    std::unique_ptr<setupapi_test::ArrivalAnnouncer> announcer;
};

TEST_F(DeviceListingTest, UsbDevicesByBusAndPortThenEachHidCollectionWithItsIdentifiers) {
    bed.Plug("1-10", 9, 0x045E, 0x028E, 0x0100, {ReportDescriptor({{0x01, 0x05}, {0xFFB1, 0x0001}})});
    bed.Plug("1-2", 5, 0x413D, 0x2104, 0x0100, {ReportDescriptor({{0xFFB1, 0x0001}})});
    bed.Plug("1-3", 6, 0x05E3, 0x0610, 0x0100, {});
    bed.Plug("1-3.4", 7, 0x046D, 0xC52B, 0x0100,
             {ReportDescriptor({{0x01, 0x06}}), ReportDescriptor({{0x01, 0x02}, {0x0C, 0x01}})});
    bed.Plug("2-1", 2, 0x1234, 0x5678, 0x0100, {});

    const std::vector<Listed> expected = {
        Usb("VID_413D&PID_2104"),
        Usb("VID_05E3&PID_0610"),
        Usb("VID_046D&PID_C52B"),
        Usb("VID_045E&PID_028E"),
        Usb("VID_1234&PID_5678"),
        Hid("VID_413D&PID_2104", "", "VID_413D", "UP:FFB1_U:0001"),
        Hid("VID_046D&PID_C52B", "", "VID_046D", "UP:0001_U:0006"),
        Hid("VID_046D&PID_C52B", "&Col01", "VID_046D", "UP:0001_U:0002"),
        Hid("VID_046D&PID_C52B", "&Col02", "VID_046D", "UP:000C_U:0001"),
        Hid("VID_045E&PID_028E", "&Col01", "VID_045E", "UP:0001_U:0005"),
        Hid("VID_045E&PID_028E", "&Col02", "VID_045E", "UP:FFB1_U:0001"),
    };
    EXPECT_EQ(ListPresent(), expected);
}

TEST_F(DeviceListingTest, RevisionComesFromTheDeviceDescriptor) {
    bed.Plug("1-4", 3, 0x413D, 0x2104, 0x0A1F, {ReportDescriptor({{0x01, 0x05}})});
    auto listed = ListPresent();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].ids[0], "USB\\VID_413D&PID_2104&REV_0A1F");
    EXPECT_EQ(listed[1].ids[0], "HID\\VID_413D&PID_2104&REV_0A1F");
}

TEST_F(DeviceListingTest, DetachedInterfaceKeepsItsCollectionsWhileItsDeviceStays) {
    ASSERT_NO_FATAL_FAILURE(PlugAndAwaitArrival(
        "1-2", 5, {ReportDescriptor({{0x01, 0x05}}), ReportDescriptor({{0xFFB1, 0x0001}})}));
    const auto before = ListPresent();
    ASSERT_EQ(before.size(), 3u);

    bed.DetachDriver("1-2", 1);
    EXPECT_EQ(ListPresent(), before);

    bed.Unplug("1-2");
    EXPECT_TRUE(ListPresent().empty());

    // Another device in the same port inherits nothing of the one before: it lists its own single
    // collection, not the two kept of the device that left.
    ASSERT_NO_FATAL_FAILURE(PlugAndAwaitArrival("1-2", 6, {ReportDescriptor({{0x01, 0x04}})}));
    bed.DetachDriver("1-2", 0);
    EXPECT_EQ(ListPresent(),
              (std::vector<Listed>{Usb("VID_413D&PID_2104"),
                                   Hid("VID_413D&PID_2104", "", "VID_413D", "UP:0001_U:0004")}));
}

TEST_F(DeviceListingTest, CollectionsReadAtArrivalSurviveADetachBeforeAnyListing) {
    ASSERT_NO_FATAL_FAILURE(PlugAndAwaitArrival("1-5", 8, {ReportDescriptor({{0xFFB1, 0x0001}})}));

    bed.DetachDriver("1-5", 0);
    EXPECT_EQ(ListPresent(),
              (std::vector<Listed>{Usb("VID_413D&PID_2104"),
                                   Hid("VID_413D&PID_2104", "", "VID_413D", "UP:FFB1_U:0001")}));
}

struct DescriptorCase {
    const char* name;
    std::vector<uint8_t> descriptor;
    std::vector<std::string> usages; // the "UP:..._U:..." of each collection listed
};

TEST_F(DeviceListingTest, TopLevelApplicationCollectionsOfTheReportDescriptor) {
    const std::vector<DescriptorCase> cases = {
        {"a four-byte usage carries its own page",
         {0x05, 0x01, 0x0B, 0x01, 0x00, 0xB1, 0xFF, 0xA1, 0x01, 0xC0},
         {"UP:FFB1_U:0001"}},
        {"a pushed page comes back with pop",
         {0x05, 0x0C, 0xA4, 0x06, 0xB1, 0xFF, 0xB4, 0x09, 0x01, 0xA1, 0x01, 0xC0},
         {"UP:000C_U:0001"}},
        {"nested application collections and top-level physical ones are not collections of their own",
         {0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0, 0xC0, 0x09, 0x01, 0xA1, 0x00,
          0xC0},
         {"UP:0001_U:0005"}},
        {"a long item is stepped over",
         {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xC0},
         {"UP:0001_U:0002"}},
        {"a descriptor cut short keeps the collections before the cut",
         {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xC0, 0x06, 0xB1, 0xFF, 0x09, 0x01, 0xA1},
         {"UP:0001_U:0002"}},
    };
    int devnum = 10, port = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "1-" + std::to_string(port++);
        bed.Plug(name, devnum++, 0x413D, 0x2104, 0x0100, {c.descriptor});
        std::vector<std::string> usages;
        for (const auto& listed : ListPresent())
            if (listed.className == "HIDClass")
                usages.push_back(listed.ids[2].substr(strlen("HID\\VID_413D&")));
        EXPECT_EQ(usages, c.usages);
        bed.Unplug(name);
    }
}

class PropertyProtocolTest : public DeviceListingTest {
protected:
    void SetUp() override {
        DeviceListingTest::SetUp();
        bed.Plug("1-2", 5, 0x413D, 0x2104, 0x0100, {});
        set = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
        ASSERT_NE(set, INVALID_HANDLE_VALUE);
        data.cbSize = sizeof data;
        ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &data));
    }
    void TearDown() override {
        if (set != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(set);
        DeviceListingTest::TearDown();
    }

    HDEVINFO set = INVALID_HANDLE_VALUE;
    SP_DEVINFO_DATA data{};
};

TEST_F(PropertyProtocolTest, SizeQueryAndShortBufferGiveTheBytesNeeded) {
    const DWORD needed = sizeof(L"USB\\VID_413D&PID_2104&REV_0100\0USB\\VID_413D&PID_2104\0");
    DWORD required = 0;
    EXPECT_FALSE(
        SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_HARDWAREID, nullptr, nullptr, 0, &required));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(required, needed);

    std::vector<BYTE> buffer(needed, 0xEE);
    required = 0;
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_HARDWAREID, nullptr, buffer.data(),
                                                   needed - 1, &required));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(required, needed);
    EXPECT_EQ(buffer[0], 0xEE) << "a short buffer is left alone";

    EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_HARDWAREID, nullptr, buffer.data(),
                                                  needed, nullptr));
    EXPECT_EQ(SplitMultiSz(reinterpret_cast<const wchar_t*>(buffer.data())),
              (std::vector<std::string>{"USB\\VID_413D&PID_2104&REV_0100", "USB\\VID_413D&PID_2104"}));
}

TEST_F(PropertyProtocolTest, BadCallsFailWithTheirErrors) {
    struct Case {
        const char* name;
        std::function<BOOL()> call;
        DWORD error;
    };
    SP_DEVINFO_DATA wrongSize = data;
    wrongSize.cbSize = sizeof data - 1;
    wchar_t buffer[64];
    const std::vector<Case> cases = {
        {"a member past the last", [&] { return SetupDiEnumDeviceInfo(set, 1, &data); }, ERROR_NO_MORE_ITEMS},
        {"a record of the wrong size", [&] { return SetupDiEnumDeviceInfo(set, 0, &wrongSize); },
         ERROR_INVALID_PARAMETER},
        {"a set never made", [&] { return SetupDiEnumDeviceInfo(&data, 0, &data); }, ERROR_INVALID_HANDLE},
        {"a property the layer does not keep",
         [&] {
             return SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_DEVICEDESC, nullptr,
                                                      reinterpret_cast<PBYTE>(buffer), sizeof buffer,
                                                      nullptr);
         },
         ERROR_INVALID_DATA},
        {"a null buffer with a size",
         [&] {
             return SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_CLASS, nullptr, nullptr, 8, nullptr);
         },
         ERROR_INVALID_PARAMETER},
        {"listing without the present flag",
         [] {
             return SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES) != INVALID_HANDLE_VALUE;
         },
         ERROR_INVALID_FLAGS},
        {"device interfaces",
         [] {
             return SetupDiGetClassDevsW(nullptr, nullptr, nullptr,
                                         DIGCF_ALLCLASSES | DIGCF_PRESENT | DIGCF_DEVICEINTERFACE) !=
                    INVALID_HANDLE_VALUE;
         },
         ERROR_INVALID_FLAGS},
        {"an enumerator",
         [] {
             return SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT) !=
                    INVALID_HANDLE_VALUE;
         },
         ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
}

TEST_F(PropertyProtocolTest, DestroyedSetIsNoLongerValid) {
    ASSERT_TRUE(SetupDiDestroyDeviceInfoList(set));
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 0, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    set = INVALID_HANDLE_VALUE;
}

} // namespace
