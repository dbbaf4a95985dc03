#pragma once
// The USB descriptors of the upgrade disk: one configuration with one mass-storage interface (SCSI
// transparent command set, bulk-only transport) holding a bulk IN and a bulk OUT endpoint.
#include "simcontroller/UpgradeDisk.h"

#include <optional>

namespace simcontroller {

Bytes DiskDeviceDescriptor(const UpgradeDiskSpec& spec);
Bytes DiskConfigurationDescriptor(const UpgradeDiskSpec& spec);
// String descriptor 0 (the language list), the manufacturer (1) or the product (2).
std::optional<Bytes> DiskStringDescriptor(const UpgradeDiskSpec& spec, uint8_t index);
// What sysfs shows as "descriptors": the device descriptor followed by the configuration.
Bytes DiskSysfsDescriptors(const UpgradeDiskSpec& spec);

}  // namespace simcontroller
