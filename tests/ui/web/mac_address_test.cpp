// The computer's MAC address on adapters the test chooses. The address is kept for the process once
// found, so the table runs the methods one by one and a single test watches the kept text.
#include <gtest/gtest.h>

#include "iphlp/adapter_source.h"
#include "web/MacAddress.h"

using platform::iphlp::Adapter;

namespace {

Adapter Make(const std::string& name, uint32_t index, bool hardware, std::vector<uint8_t> address,
             unsigned type = 1) {
    Adapter adapter;
    adapter.name = name;
    adapter.index = index;
    adapter.hardware = hardware;
    adapter.hardwareType = type;
    adapter.address = std::move(address);
    adapter.up = adapter.running = true;
    return adapter;
}

void Use(std::vector<Adapter> adapters) {
    platform::iphlp::test::SetAdapterSource([adapters] { return adapters; });
}

class MacAddressTest : public ::testing::Test {
protected:
    void TearDown() override { platform::iphlp::test::SetAdapterSource({}); }
};

const std::vector<uint8_t> kEth = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const std::vector<uint8_t> kWifi = {0x0A, 0x0B, 0x0C, 0x01, 0x02, 0x03};

} // namespace

TEST_F(MacAddressTest, EachMethodFindsTheFirstSuitableAdapter) {
    Adapter wifi = Make("wlan0", 2, true, kWifi);
    wifi.wireless = true;
    struct Case {
        const char* what;
        std::vector<Adapter> adapters;
        const char* netbios;
        const char* info;
        const char* addresses;
    };
    const Case cases[] = {
        {"hardware before virtual",
         {Make("veth0", 1, false, {2, 0, 0, 0, 0, 1}), Make("eth0", 9, true, kEth)},
         "00-1A-2B-3C-4D-5E",
         "00-1A-2B-3C-4D-5E",
         "00-1A-2B-3C-4D-5E"},
        {"wireless skipped by the information list only",
         {wifi, Make("eth0", 3, true, kEth)},
         "0A-0B-0C-01-02-03",
         "00-1A-2B-3C-4D-5E",
         "0A-0B-0C-01-02-03"},
        {"no six-byte address",
         {Make("tun0", 4, false, {}, 65534), Make("lo", 1, false, {0, 0, 0, 0, 0, 0}, 772)},
         "",
         "",
         ""},
        {"no adapter", {}, "", "", ""},
    };
    for (const Case& c : cases) {
        Use(c.adapters);
        std::string netbios, info, addresses;
        EXPECT_EQ(CMacAddress::GetMacByNetBIOS(netbios), *c.netbios != 0) << c.what;
        EXPECT_EQ(netbios, c.netbios) << c.what;
        EXPECT_EQ(CMacAddress::GetMacByGetAdaptersInfo(info), *c.info != 0) << c.what;
        EXPECT_EQ(info, c.info) << c.what;
        EXPECT_EQ(CMacAddress::GetMacByGetAdaptersAddresses(addresses), *c.addresses != 0) << c.what;
        EXPECT_EQ(addresses, c.addresses) << c.what;
    }
}

TEST_F(MacAddressTest, TheAddressIsLookedForUntilFoundThenKept) {
    Use({});
    EXPECT_STREQ(CMacAddress::GetMacAddressEx(), "");
    EXPECT_EQ(CMacAddress::GetMacAddress(), "");
    Use({Make("eth0", 2, true, {0x00, 0x01, 0x02, 0x0A, 0x0B, 0x0C})});
    const char* kept = CMacAddress::GetMacAddressEx();
    EXPECT_STREQ(kept, "0001020A0B0C") << "leading zeros kept, upper case, no separators";
    EXPECT_EQ(CMacAddress::GetMacAddress(), "00-01-02-0A-0B-0C");
    Use({Make("eth1", 3, true, kEth)});
    EXPECT_EQ(CMacAddress::GetMacAddressEx(), kept);
    EXPECT_STREQ(CMacAddress::GetMacAddressEx(), "0001020A0B0C");
}
