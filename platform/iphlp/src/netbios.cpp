#include <nb30.h>

#include <algorithm>
#include <cstring>

#include "iphlp/adapter_source.h"

namespace {

using platform::iphlp::Adapter;

// The adapters that get a LANA, LANA n being element n.
std::vector<Adapter> Lanas() {
    std::vector<Adapter> adapters = platform::iphlp::OrderedAdapters();
    adapters.erase(std::remove_if(adapters.begin(), adapters.end(),
                                  [](const Adapter& adapter) {
                                      return platform::iphlp::IsLoopback(adapter) ||
                                             adapter.address.size() != 6;
                                  }),
                   adapters.end());
    if (adapters.size() > MAX_LANA + 1) adapters.resize(MAX_LANA + 1);
    return adapters;
}

UCHAR Enumerate(NCB& ncb) {
    std::vector<Adapter> lanas = Lanas();
    if (!ncb.ncb_buffer || ncb.ncb_length < 1 + lanas.size()) return NRC_BUFLEN;
    ncb.ncb_buffer[0] = static_cast<UCHAR>(lanas.size());
    for (size_t i = 0; i < lanas.size(); ++i)
        ncb.ncb_buffer[1 + i] = static_cast<UCHAR>(i);
    return NRC_GOODRET;
}

UCHAR Reset(const NCB& ncb) {
    return ncb.ncb_lana_num < Lanas().size() ? NRC_GOODRET : NRC_BRIDGE;
}

UCHAR Status(NCB& ncb) {
    std::vector<Adapter> lanas = Lanas();
    if (ncb.ncb_lana_num >= lanas.size()) return NRC_BRIDGE;
    if (!ncb.ncb_buffer || ncb.ncb_length < sizeof(ADAPTER_STATUS)) return NRC_BUFLEN;
    ADAPTER_STATUS status;
    std::memset(&status, 0, sizeof(status));
    std::copy_n(lanas[ncb.ncb_lana_num].address.begin(), 6, status.adapter_address);
    status.adapter_type = 0xFE; // Ethernet
    status.max_dgram_size = 1500;
    std::memcpy(ncb.ncb_buffer, &status, sizeof(status));
    ncb.ncb_length = sizeof(status);
    return NRC_GOODRET;
}

} // namespace

UCHAR Netbios(PNCB ncb) {
    if (!ncb) return NRC_ILLCMD;
    UCHAR result;
    switch (ncb->ncb_command) {
    case NCBENUM:
        result = Enumerate(*ncb);
        break;
    case NCBRESET:
        result = Reset(*ncb);
        break;
    case NCBASTAT:
        result = Status(*ncb);
        break;
    default:
        result = NRC_ILLCMD;
        break;
    }
    ncb->ncb_retcode = result;
    ncb->ncb_cmd_cplt = result;
    return result;
}
