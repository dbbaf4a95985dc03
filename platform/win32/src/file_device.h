#pragma once
// "\\.\" device names (drives, physical drives, optical drives) are opened by the storage layer, which
// registers its opener through win32/device_provider.h.
#include "win32/device_provider.h"
#include "win32/types.h"

namespace platform::win32::detail {

// Replaces the opener; nullptr removes it.
void SetDeviceOpener(DeviceOpener opener);
// CreateFileW's entry for device names.
HANDLE OpenDevice(const DeviceOpenRequest& request);

} // namespace platform::win32::detail
