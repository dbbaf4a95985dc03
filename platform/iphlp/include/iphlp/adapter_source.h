#pragma once
// The network adapters as the IP Helper and NetBIOS functions see them, and the seam through which
// tests put adapters of their choosing in place of the machine's.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::iphlp {

// One interface of the machine.
struct Adapter {
    std::string name;              // interface name ("eth0")
    uint32_t index = 0;            // interface index
    unsigned hardwareType = 0;     // ARPHRD_* of the link layer (1 Ethernet, 772 loopback, 65534 none)
    std::vector<uint8_t> address;  // link-layer address; empty when there is none
    bool hardware = false;         // backed by a device (/sys/class/net/<if>/device exists)
    bool wireless = false;         // /sys/class/net/<if>/wireless or phy80211 exists
    bool up = false;               // administratively up
    bool running = false;          // up with a carrier
    std::vector<std::string> ipv4; // dotted IPv4 addresses, in the system's order
    bool hasIpv6 = false;          // at least one IPv6 address
};

// The machine's interfaces from getifaddrs and /sys/class/net, in the system's order.
std::vector<Adapter> ReadSystemAdapters();

// The adapters the functions work on: the source's (the system's unless replaced), in the layer's
// order: adapters backed by hardware first, then the others, each group by interface index, so that
// the first adapter stays the same while virtual adapters come and go.
std::vector<Adapter> OrderedAdapters();

bool IsLoopback(const Adapter& adapter);
bool IsEthernetType(const Adapter& adapter);

namespace test {
// Replaces the adapter source; an empty function restores the system's.
void SetAdapterSource(std::function<std::vector<Adapter>()> source);
} // namespace test

} // namespace platform::iphlp
