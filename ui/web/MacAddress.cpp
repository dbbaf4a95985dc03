#include "web/MacAddress.h"

#include <iphlpapi.h>
#include <nb30.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "Log.h"
#include "StaticPubFunc.h"

namespace {

std::mutex g_lock;
std::string g_hyphenated; // guarded by g_lock
std::string g_compact;    // guarded by g_lock; once filled it never changes

std::string Format(const unsigned char* a) {
    char text[18];
    std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

std::string LookUpHyphenated() {
    std::string text = g_hyphenated;
    if (text.empty()) CMacAddress::GetMacByNetBIOS(text);
    if (text.empty()) CMacAddress::GetMacByGetAdaptersInfo(text);
    if (text.empty()) CMacAddress::GetMacByGetAdaptersAddresses(text);
    g_hyphenated = text;
    LogPrintfA("stringMacAddress(%s)", text);
    return text;
}

} // namespace

std::string CMacAddress::GetMacAddress() {
    CScopeLog trace("CMacAddress::GetMacAddress");
    std::lock_guard<std::mutex> lock(g_lock);
    return LookUpHyphenated();
}

const char* CMacAddress::GetMacAddressEx() {
    CScopeLog trace("CMacAddress::GetMacAddressEx");
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_compact.empty()) {
        std::string text = LookUpHyphenated();
        CStaticPubFunc::ReplaceAllA(text, "-", "");
        g_compact = text;
    }
    LogPrintfA("stringMacAddress(%s)", g_compact);
    return g_compact.c_str();
}

bool CMacAddress::GetMacByNetBIOS(std::string& out) {
    CScopeLog trace("CMacAddress::GetMacByNetBIOS");
    NCB ncb;
    std::memset(&ncb, 0, sizeof(ncb));
    LANA_ENUM lanas;
    std::memset(&lanas, 0, sizeof(lanas));
    ncb.ncb_command = NCBENUM;
    ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&lanas);
    ncb.ncb_length = sizeof(lanas);
    if (Netbios(&ncb) != NRC_GOODRET) return false;
    for (UCHAR i = 0; i < lanas.length; ++i)
        if (GetAdapterInfo(lanas.lana[i], out)) return true;
    return false;
}

bool CMacAddress::GetAdapterInfo(unsigned char lana, std::string& out) {
    CScopeLog trace("CMacAddress::GetAdapterInfo");
    NCB ncb;
    std::memset(&ncb, 0, sizeof(ncb));
    ncb.ncb_command = NCBRESET;
    ncb.ncb_lana_num = lana;
    if (Netbios(&ncb) != NRC_GOODRET) return false;
    UCHAR status[600] = {};
    std::memset(&ncb, 0, sizeof(ncb));
    ncb.ncb_command = NCBASTAT;
    ncb.ncb_lana_num = lana;
    std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
    ncb.ncb_callname[0] = '*';
    ncb.ncb_buffer = status;
    ncb.ncb_length = sizeof(status);
    if (Netbios(&ncb) != NRC_GOODRET) return false;
    out = Format(reinterpret_cast<const ADAPTER_STATUS*>(status)->adapter_address);
    return true;
}

bool CMacAddress::GetMacByGetAdaptersInfo(std::string& out) {
    CScopeLog trace("CMacAddress::GetMacByGetAdaptersInfo");
    ULONG size = sizeof(IP_ADAPTER_INFO);
    std::vector<unsigned char> buffer(size);
    ULONG result = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        result = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
    }
    if (result != ERROR_SUCCESS) return false;
    for (auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()); info; info = info->Next) {
        if (info->Type != MIB_IF_TYPE_ETHERNET || info->AddressLength != 6) continue;
        out = Format(info->Address);
        return true;
    }
    return false;
}

bool CMacAddress::GetMacByGetAdaptersAddresses(std::string& out) {
    CScopeLog trace("CMacAddress::GetMacByGetAdaptersAddresses");
    ULONG size = 4;
    std::vector<unsigned char> buffer(size, 0);
    ULONG result =
        GetAdaptersAddresses(0, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        result = GetAdaptersAddresses(0, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()),
                                      &size);
    }
    if (result != ERROR_SUCCESS) return false;
    for (auto* entry = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()); entry; entry = entry->Next) {
        if (entry->PhysicalAddressLength != 6) continue;
        out = Format(entry->PhysicalAddress);
        return true;
    }
    return false;
}
