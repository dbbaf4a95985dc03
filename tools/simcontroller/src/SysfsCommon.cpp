#include "SysfsCommon.h"

#include <umockdev.h>

#include <stdexcept>

namespace simcontroller::sysfs {
namespace {

std::string Ids(const UsbDevice& device) {
    return Format("%04x/%04x/%x", device.vendorId, device.productId, device.bcdDevice);
}

}  // namespace

std::string Hex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

void AttachIoctl(UMockdevTestbed* testbed, const std::string& node, UMockdevIoctlBase* handler, const char* what) {
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, node.c_str(), handler, &error)) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error(std::string("cannot attach the simulated ") + what + ": " + message);
    }
}

void AddRecord(UMockdevTestbed* testbed, const std::string& record, const char* what) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed, record.c_str(), &error)) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error(std::string("cannot add the simulated ") + what + ": " + message);
    }
}

std::string UsbDeviceRecord(const UsbDevice& device) {
    return "P: " + device.path + "\nN: " + device.devnode.substr(5) + "\n" +
           "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\nE: DEVNAME=" + device.devnode + "\n" +
           Format("E: BUSNUM=%03u\nE: DEVNUM=%03u\n", kBus, device.deviceNumber) + "E: PRODUCT=" + Ids(device) +
           "\n" + Format("A: busnum=%u\\n\nA: devnum=%u\\n\n", kBus, device.deviceNumber) +
           Format("A: idVendor=%04x\\n\nA: idProduct=%04x\\n\nA: bcdDevice=%04x\\n\n", device.vendorId,
                  device.productId, device.bcdDevice) +
           "A: manufacturer=" + device.manufacturer + "\\n\nA: product=" + device.product + "\\n\n" +
           Format("A: speed=%u\\n\n", device.speed) +
           "A: bConfigurationValue=1\\n\nA: bNumInterfaces= 1\\n\nA: bMaxPacketSize0=64\\n\n" +
           "H: descriptors=" + Hex(device.descriptors) + "\n\n";
}

std::string UsbInterfaceRecord(const std::string& path, const UsbDevice& device, unsigned number, unsigned klass,
                               unsigned subclass, unsigned protocol) {
    return "P: " + path + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n" +
           Format("E: INTERFACE=%u/%u/%u\n", klass, subclass, protocol) + "E: PRODUCT=" + Ids(device) + "\n" +
           Format("A: bInterfaceNumber=%02x\\n\n", number) + "A: bAlternateSetting= 0\\n\n" +
           Format("A: bInterfaceClass=%02x\\n\nA: bInterfaceSubClass=%02x\\n\n", klass, subclass) +
           Format("A: bInterfaceProtocol=%02x\\n\n", protocol) + "A: bNumEndpoints=02\\n\n";
}

}  // namespace simcontroller::sysfs
