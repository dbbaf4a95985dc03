// The controller's presence on the emulated bus: its sysfs devices, its /dev node and the events a
// plug and an unplug send.
#include "Core.h"
#include "Descriptors.h"

#include <umockdev.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace simcontroller {
namespace {

constexpr unsigned kBus = 1;
constexpr const char* kRootHub = "/devices/pci0000:00/0000:00:14.0/usb1";

std::string Hex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

void AddRecord(UMockdevTestbed* testbed, const std::string& record) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed, record.c_str(), &error)) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot add the simulated device: " + message);
    }
}

}  // namespace

void Core::PlugLocked() {
    std::lock_guard testbedLock(m_testbed.Lock());
    UMockdevTestbed* testbed = m_testbed.Handle();
    if (!m_port) m_port = m_testbed.TakePort();
    else m_firmware.PowerCycle();
    m_deviceNumber = m_testbed.TakeDeviceNumber();
    m_devnode = Format("/dev/bus/usb/%03u/%03u", kBus, unsigned(m_deviceNumber));
    const std::string name = Format("%u-%u", kBus, unsigned(m_port));
    const std::string path = std::string(kRootHub) + "/" + name;
    m_syspath = "/sys" + path;

    // The handler listens before the node exists, so that an opener never finds it unserved.
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, m_devnode.c_str(), m_handler, &error)) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot attach the simulated device: " + message);
    }
    m_attachedNodes.push_back(m_devnode);

    const std::string ids = Format("%04x/%04x/%x", m_model.vendorId, m_model.productId, m_model.bcdDevice);
    AddRecord(testbed,
              "P: " + path + "\n" + "N: " + m_devnode.substr(5) + "\n" +
                  "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n" + "E: DEVNAME=" + m_devnode + "\n" +
                  Format("E: BUSNUM=%03u\nE: DEVNUM=%03u\n", kBus, unsigned(m_deviceNumber)) + "E: PRODUCT=" + ids +
                  "\n" + Format("A: busnum=%u\\n\nA: devnum=%u\\n\n", kBus, unsigned(m_deviceNumber)) +
                  Format("A: idVendor=%04x\\n\nA: idProduct=%04x\\n\nA: bcdDevice=%04x\\n\n", m_model.vendorId,
                         m_model.productId, m_model.bcdDevice) +
                  "A: manufacturer=" + m_model.manufacturer + "\\n\n" + "A: product=" + m_model.product + "\\n\n" +
                  "A: speed=12\\n\nA: bConfigurationValue=1\\n\nA: bNumInterfaces= 1\\n\nA: bMaxPacketSize0=64\\n\n" +
                  "H: descriptors=" + Hex(SysfsDescriptors(m_model)) + "\n\n" + "P: " + path + "/" + name + ":1.0\n" +
                  "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: INTERFACE=3/0/0\nE: PRODUCT=" + ids + "\n" +
                  Format("A: bInterfaceNumber=%02x\\n\n", m_model.interfaceNumber) +
                  "A: bAlternateSetting= 0\\n\nA: bInterfaceClass=03\\n\nA: bInterfaceSubClass=00\\n\n" +
                  "A: bInterfaceProtocol=00\\n\nA: bNumEndpoints=02\\n\n");
    umockdev_testbed_uevent(testbed, m_syspath.c_str(), "add");
    umockdev_testbed_uevent(testbed, (m_syspath + "/" + name + ":1.0").c_str(), "add");

    m_plugged = true;
    ++m_plugGeneration;
    m_halted.clear();
    m_claimedBy = nullptr;
    m_driverBound = false;
    if (m_model.kernelDriverBound) AddHidNode();
}

void Core::UnplugLocked() {
    m_plugged = false;
    m_firmware.DropIncoming();
    m_inQueue.clear();
    m_halted.clear();
    m_claimedBy = nullptr;
    // Transfers in flight end as the kernel ends them when a device goes: shut down.
    for (auto& [client, state] : m_clients) {
        for (Urb& urb : state.pending) {
            urb.status = -ESHUTDOWN;
            urb.actualLength = 0;
            urb.data.clear();
            state.completed.push_back(std::move(urb));
        }
        state.pending.clear();
    }
    Kick();

    std::lock_guard testbedLock(m_testbed.Lock());
    UMockdevTestbed* testbed = m_testbed.Handle();
    const std::string interface = m_syspath + "/" + Format("%u-%u", kBus, unsigned(m_port)) + ":1.0";
    RemoveHidNode();
    // Children first: removing a device leaves its children's bus links behind.
    umockdev_testbed_uevent(testbed, interface.c_str(), "remove");
    umockdev_testbed_remove_device(testbed, interface.c_str());
    umockdev_testbed_uevent(testbed, m_syspath.c_str(), "remove");
    umockdev_testbed_remove_device(testbed, m_syspath.c_str());
    std::error_code ignored;
    std::filesystem::remove(m_testbed.RootDir() + m_devnode, ignored);
    m_recorded.notify_all();
}

// The HID driver's device below the interface: present while the kernel driver holds the interface.
void Core::AddHidNode() {
    UMockdevTestbed* testbed = m_testbed.Handle();
    const std::string interface = m_syspath.substr(4) + "/" + Format("%u-%u", kBus, unsigned(m_port)) + ":1.0";
    const std::string name = Format("0003:%04X:%04X.%04X", m_model.vendorId, m_model.productId, ++m_hidSequence);
    AddRecord(testbed, "P: " + interface + "/" + name + "\n" + "E: SUBSYSTEM=hid\nE: DRIVER=hid-generic\n" +
                           Format("E: HID_ID=0003:%08X:%08X\n", m_model.vendorId, m_model.productId) +
                           "E: HID_NAME=" + m_model.manufacturer + " " + m_model.product + "\n" +
                           "H: report_descriptor=" + Hex(ReportDescriptor(m_model)) + "\n");
    m_hidPath = "/sys" + interface + "/" + name;
    umockdev_testbed_uevent(testbed, m_hidPath.c_str(), "add");
    m_hidPresent = true;
    m_driverBound = true;
}

void Core::RemoveHidNode() {
    if (m_hidPresent) {
        UMockdevTestbed* testbed = m_testbed.Handle();
        umockdev_testbed_uevent(testbed, m_hidPath.c_str(), "remove");
        umockdev_testbed_remove_device(testbed, m_hidPath.c_str());
        m_hidPresent = false;
    }
    m_driverBound = false;
}

}  // namespace simcontroller
