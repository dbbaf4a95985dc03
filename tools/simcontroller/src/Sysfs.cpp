// The controller's presence on the emulated bus: its sysfs devices, its /dev node and the events a
// plug and an unplug send.
#include "Core.h"
#include "Descriptors.h"
#include "SysfsCommon.h"

#include <umockdev.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace simcontroller {
using sysfs::AddRecord;
using sysfs::Format;
using sysfs::Hex;
using sysfs::kBus;

namespace {

constexpr const char* kWhat = "device";

}  // namespace

void Core::PlugLocked() {
    std::lock_guard testbedLock(m_testbed.Lock());
    UMockdevTestbed* testbed = m_testbed.Handle();
    if (!m_port) m_port = m_testbed.TakePort();
    else m_firmware.PowerCycle();
    m_deviceNumber = m_testbed.TakeDeviceNumber();
    m_devnode = Format("/dev/bus/usb/%03u/%03u", kBus, unsigned(m_deviceNumber));
    const std::string name = Format("%u-%u", kBus, unsigned(m_port));
    const std::string path = std::string(sysfs::kRootHub) + "/" + name;
    m_syspath = "/sys" + path;

    // The handler listens before the node exists, so that an opener never finds it unserved.
    sysfs::AttachIoctl(testbed, m_devnode, m_handler, kWhat);
    m_attachedNodes.push_back(m_devnode);

    const sysfs::UsbDevice device{path,
                                  m_devnode,
                                  unsigned(m_deviceNumber),
                                  m_model.vendorId,
                                  m_model.productId,
                                  m_model.bcdDevice,
                                  m_model.manufacturer,
                                  m_model.product,
                                  12,
                                  SysfsDescriptors(m_model)};
    AddRecord(testbed, sysfs::UsbDeviceRecord(device) +
                           sysfs::UsbInterfaceRecord(path + "/" + name + ":1.0", device, m_model.interfaceNumber, 3, 0, 0),
              kWhat);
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
    for (auto& [client, state] : m_clients) usbfs::ShutDown(state.pending, state.completed);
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
                           "H: report_descriptor=" + Hex(ReportDescriptor(m_model)) + "\n",
              kWhat);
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
