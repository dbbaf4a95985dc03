// The count of the controller's receivers among the present devices, on a umockdev test bed, and the
// joining of hardware-identifier lists.
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceList.h"
#include "HidTestBed.h"
#include "StaticPubFunc.h"

namespace {

using platform::win32::WideToUtf8;
using setupapi_test::Collection;
using setupapi_test::HidTestBed;
using setupapi_test::ReportDescriptor;

const std::vector<uint8_t> kReceiverReport = ReportDescriptor({{0xFFB1, 0x0001}});

struct Plugged {
    uint16_t vid, pid;
    std::vector<std::vector<uint8_t>> reports;
    bool detached = false; // its interfaces claimed by the device library after a first listing
};

struct CountCase {
    const char* name;
    std::vector<Plugged> devices;
    int count;
};

class NearLinkCountTest : public testing::Test {
protected:
    void SetUp() override {
        owned = std::make_unique<HidTestBed>();
        platform::test::RestartDeviceListing();
        platform::test::SetDebugOutputCapture([this](const std::string& text) {
            std::lock_guard g(lock);
            debugOutput += text;
        });
    }
    void TearDown() override {
        platform::test::SetDebugOutputCapture(nullptr);
        owned.reset();
        platform::test::RestartDeviceListing();
    }

    void PlugAll(const std::vector<Plugged>& devices) {
        int port = 1;
        for (const auto& d : devices) {
            const std::string name = "1-" + std::to_string(port);
            owned->Plug(name, port + 1, d.vid, d.pid, 0x0100, d.reports);
            ++port;
        }
        GetNearLinkDeviceCount(); // the listing before the device library claims anything
        port = 1;
        for (const auto& d : devices) {
            if (d.detached)
                for (size_t i = 0; i < d.reports.size(); ++i)
                    owned->DetachDriver("1-" + std::to_string(port), int(i));
            ++port;
        }
        std::lock_guard g(lock);
        debugOutput.clear();
    }

    std::unique_ptr<HidTestBed> owned;
    std::mutex lock;
    std::string debugOutput;
};

TEST_F(NearLinkCountTest, CountsReceiverCollectionsWithTheVendorUsagePage) {
    const std::vector<CountCase> cases = {
        {"nothing plugged", {}, 0},
        {"one receiver", {{0x413D, 0x2104, {kReceiverReport}}}, 1},
        {"a receiver whose interface has two collections",
         {{0x413D, 0x2104, {ReportDescriptor({{0x01, 0x05}, {0xFFB1, 0x0001}})}}},
         1},
        {"the receiver's ids without the usage page FFB1",
         {{0x413D, 0x2104, {ReportDescriptor({{0xFF00, 0x0001}})}}},
         0},
        {"the usage page with another usage", {{0x413D, 0x2104, {ReportDescriptor({{0xFFB1, 0x0002}})}}}, 0},
        {"the usage page on another product", {{0x413D, 0x2114, {kReceiverReport}}}, 0},
        {"the usage page of another vendor", {{0x054C, 0x2104, {kReceiverReport}}}, 0},
        {"two receivers, one claimed by the device library",
         {{0x413D, 0x2104, {ReportDescriptor({{0x01, 0x05}}), kReceiverReport}, true},
          {0x413D, 0x2104, {kReceiverReport}}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owned.reset(); // one test bed at a time
        owned = std::make_unique<HidTestBed>();
        platform::test::RestartDeviceListing();
        PlugAll(c.devices);
        EXPECT_EQ(GetNearLinkDeviceCount(), c.count);
    }
}

TEST_F(NearLinkCountTest, ListingGoesToTheDebuggerOutput) {
    PlugAll({{0x413D, 0x2104, {kReceiverReport}}});
    ASSERT_EQ(GetNearLinkDeviceCount(), 1);
    std::lock_guard g(lock);
    EXPECT_EQ(
        debugOutput,
        "1\tSPDRP_CLASS:USB\t\tSPDRP_HARDWAREID:USB\\VID_413D&PID_2104&REV_0100\u25CFUSB\\VID_413D&PID_"
        "2104\u25CF"
        "\t\t\r\n"
        "2\tSPDRP_CLASS:HIDClass\t\tSPDRP_HARDWAREID:HID\\VID_413D&PID_2104&REV_0100\u25CFHID\\VID_413D&PID_"
        "2104"
        "\u25CFHID\\VID_413D&UP:FFB1_U:0001\u25CFHID_DEVICE_UP:FFB1_U:0001\u25CFHID_DEVICE\u25CF\t\t\r\n");
}

struct JoinCase {
    const char* name;
    std::vector<wchar_t> list;
    int max;
    std::string joined;
};

TEST(MultiSzToString, EachTextIsFollowedByTheSeparator) {
    auto list = [](std::wstring texts) { return std::vector<wchar_t>(texts.begin(), texts.end()); };
    const std::vector<JoinCase> cases = {
        {"two texts", list(std::wstring(L"USB\\A\0USB\\B\0\0", 14)), 780, "USB\\A|USB\\B|"},
        {"an empty list", list(std::wstring(L"\0\0", 2)), 780, ""},
        {"the maximum ends the walk after a whole text", list(std::wstring(L"ab\0cd\0\0", 7)), 3, "ab|"},
        {"a text cut by the maximum is taken up to it", list(std::wstring(L"abcdef\0\0", 8)), 4, "abcd|"},
        {"no room", list(std::wstring(L"ab\0\0", 4)), 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToUtf8(CStaticPubFunc::MultiSzToString(c.list.data(), c.max, L"|")), c.joined)
            << c.name;
    EXPECT_EQ(CStaticPubFunc::MultiSzToString(nullptr, 10, L"|"), L"");
}

} // namespace
