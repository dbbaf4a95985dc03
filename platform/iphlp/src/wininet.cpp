#include <wininet.h>

#include "iphlp/adapter_source.h"

BOOL InternetGetConnectedState(LPDWORD flags, DWORD /*reserved*/) {
    bool connected = false;
    for (const platform::iphlp::Adapter& adapter : platform::iphlp::OrderedAdapters())
        if (!platform::iphlp::IsLoopback(adapter) && adapter.up && adapter.running &&
            (!adapter.ipv4.empty() || adapter.hasIpv6))
            connected = true;
    if (flags) *flags = connected ? INTERNET_CONNECTION_LAN : 0;
    return connected ? TRUE : FALSE;
}
