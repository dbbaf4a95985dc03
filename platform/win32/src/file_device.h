#pragma once
// "\\.\" device names (drives, physical drives, optical drives) are opened by the storage layer, which
// registers its opener here. Without an opener, CreateFileW on such a name fails with 2.
#include <string>

#include "win32/types.h"

namespace platform::win32::detail {

struct DeviceOpenRequest {
    std::wstring name; // the part after "\\.\": "X:", "PHYSICALDRIVE0", "CDROM0"
    DWORD access;
    DWORD share;
    DWORD disposition;
    DWORD flagsAndAttributes;
    bool inheritable;
};

// Returns a handle (usually through InsertForFd with an FdObject) or INVALID_HANDLE_VALUE with the last
// error set.
using DeviceOpener = HANDLE (*)(const DeviceOpenRequest& request);

// Replaces the opener; nullptr removes it.
void SetDeviceOpener(DeviceOpener opener);
// CreateFileW's entry for device names.
HANDLE OpenDevice(const DeviceOpenRequest& request);

} // namespace platform::win32::detail
