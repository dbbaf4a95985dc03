// The adapter lists, NetBIOS and the connection state on adapters the test chooses.
#include <gtest/gtest.h>

#include <iphlpapi.h>
#include <nb30.h>
#include <wininet.h>

#include <cstring>
#include <string>
#include <vector>

#include "iphlp/adapter_source.h"

using platform::iphlp::Adapter;

namespace {

constexpr unsigned kEther = 1;
constexpr unsigned kLoopback = 772;
constexpr unsigned kNone = 65534; // tun
constexpr unsigned kPpp = 512;

Adapter Make(const std::string& name, uint32_t index, bool hardware, unsigned type = kEther,
             uint8_t last = 0) {
    Adapter adapter;
    adapter.name = name;
    adapter.index = index;
    adapter.hardware = hardware;
    adapter.hardwareType = type;
    if (type == kEther) adapter.address = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
    if (type == kLoopback) adapter.address = {0, 0, 0, 0, 0, 0};
    adapter.up = adapter.running = true;
    return adapter;
}

class AdapterSourceTest : public ::testing::Test {
protected:
    void Use(std::vector<Adapter> adapters) {
        platform::iphlp::test::SetAdapterSource([adapters] { return adapters; });
    }
    void TearDown() override { platform::iphlp::test::SetAdapterSource({}); }

    std::vector<IP_ADAPTER_INFO> Info() {
        ULONG size = 0;
        EXPECT_EQ(GetAdaptersInfo(nullptr, &size), static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
        m_buffer.assign(size, 0);
        EXPECT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(m_buffer.data()), &size), ERROR_SUCCESS);
        std::vector<IP_ADAPTER_INFO> list;
        for (auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(m_buffer.data()); info; info = info->Next)
            list.push_back(*info);
        return list;
    }

    std::vector<IP_ADAPTER_ADDRESSES> Addresses() {
        // As the address reader starts: a zeroed four-byte block.
        ULONG size = 4;
        std::vector<unsigned char> first(4, 0);
        EXPECT_EQ(
            GetAdaptersAddresses(0, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(first.data()), &size),
            static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
        m_buffer.assign(size, 0);
        EXPECT_EQ(GetAdaptersAddresses(0, 0, nullptr,
                                       reinterpret_cast<PIP_ADAPTER_ADDRESSES>(m_buffer.data()), &size),
                  ERROR_SUCCESS);
        std::vector<IP_ADAPTER_ADDRESSES> list;
        for (auto* entry = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(m_buffer.data()); entry;
             entry = entry->Next)
            list.push_back(*entry);
        return list;
    }

    std::vector<unsigned char> m_buffer;
};

std::vector<std::string> Names(const std::vector<IP_ADAPTER_INFO>& list) {
    std::vector<std::string> names;
    for (const auto& info : list)
        names.emplace_back(info.AdapterName);
    return names;
}

} // namespace

TEST_F(AdapterSourceTest, AdaptersBackedByHardwareComeFirstThenByIndexWithoutLoopback) {
    struct Case {
        const char* what;
        std::vector<Adapter> adapters;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"a virtual adapter with a lower index follows the hardware",
         {Make("veth0", 2, false), Make("eth0", 7, true)},
         {"eth0", "veth0"}},
        {"each group by index",
         {Make("wlan0", 9, true), Make("docker0", 5, false), Make("eth0", 3, true), Make("br0", 4, false)},
         {"eth0", "wlan0", "br0", "docker0"}},
        {"loopback left out", {Make("lo", 1, false, kLoopback), Make("eth0", 2, true)}, {"eth0"}},
    };
    for (const Case& c : cases) {
        Use(c.adapters);
        EXPECT_EQ(Names(Info()), c.order) << c.what;
    }
}

TEST_F(AdapterSourceTest, AdapterTypesFollowTheLinkLayer) {
    struct Case {
        Adapter adapter;
        UINT infoType;
        DWORD ifType;
        ULONG physicalLength;
    };
    Adapter wireless = Make("wlan0", 3, true);
    wireless.wireless = true;
    Adapter tun = Make("tun0", 4, false, kNone);
    Adapter ppp = Make("ppp0", 5, false, kPpp);
    const Case cases[] = {
        {Make("eth0", 2, true), MIB_IF_TYPE_ETHERNET, IF_TYPE_ETHERNET_CSMACD, 6},
        {Make("veth0", 6, false), MIB_IF_TYPE_ETHERNET, IF_TYPE_ETHERNET_CSMACD, 6},
        {wireless, IF_TYPE_IEEE80211, IF_TYPE_IEEE80211, 6},
        {tun, MIB_IF_TYPE_OTHER, IF_TYPE_OTHER, 0},
        {ppp, MIB_IF_TYPE_OTHER, IF_TYPE_OTHER, 0},
    };
    for (const Case& c : cases) {
        Use({c.adapter});
        std::vector<IP_ADAPTER_INFO> info = Info();
        ASSERT_EQ(info.size(), 1u) << c.adapter.name;
        EXPECT_EQ(info[0].Type, c.infoType) << c.adapter.name;
        EXPECT_EQ(info[0].AddressLength, c.physicalLength) << c.adapter.name;
        std::vector<IP_ADAPTER_ADDRESSES> addresses = Addresses();
        ASSERT_EQ(addresses.size(), 1u) << c.adapter.name;
        EXPECT_EQ(addresses[0].IfType, c.ifType) << c.adapter.name;
        EXPECT_EQ(addresses[0].PhysicalAddressLength, c.physicalLength) << c.adapter.name;
    }
}

