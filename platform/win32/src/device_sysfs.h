#pragma once
// What the device and drive functions read from sysfs (under umockdev, its test bed's sysfs); the
// readings device providers share are in win32/device_provider.h.
#include <string>
#include <vector>

#include "win32/device_provider.h"

namespace platform::win32::detail {

// Whether a disk of /sys/block lies below the sysfs device folder `device` (a resolved path).
bool HasDiskBelow(const std::string& device);

} // namespace platform::win32::detail
