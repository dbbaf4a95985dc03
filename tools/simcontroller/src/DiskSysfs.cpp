// The upgrade disk's presence: its USB device and interface, the SCSI host, target and device below
// them, the disk itself, their /dev nodes and the events a plug and an unplug send.
#include "DiskCore.h"
#include "DiskDescriptors.h"
#include "SysfsCommon.h"

#include <umockdev.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace simcontroller {
using sysfs::Format;
using sysfs::kBus;

namespace {

constexpr const char* kSataPort = "/devices/pci0000:00/0000:00:17.0";
constexpr unsigned kDiskSectors = 2048; // a 1 MiB disk
constexpr const char* kWhat = "disk";

std::string Padded(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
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
    sysfs::AttachIoctl(testbed, m_diskNode, m_handler, kWhat);
    m_attachedNodes.push_back(m_diskNode);

    std::string record;
    std::string parent;
    m_sysfsDevices.clear();
    if (m_spec.onUsb) {
        if (!m_port) m_port = m_testbed.TakePort();
        m_deviceNumber = m_testbed.TakeDeviceNumber();
        m_usbNode = Format("/dev/bus/usb/%03u/%03u", kBus, unsigned(m_deviceNumber));
        sysfs::AttachIoctl(testbed, m_usbNode, m_handler, kWhat);
        m_attachedNodes.push_back(m_usbNode);

        const std::string name = Format("%u-%u", kBus, unsigned(m_port));
        const std::string device = std::string(sysfs::kRootHub) + "/" + name;
        const std::string interface = device + "/" + name + Format(":1.%u", unsigned(m_spec.interfaceNumber));
        const sysfs::UsbDevice usb{device,
                                   m_usbNode,
                                   unsigned(m_deviceNumber),
                                   m_spec.vendorId,
                                   m_spec.productId,
                                   m_spec.bcdDevice,
                                   m_spec.manufacturer,
                                   m_spec.product,
                                   480,
                                   DiskSysfsDescriptors(m_spec)};
        record += sysfs::UsbDeviceRecord(usb) +
                  sysfs::UsbInterfaceRecord(interface, usb, m_spec.interfaceNumber, 8, 6, 0x50) + "\n";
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
    sysfs::AddRecord(testbed, record, kWhat);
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
    for (auto& [client, state] : m_clients) usbfs::ShutDown(state.pending, state.completed);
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
