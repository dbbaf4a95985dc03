#pragma once
// The sysfs records and node set-up every emulated USB device shares.
#include "simcontroller/Model.h"

#include <cstdint>
#include <cstdio>
#include <string>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;

namespace simcontroller::sysfs {

constexpr unsigned kBus = 1;
constexpr const char* kRootHub = "/devices/pci0000:00/0000:00:14.0/usb1";

std::string Hex(const Bytes& bytes);

std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// `what` names the device in the error thrown when umockdev refuses.
void AttachIoctl(UMockdevTestbed* testbed, const std::string& node, UMockdevIoctlBase* handler, const char* what);
void AddRecord(UMockdevTestbed* testbed, const std::string& record, const char* what);

struct UsbDevice {
    std::string path;  // below /sys
    std::string devnode;
    unsigned deviceNumber;
    unsigned vendorId, productId, bcdDevice;
    std::string manufacturer, product;
    unsigned speed;  // in Mbit/s
    Bytes descriptors;
};
// The USB device's record, closed by a blank line.
std::string UsbDeviceRecord(const UsbDevice& device);
// Its interface's record with two endpoints, not closed.
std::string UsbInterfaceRecord(const std::string& path, const UsbDevice& device, unsigned number, unsigned klass,
                               unsigned subclass, unsigned protocol);

}  // namespace simcontroller::sysfs
