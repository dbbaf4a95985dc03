#pragma once
// The USB descriptors of a simulated controller: one configuration with one HID interface holding an
// interrupt IN and an interrupt OUT endpoint.
#include "simcontroller/Model.h"

#include <optional>

namespace simcontroller {

Bytes DeviceDescriptor(const ModelSpec& model);
Bytes ConfigurationDescriptor(const ModelSpec& model);
Bytes HidDescriptor(const ModelSpec& model);
// A vendor collection with one input and one output report of reportSize bytes.
Bytes ReportDescriptor(const ModelSpec& model);
// String descriptor 0 (the language list) or the manufacturer (1), product (2) or serial (3) text.
std::optional<Bytes> StringDescriptor(const ModelSpec& model, uint8_t index);
// What sysfs shows as "descriptors": the device descriptor followed by the configuration.
Bytes SysfsDescriptors(const ModelSpec& model);

}  // namespace simcontroller
