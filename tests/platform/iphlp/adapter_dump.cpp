// Prints what the IP Helper layer sees of the machine's adapters, one line per fact:
//   info <name> <type> <address>
//   addresses <name> <if type> <address>
//   netbios <address of LANA 0>
#include <iphlpapi.h>
#include <nb30.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Hex(const BYTE* bytes, size_t length) {
    std::string text;
    char two[3];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(two, sizeof(two), "%02x", bytes[i]);
        text += two;
    }
    return text.empty() ? "-" : text;
}

} // namespace

int main() {
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) == ERROR_BUFFER_OVERFLOW) {
        std::vector<unsigned char> buffer(size);
        auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data());
        if (GetAdaptersInfo(info, &size) == ERROR_SUCCESS)
            for (; info; info = info->Next)
                std::printf("info %s %u %s\n", info->AdapterName, info->Type,
                            Hex(info->Address, info->AddressLength).c_str());
    }
    size = 0;
    if (GetAdaptersAddresses(0, 0, nullptr, nullptr, &size) == ERROR_BUFFER_OVERFLOW) {
        std::vector<unsigned char> buffer(size);
        auto* entry = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data());
        if (GetAdaptersAddresses(0, 0, nullptr, entry, &size) == ERROR_SUCCESS)
            for (; entry; entry = entry->Next)
                std::printf("addresses %s %u %s\n", entry->AdapterName, entry->IfType,
                            Hex(entry->PhysicalAddress, entry->PhysicalAddressLength).c_str());
    }
    NCB ncb;
    std::memset(&ncb, 0, sizeof(ncb));
    UCHAR status[600] = {};
    ncb.ncb_command = NCBASTAT;
    ncb.ncb_lana_num = 0;
    ncb.ncb_buffer = status;
    ncb.ncb_length = sizeof(status);
    if (Netbios(&ncb) == NRC_GOODRET)
        std::printf("netbios %s\n",
                    Hex(reinterpret_cast<ADAPTER_STATUS*>(status)->adapter_address, 6).c_str());
    return 0;
}
