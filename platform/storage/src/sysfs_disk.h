#pragma once
// What sysfs tells about a disk: its place among the physical disks, its bus and the USB mass-storage
// interface behind it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32/ioctl.h"

namespace platform::storage {

// The whole disks of /sys/block in name order, optical drives and the kernel's virtual disks (loop,
// ram, device-mapper …) left out: "\\.\PHYSICALDRIVEn" is entry n.
std::vector<std::string> PhysicalDiskNames();

// `blockPath` is the resolved sysfs folder of the disk.
STORAGE_BUS_TYPE BusTypeOf(const std::string& blockPath);

struct UsbStorageLocation {
    uint8_t bus = 0;
    uint8_t address = 0;   // the device number on its bus
    uint8_t interface = 0; // the mass-storage interface the disk hangs below
    uint8_t lun = 0;
};
std::optional<UsbStorageLocation> UsbStorageOf(const std::string& blockPath);

} // namespace platform::storage
