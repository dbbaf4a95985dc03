// The adapter address through NetBIOS on adapters the test chooses. The address is kept for the whole
// process once read, so this binary holds the one test that watches it go from empty to kept.
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "Wevrin.h"
#include "iphlp/adapter_source.h"

namespace {

platform::iphlp::Adapter Ethernet(const std::string& name, uint32_t index, bool hardware, uint8_t last) {
    platform::iphlp::Adapter adapter;
    adapter.name = name;
    adapter.index = index;
    adapter.hardware = hardware;
    adapter.hardwareType = 1;
    adapter.address = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
    adapter.up = adapter.running = true;
    adapter.ipv4 = {"192.168.7.2"};
    return adapter;
}

void Use(std::vector<platform::iphlp::Adapter> adapters) {
    platform::iphlp::test::SetAdapterSource([adapters] { return adapters; });
}

} // namespace

TEST(AdapterMac, EmptyWithoutAdapterThenTheFirstAdapterKeptForTheProcess) {
    CWevrin net(nullptr);
    DWORD tid = common_test::RunOnFreshThread([&] {
        Use({});
        EXPECT_STREQ(net.GetAdapterMac(), "");
        EXPECT_FALSE(net.IsNetworkConnected());

        Use({Ethernet("veth0", 2, false, 0x01), Ethernet("eth0", 5, true, 0x5E)});
        EXPECT_STREQ(net.GetAdapterMac(), "001a2b3c4d5e") << "the hardware adapter comes first";
        EXPECT_TRUE(net.IsNetworkConnected());

        Use({Ethernet("eth1", 1, true, 0x77)});
        EXPECT_STREQ(net.GetAdapterMac(), "001a2b3c4d5e") << "read once, then kept";
    });
    platform::iphlp::test::SetAdapterSource({});
    std::vector<std::string> lines = common_test::ThreadLogLines(tid);
    auto count = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("break: uRetCode != NRC_GOODRET 3"), 1) << "no adapter: its status cannot be asked";
    EXPECT_EQ(count("szMac(001a2b3c4d5e)"), 2);
}
