#pragma once
// What the device and drive functions read from sysfs (under umockdev, its test bed's sysfs).
#include <string>
#include <vector>

namespace platform::win32::detail {

// The entries of /sys/block, sorted by name.
std::vector<std::string> BlockDeviceNames();
// The resolved path of a sysfs entry; empty when it does not exist.
std::string SysfsRealPath(const std::string& path);
// An attribute's first line; empty when it cannot be read.
std::string SysfsAttribute(const std::string& path);
// Whether a disk of /sys/block lies below the sysfs device folder `device` (a resolved path).
bool HasDiskBelow(const std::string& device);

} // namespace platform::win32::detail
