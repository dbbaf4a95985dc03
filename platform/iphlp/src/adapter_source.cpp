#include "iphlp/adapter_source.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>

namespace platform::iphlp {

namespace {

std::mutex g_sourceLock;
std::function<std::vector<Adapter>()> g_source;

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

Adapter& EntryOf(std::vector<Adapter>& adapters, const char* name) {
    for (Adapter& adapter : adapters)
        if (adapter.name == name) return adapter;
    Adapter& adapter = adapters.emplace_back();
    adapter.name = name;
    adapter.index = if_nametoindex(name);
    const std::string sys = "/sys/class/net/" + adapter.name;
    adapter.hardware = Exists(sys + "/device");
    adapter.wireless = Exists(sys + "/wireless") || Exists(sys + "/phy80211");
    return adapter;
}

} // namespace

std::vector<Adapter> ReadSystemAdapters() {
    std::vector<Adapter> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return adapters;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name) continue;
        Adapter& adapter = EntryOf(adapters, entry->ifa_name);
        adapter.up = adapter.up || (entry->ifa_flags & IFF_UP);
        adapter.running = adapter.running || (entry->ifa_flags & IFF_RUNNING);
        if (!entry->ifa_addr) continue;
        switch (entry->ifa_addr->sa_family) {
        case AF_PACKET: {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            adapter.hardwareType = link->sll_hatype;
            size_t length = std::min<size_t>(link->sll_halen, sizeof(link->sll_addr));
            adapter.address.assign(link->sll_addr, link->sll_addr + length);
            break;
        }
        case AF_INET: {
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text))) adapter.ipv4.emplace_back(text);
            break;
        }
        case AF_INET6:
            adapter.hasIpv6 = true;
            break;
        default:
            break;
        }
    }
    freeifaddrs(list);
    return adapters;
}

std::vector<Adapter> OrderedAdapters() {
    std::function<std::vector<Adapter>()> source;
    {
        std::lock_guard<std::mutex> lock(g_sourceLock);
        source = g_source;
    }
    std::vector<Adapter> adapters = source ? source() : ReadSystemAdapters();
    std::stable_sort(adapters.begin(), adapters.end(), [](const Adapter& a, const Adapter& b) {
        if (a.hardware != b.hardware) return a.hardware;
        return a.index < b.index;
    });
    return adapters;
}

bool IsLoopback(const Adapter& adapter) {
    return adapter.hardwareType == ARPHRD_LOOPBACK;
}

bool IsEthernetType(const Adapter& adapter) {
    return adapter.hardwareType == ARPHRD_ETHER || adapter.hardwareType == ARPHRD_IEEE80211;
}

namespace test {
void SetAdapterSource(std::function<std::vector<Adapter>()> source) {
    std::lock_guard<std::mutex> lock(g_sourceLock);
    g_source = std::move(source);
}
} // namespace test

} // namespace platform::iphlp
