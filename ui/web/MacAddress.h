#pragma once
// The computer's identity for the web service: the MAC address of one network adapter, looked up once
// per process (NetBIOS adapter status, then the adapter-information list, then the adapter-addresses
// list) and kept. Thread-safe. While no address is found, every call looks again.
#include <string>

class CMacAddress {
public:
    // 12 upper-case hexadecimal digits ("001A2B3C4D5E"); empty when no adapter has an address. The
    // text stays valid for the life of the process.
    static const char* GetMacAddressEx();
    // The same address with hyphens ("00-1A-2B-3C-4D-5E"); empty when none is found.
    static std::string GetMacAddress();

    // The lookup methods; each writes `out` only when it finds an address.
    static bool GetMacByNetBIOS(std::string& out);
    static bool GetAdapterInfo(unsigned char lana, std::string& out);
    static bool GetMacByGetAdaptersInfo(std::string& out);
    static bool GetMacByGetAdaptersAddresses(std::string& out);
};
