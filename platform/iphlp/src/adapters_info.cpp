#include <iphlpapi.h>

#include <algorithm>
#include <cstring>

#include "iphlp/adapter_source.h"

namespace {

using platform::iphlp::Adapter;

UINT InfoType(const Adapter& adapter) {
    if (adapter.wireless) return IF_TYPE_IEEE80211;
    return platform::iphlp::IsEthernetType(adapter) ? MIB_IF_TYPE_ETHERNET : MIB_IF_TYPE_OTHER;
}

void CopyText(char* field, size_t size, const std::string& text) {
    size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

size_t ExtraAddresses(const Adapter& adapter) {
    return adapter.ipv4.size() > 1 ? adapter.ipv4.size() - 1 : 0;
}

} // namespace

ULONG GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG sizePointer) {
    if (!sizePointer) return ERROR_INVALID_PARAMETER;
    std::vector<Adapter> adapters = platform::iphlp::OrderedAdapters();
    adapters.erase(std::remove_if(adapters.begin(), adapters.end(), platform::iphlp::IsLoopback),
                   adapters.end());
    if (adapters.empty()) return ERROR_NO_DATA;
    size_t extra = 0;
    for (const Adapter& adapter : adapters)
        extra += ExtraAddresses(adapter);
    const size_t needed = adapters.size() * sizeof(IP_ADAPTER_INFO) + extra * sizeof(IP_ADDR_STRING);
    if (!adapterInfo || *sizePointer < needed) {
        *sizePointer = static_cast<ULONG>(needed);
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memset(adapterInfo, 0, needed);
    auto* more = reinterpret_cast<IP_ADDR_STRING*>(adapterInfo + adapters.size());
    for (size_t i = 0; i < adapters.size(); ++i) {
        const Adapter& adapter = adapters[i];
        IP_ADAPTER_INFO& info = adapterInfo[i];
        info.Next = i + 1 < adapters.size() ? &adapterInfo[i + 1] : nullptr;
        info.ComboIndex = adapter.index;
        CopyText(info.AdapterName, sizeof(info.AdapterName), adapter.name);
        CopyText(info.Description, sizeof(info.Description), adapter.name);
        info.AddressLength =
            static_cast<UINT>(std::min<size_t>(adapter.address.size(), MAX_ADAPTER_ADDRESS_LENGTH));
        std::copy_n(adapter.address.begin(), info.AddressLength, info.Address);
        info.Index = adapter.index;
        info.Type = InfoType(adapter);
        info.CurrentIpAddress = &info.IpAddressList;
        CopyText(info.IpAddressList.IpAddress.String, sizeof(info.IpAddressList.IpAddress.String),
                 adapter.ipv4.empty() ? std::string("0.0.0.0") : adapter.ipv4[0]);
        CopyText(info.IpAddressList.IpMask.String, sizeof(info.IpAddressList.IpMask.String), "0.0.0.0");
        CopyText(info.GatewayList.IpAddress.String, sizeof(info.GatewayList.IpAddress.String), "0.0.0.0");
        CopyText(info.GatewayList.IpMask.String, sizeof(info.GatewayList.IpMask.String), "0.0.0.0");
        IP_ADDR_STRING* last = &info.IpAddressList;
        for (size_t k = 1; k < adapter.ipv4.size(); ++k) {
            IP_ADDR_STRING* next = more++;
            CopyText(next->IpAddress.String, sizeof(next->IpAddress.String), adapter.ipv4[k]);
            CopyText(next->IpMask.String, sizeof(next->IpMask.String), "0.0.0.0");
            last->Next = next;
            last = next;
        }
    }
    return ERROR_SUCCESS;
}
