#include <atomic>
#include <sys/random.h>

#include "win32/misc.h"

namespace {
std::atomic<bool> g_failNext{false};
constexpr RPC_STATUS kRpcNoEntropy = 1822; // the service could not be reached
}

void platform::test::FailNextGuid() { g_failNext = true; }

RPC_STATUS UuidCreate(UUID* uuid) {
    if (g_failNext.exchange(false)) return kRpcNoEntropy;
    uint8_t bytes[16];
    for (;;) {
        size_t got = 0;
        while (got < sizeof bytes) {
            ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
            if (n < 0) return kRpcNoEntropy;
            got += static_cast<size_t>(n);
        }
        bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
        bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
        uuid->Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
        uuid->Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
        uuid->Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
        for (int i = 0; i < 8; ++i) uuid->Data4[i] = bytes[8 + i];
        return RPC_S_OK; // the version bits make the nil GUID impossible
    }
}

HRESULT CoCreateGuid(GUID* guid) {
    if (!guid) return E_INVALIDARG;
    return UuidCreate(guid) == RPC_S_OK ? S_OK : E_FAIL;
}