TEST_F(AdapterSourceTest, InfoSizeProtocolAndEmptyList) {
    Use({});
    ULONG size = 0;
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), static_cast<ULONG>(ERROR_NO_DATA));
    Use({Make("lo", 1, false, kLoopback)});
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), static_cast<ULONG>(ERROR_NO_DATA))
        << "loopback alone is no adapter";

    Use({Make("eth0", 2, true, kEther, 0x5E), Make("veth0", 3, false)});
    EXPECT_EQ(GetAdaptersInfo(nullptr, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
    size = sizeof(IP_ADAPTER_INFO); // room for one of two
    std::vector<unsigned char> buffer(size, 0xCC);
    EXPECT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size),
              static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(size, 2 * sizeof(IP_ADAPTER_INFO));
    EXPECT_EQ(buffer[0], 0xCC) << "a short buffer is not written";

    std::vector<IP_ADAPTER_INFO> info = Info();
    ASSERT_EQ(info.size(), 2u);
    const BYTE expected[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(std::memcmp(info[0].Address, expected, 6), 0);
    EXPECT_EQ(info[0].Index, 2u);
    EXPECT_EQ(info[1].Next, nullptr);
}

TEST_F(AdapterSourceTest, InfoLinksEveryIpv4AddressOfAnAdapter) {
    Adapter eth = Make("eth0", 2, true);
    eth.ipv4 = {"192.168.1.5", "10.0.0.7"};
    Use({eth, Make("veth0", 3, false)});
    std::vector<IP_ADAPTER_INFO> info = Info();
    ASSERT_EQ(info.size(), 2u);
    EXPECT_STREQ(info[0].IpAddressList.IpAddress.String, "192.168.1.5");
    ASSERT_NE(info[0].IpAddressList.Next, nullptr);
    EXPECT_STREQ(info[0].IpAddressList.Next->IpAddress.String, "10.0.0.7");
    EXPECT_EQ(info[0].IpAddressList.Next->Next, nullptr);
    EXPECT_STREQ(info[1].IpAddressList.IpAddress.String, "0.0.0.0");
}

TEST_F(AdapterSourceTest, AddressesListLoopbackLastWithNamesAndStatus) {
    Adapter down = Make("veth0", 4, false);
    down.running = false;
    Use({Make("lo", 1, false, kLoopback), down, Make("eth0", 2, true)});
    std::vector<IP_ADAPTER_ADDRESSES> list = Addresses();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list[0].AdapterName, "eth0");
    EXPECT_STREQ(list[0].FriendlyName, L"eth0");
    EXPECT_EQ(list[0].OperStatus, IfOperStatusUp);
    EXPECT_STREQ(list[1].AdapterName, "veth0");
    EXPECT_EQ(list[1].OperStatus, IfOperStatusDown);
    EXPECT_STREQ(list[2].AdapterName, "lo");
    EXPECT_EQ(list[2].IfType, static_cast<DWORD>(IF_TYPE_SOFTWARE_LOOPBACK));
    EXPECT_EQ(list[2].PhysicalAddressLength, 0u);
    EXPECT_EQ(list[0].Length, sizeof(IP_ADAPTER_ADDRESSES));
    Use({});
    ULONG size = 0;
    EXPECT_EQ(GetAdaptersAddresses(0, 0, nullptr, nullptr, &size), static_cast<ULONG>(ERROR_NO_DATA));
}

namespace {

UCHAR Command(NCB& ncb, UCHAR command, UCHAR lana, void* buffer, WORD length) {
    std::memset(&ncb, 0, sizeof(ncb));
    ncb.ncb_command = command;
    ncb.ncb_lana_num = lana;
    ncb.ncb_buffer = static_cast<PUCHAR>(buffer);
    ncb.ncb_length = length;
    std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
    ncb.ncb_callname[0] = '*';
    return Netbios(&ncb);
}

} // namespace

