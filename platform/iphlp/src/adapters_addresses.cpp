#include <iphlpapi.h>

#include <algorithm>
#include <cstring>

#include "iphlp/adapter_source.h"

namespace {

using platform::iphlp::Adapter;

DWORD AddressesType(const Adapter& adapter) {
    if (platform::iphlp::IsLoopback(adapter)) return IF_TYPE_SOFTWARE_LOOPBACK;
    if (adapter.wireless) return IF_TYPE_IEEE80211;
    return platform::iphlp::IsEthernetType(adapter) ? IF_TYPE_ETHERNET_CSMACD : IF_TYPE_OTHER;
}

ULONG PhysicalLength(const Adapter& adapter) {
    if (platform::iphlp::IsLoopback(adapter)) return 0;
    return static_cast<ULONG>(std::min<size_t>(adapter.address.size(), MAX_ADAPTER_ADDRESS_LENGTH));
}

} // namespace

ULONG GetAdaptersAddresses(ULONG /*family*/, ULONG /*flags*/, PVOID reserved,
                           PIP_ADAPTER_ADDRESSES adapterAddresses, PULONG sizePointer) {
    if (!sizePointer || reserved) return ERROR_INVALID_PARAMETER;
    std::vector<Adapter> adapters = platform::iphlp::OrderedAdapters();
    std::stable_partition(adapters.begin(), adapters.end(),
                          [](const Adapter& adapter) { return !platform::iphlp::IsLoopback(adapter); });
    if (adapters.empty()) return ERROR_NO_DATA;
    // The records, then the wide names, then the narrow names.
    size_t needed = adapters.size() * sizeof(IP_ADAPTER_ADDRESSES);
    for (const Adapter& adapter : adapters)
        needed += (adapter.name.size() + 1) * (sizeof(wchar_t) + 1);
    if (!adapterAddresses || *sizePointer < needed) {
        *sizePointer = static_cast<ULONG>(needed);
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memset(adapterAddresses, 0, needed);
    auto* wide = reinterpret_cast<wchar_t*>(adapterAddresses + adapters.size());
    size_t wideCount = 0;
    for (const Adapter& adapter : adapters)
        wideCount += adapter.name.size() + 1;
    char* narrow = reinterpret_cast<char*>(wide + wideCount);
    for (size_t i = 0; i < adapters.size(); ++i) {
        const Adapter& adapter = adapters[i];
        IP_ADAPTER_ADDRESSES& entry = adapterAddresses[i];
        entry.Length = sizeof(IP_ADAPTER_ADDRESSES);
        entry.IfIndex = adapter.index;
        entry.Next = i + 1 < adapters.size() ? &adapterAddresses[i + 1] : nullptr;
        entry.AdapterName = narrow;
        std::memcpy(narrow, adapter.name.c_str(), adapter.name.size() + 1);
        narrow += adapter.name.size() + 1;
        entry.FriendlyName = wide;
        // Interface names are ASCII.
        for (char c : adapter.name)
            *wide++ = static_cast<unsigned char>(c);
        *wide++ = L'\0';
        entry.PhysicalAddressLength = PhysicalLength(adapter);
        std::copy_n(adapter.address.begin(), entry.PhysicalAddressLength, entry.PhysicalAddress);
        entry.IfType = AddressesType(adapter);
        entry.OperStatus = adapter.running ? IfOperStatusUp : IfOperStatusDown;
    }
    return ERROR_SUCCESS;
}
