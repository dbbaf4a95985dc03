// Device-information sets: a snapshot of the present devices, taken when the set is built.
#include "setupapi.h"

#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "device_tree.h"
#include "layer.h"

namespace platform::setupapi {
namespace {

struct DeviceInfoSet {
    std::vector<PresentDevice> devices;
};

// The layer starts when the module holding the setup functions is loaded, before the device library
// that module loads can claim any interface.
struct LayerLifetime {
    LayerLifetime() { StartLayer(); }
    ~LayerLifetime() { StopLayer(); }
} g_lifetime;

std::mutex g_setsLock;
std::set<DeviceInfoSet*> g_sets;

// Hold g_setsLock.
DeviceInfoSet* Lookup(HDEVINFO set) {
    auto it = g_sets.find(static_cast<DeviceInfoSet*>(set));
    return it == g_sets.end() ? nullptr : *it;
}

// Device nodes of set members: the configuration manager's root is 1.
constexpr DWORD kFirstDevInst = 2;

} // namespace
} // namespace platform::setupapi

using namespace platform::setupapi;

HDEVINFO SetupDiGetClassDevsW(const GUID*, PCWSTR enumerator, HWND, DWORD flags) {
    if (flags != (DIGCF_ALLCLASSES | DIGCF_PRESENT)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return INVALID_HANDLE_VALUE;
    }
    if (enumerator) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    auto* set = new (std::nothrow) DeviceInfoSet;
    if (!set) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    set->devices = ListPresentDevices();
    std::lock_guard g(g_setsLock);
    g_sets.insert(set);
    SetLastError(ERROR_SUCCESS);
    return set;
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, PSP_DEVINFO_DATA data) {
    std::lock_guard g(g_setsLock);
    DeviceInfoSet* s = Lookup(set);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (index >= s->devices.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    data->ClassGuid = s->devices[index].classGuid;
    data->DevInst = kFirstDevInst + index;
    data->Reserved = index;
    return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA data, DWORD property,
                                       PDWORD regDataType, PBYTE buffer, DWORD bufferSize,
                                       PDWORD requiredSize) {
    std::lock_guard g(g_setsLock);
    DeviceInfoSet* s = Lookup(set);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA) || data->Reserved >= s->devices.size() ||
        data->DevInst != kFirstDevInst + data->Reserved || (!buffer && bufferSize != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const PresentDevice& device = s->devices[data->Reserved];
    std::wstring value;
    DWORD type;
    if (property == SPDRP_CLASS) {
        type = REG_SZ;
        value = device.className;
        value += L'\0';
    } else if (property == SPDRP_HARDWAREID) {
        type = REG_MULTI_SZ;
        for (const auto& id : device.hardwareIds) {
            value += id;
            value += L'\0';
        }
        value += L'\0';
    } else {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    const DWORD needed = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (requiredSize) *requiredSize = needed;
    if (regDataType) *regDataType = type;
    if (bufferSize < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, value.data(), needed);
    return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set) {
    DeviceInfoSet* s;
    {
        std::lock_guard g(g_setsLock);
        s = Lookup(set);
        if (!s) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        g_sets.erase(s);
    }
    delete s;
    return TRUE;
}
