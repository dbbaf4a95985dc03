// The upgrade disk's presence: its USB device and interface, the SCSI host, target and device below
// them, the disk itself, their /dev nodes and the events a plug and an unplug send.
#include "DiskCore.h"
#include "DiskDescriptors.h"

#include <umockdev.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace simcontroller {
namespace {

constexpr unsigned kBus = 1;
constexpr const char* kRootHub = "/devices/pci0000:00/0000:00:14.0/usb1";
constexpr const char* kSataPort = "/devices/pci0000:00/0000:00:17.0";
constexpr unsigned kDiskSectors = 2048; // a 1 MiB disk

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

std::string Padded(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

void Attach(UMockdevTestbed* testbed, const std::string& node, UMockdevIoctlBase* handler) {
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, node.c_str(), handler, &error)) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot attach the simulated disk: " + message);
    }
}

void AddRecord(UMockdevTestbed* testbed, const std::string& record) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed, record.c_str(), &error)) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot add the simulated disk: " + message);
    }
}

}  // namespace

void DiskCore::PlugLocked() {
    std::lock_guard testbedLock(m_testbed.Lock());
    UMockdevTestbed* testbed = m_testbed.Handle();
    m_diskIndex = m_testbed.TakeDiskIndex();
    const std::string disk = "sd" + std::string(1, char('b' + m_diskIndex % 25));
    const unsigned host = m_diskIndex;
    m_diskNode = "/dev/" + disk;
    m_diskNodes.insert(m_diskNode);

    // The handlers listen before the nodes exist, so that an opener never finds them unserved.
    Attach(testbed, m_diskNode, m_handler);
    m_attachedNodes.push_back(m_diskNode);

    std::string record;
    std::string parent;
    m_sysfsDevices.clear();
    if (m_spec.onUsb) {
        if (!m_port) m_port = m_testbed.TakePort();
        m_deviceNumber = m_testbed.TakeDeviceNumber();
        m_usbNode = Format("/dev/bus/usb/%03u/%03u", kBus, unsigned(m_deviceNumber));
        Attach(testbed, m_usbNode, m_handler);
        m_attachedNodes.push_back(m_usbNode);

        const std::string name = Format("%u-%u", kBus, unsigned(m_port));
        const std::string device = std::string(kRootHub) + "/" + name;
        const std::string interface = device + "/" + name + Format(":1.%u", unsigned(m_spec.interfaceNumber));
        const std::string ids = Format("%04x/%04x/%x", m_spec.vendorId, m_spec.productId, m_spec.bcdDevice);
        record += "P: " + device + "\nN: " + m_usbNode.substr(5) + "\n" +
                  "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\nE: DEVNAME=" + m_usbNode + "\n" +
                  Format("E: BUSNUM=%03u\nE: DEVNUM=%03u\n", kBus, unsigned(m_deviceNumber)) + "E: PRODUCT=" + ids +
                  "\n" + Format("A: busnum=%u\\n\nA: devnum=%u\\n\n", kBus, unsigned(m_deviceNumber)) +
                  Format("A: idVendor=%04x\\n\nA: idProduct=%04x\\n\nA: bcdDevice=%04x\\n\n", m_spec.vendorId,
                         m_spec.productId, m_spec.bcdDevice) +
                  "A: manufacturer=" + m_spec.manufacturer + "\\n\nA: product=" + m_spec.product + "\\n\n" +
                  "A: speed=480\\n\nA: bConfigurationValue=1\\n\nA: bNumInterfaces= 1\\n\nA: bMaxPacketSize0=64\\n\n" +
                  "H: descriptors=" + Hex(DiskSysfsDescriptors(m_spec)) + "\n\n";
        record += "P: " + interface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: INTERFACE=8/6/80\n" +
                  "E: PRODUCT=" + ids + "\n" + Format("A: bInterfaceNumber=%02x\\n\n", m_spec.interfaceNumber) +
                  "A: bAlternateSetting= 0\\n\nA: bInterfaceClass=08\\n\nA: bInterfaceSubClass=06\\n\n" +
                  "A: bInterfaceProtocol=50\\n\nA: bNumEndpoints=02\\n\n\n";
        m_sysfsDevices.push_back("/sys" + device);
        m_sysfsDevices.push_back("/sys" + interface);
        parent = interface;
    } else {
        parent = std::string(kSataPort) + Format("/ata%u", host + 1);
    }
    const std::string hostPath = parent + Format("/host%u", host);
    const std::string target = hostPath + Format("/target%u:0:0", host);
    const std::string scsiDevice = target + Format("/%u:0:0:0", host);
    const std::string block = scsiDevice + "/block/" + disk;
    record += "P: " + hostPath + "\nE: SUBSYSTEM=scsi\nE: DEVTYPE=scsi_host\n\n";
    record += "P: " + target + "\nE: SUBSYSTEM=scsi\nE: DEVTYPE=scsi_target\n\n";
    record += "P: " + scsiDevice + "\nE: SUBSYSTEM=scsi\nE: DEVTYPE=scsi_device\nE: DRIVER=sd\n" +
              "A: vendor=" + Padded(m_spec.inquiryVendor, 8) + "\\n\nA: model=" + Padded(m_spec.inquiryProduct, 16) +
              "\\n\nA: rev=" + Padded(m_spec.inquiryRevision, 4) + "\\n\nA: type=0\\n\n\n";
    const unsigned minor = 16 * (m_diskIndex + 1);
    record += "P: " + block + "\nN: " + disk + "\nE: SUBSYSTEM=block\nE: DEVTYPE=disk\nE: DEVNAME=" + m_diskNode +
              Format("\nE: MAJOR=8\nE: MINOR=%u\nA: dev=8:%u\\n\n", minor, minor) +
              Format("A: removable=%d\\n\nA: size=%u\\n\nA: ro=0\\n\n", m_spec.removable ? 1 : 0, kDiskSectors);
    for (const std::string& path : {hostPath, target, scsiDevice, block}) m_sysfsDevices.push_back("/sys" + path);
    AddRecord(testbed, record);
    for (const std::string& path : m_sysfsDevices) umockdev_testbed_uevent(testbed, path.c_str(), "add");

    m_plugged = true;
    m_driverBound = true;
    m_claimedBy = nullptr;
    m_halted.clear();
    m_bulk = Bulk{};
}

void DiskCore::UnplugLocked() {
    m_plugged = false;
    m_driverBound = false;
    m_claimedBy = nullptr;
    m_halted.clear();
    m_bulk = Bulk{};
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
    // Children first: removing a device leaves its children's links behind.
    for (auto it = m_sysfsDevices.rbegin(); it != m_sysfsDevices.rend(); ++it) {
        umockdev_testbed_uevent(testbed, it->c_str(), "remove");
        umockdev_testbed_remove_device(testbed, it->c_str());
    }
    m_sysfsDevices.clear();
    std::error_code ignored;
    std::filesystem::remove(m_testbed.RootDir() + m_diskNode, ignored);
    if (!m_usbNode.empty()) std::filesystem::remove(m_testbed.RootDir() + m_usbNode, ignored);
}

// The kernel's storage driver lets go of the interface: its SCSI disk is gone until it comes back.
void DiskCore::DetachStorageDriver() { m_driverBound = false; }

void DiskCore::AttachStorageDriver() {
    m_driverBound = true;
    m_bulk = Bulk{};
}

}  // namespace simcontroller