TEST_F(AdapterSourceTest, NetbiosEnumeratesResetsAndReportsTheAdapterAddress) {
    Use({Make("veth0", 2, false, kEther, 0x02), Make("lo", 1, false, kLoopback),
         Make("tun0", 3, false, kNone), Make("eth0", 9, true, kEther, 0x5E)});
    NCB ncb;
    UCHAR lanas[255] = {};
    ASSERT_EQ(Command(ncb, NCBENUM, 0, lanas, sizeof(lanas)), NRC_GOODRET);
    EXPECT_EQ(ncb.ncb_retcode, NRC_GOODRET);
    ASSERT_EQ(lanas[0], 2) << "only adapters with a six-byte address, loopback left out";
    EXPECT_EQ(lanas[1], 0);
    EXPECT_EQ(lanas[2], 1);

    EXPECT_EQ(Command(ncb, NCBRESET, 1, nullptr, 0), NRC_GOODRET);
    EXPECT_EQ(Command(ncb, NCBRESET, 2, nullptr, 0), NRC_BRIDGE);
    EXPECT_EQ(ncb.ncb_retcode, NRC_BRIDGE);

    UCHAR status[600] = {};
    ASSERT_EQ(Command(ncb, NCBASTAT, 0, status, sizeof(status)), NRC_GOODRET);
    const UCHAR first[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}; // the hardware adapter
    EXPECT_EQ(std::memcmp(reinterpret_cast<ADAPTER_STATUS*>(status)->adapter_address, first, 6), 0);
    ASSERT_EQ(Command(ncb, NCBASTAT, 1, status, sizeof(status)), NRC_GOODRET);
    EXPECT_EQ(reinterpret_cast<ADAPTER_STATUS*>(status)->adapter_address[5], 0x02);
}

TEST_F(AdapterSourceTest, NetbiosRefusesShortBuffersAndUnknownCommands) {
    Use({Make("eth0", 2, true), Make("eth1", 3, true)});
    NCB ncb;
    UCHAR small[2] = {};
    EXPECT_EQ(Command(ncb, NCBENUM, 0, small, sizeof(small)), NRC_BUFLEN) << "two adapters need three bytes";
    UCHAR status[16] = {};
    EXPECT_EQ(Command(ncb, NCBASTAT, 0, status, sizeof(status)), NRC_BUFLEN);
    EXPECT_EQ(Command(ncb, 0x7F, 0, nullptr, 0), NRC_ILLCMD);
    EXPECT_EQ(ncb.ncb_retcode, NRC_ILLCMD);

    Use({});
    UCHAR lanas[255] = {0xFF};
    ASSERT_EQ(Command(ncb, NCBENUM, 0, lanas, sizeof(lanas)), NRC_GOODRET);
    EXPECT_EQ(lanas[0], 0);
    EXPECT_EQ(Command(ncb, NCBRESET, 0, nullptr, 0), NRC_BRIDGE);
}

TEST_F(AdapterSourceTest, ConnectedOnlyWithARunningAdapterThatHasAnAddress) {
    struct Case {
        const char* what;
        std::vector<Adapter> adapters;
        BOOL connected;
    };
    Adapter loopback = Make("lo", 1, false, kLoopback);
    loopback.ipv4 = {"127.0.0.1"};
    Adapter withAddress = Make("eth0", 2, true);
    withAddress.ipv4 = {"192.168.1.5"};
    Adapter noCarrier = withAddress;
    noCarrier.running = false;
    Adapter v6Only = Make("eth0", 2, true);
    v6Only.hasIpv6 = true;
    const Case cases[] = {
        {"loopback only", {loopback}, FALSE}, {"no address", {loopback, Make("eth0", 2, true)}, FALSE},
        {"no carrier", {noCarrier}, FALSE},   {"an IPv4 address", {loopback, withAddress}, TRUE},
        {"an IPv6 address", {v6Only}, TRUE},  {"no adapter", {}, FALSE},
    };
    for (const Case& c : cases) {
        Use(c.adapters);
        DWORD flags = 0xFFFF;
        EXPECT_EQ(InternetGetConnectedState(&flags, 0), c.connected) << c.what;
        EXPECT_EQ(flags, c.connected ? static_cast<DWORD>(INTERNET_CONNECTION_LAN) : 0u) << c.what;
    }
}

TEST(SystemAdapters, LoopbackIsReadFromTheMachine) {
    std::vector<Adapter> adapters = platform::iphlp::ReadSystemAdapters();
    bool loopback = false;
    for (const Adapter& adapter : adapters)
        if (adapter.name == "lo") loopback = platform::iphlp::IsLoopback(adapter) && adapter.index > 0;
    EXPECT_TRUE(loopback);
}
