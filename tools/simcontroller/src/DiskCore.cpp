#include "DiskCore.h"

#include <umockdev.h>

namespace simcontroller {
namespace {

gboolean OnHandleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    return (*static_cast<std::shared_ptr<DiskCore>*>(data))->HandleIoctl(client) ? TRUE : FALSE;
}

void ReleaseCore(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<DiskCore>*>(data); }

}  // namespace

DiskCore::DiskCore(Testbed& testbed, UpgradeDiskSpec spec) : m_testbed(testbed), m_spec(std::move(spec)) {}

DiskCore::~DiskCore() {
    for (auto& [client, state] : m_clients) {
        if (state.held) umockdev_ioctl_data_unref(state.held->pointer);
        g_object_unref(client);
    }
    if (m_context) g_main_context_unref(m_context);
}

void DiskCore::Start() {
    m_handler = umockdev_ioctl_base_new();
    // The handler keeps the core alive for as long as umockdev may still call it.
    const gulong handlerId =
        g_signal_connect_data(m_handler, "handle-ioctl", G_CALLBACK(OnHandleIoctl),
                              new std::shared_ptr<DiskCore>(shared_from_this()), ReleaseCore, G_CONNECT_AFTER);
    try {
        Lock lock(m_mutex);
        PlugLocked();
    } catch (...) {
        g_signal_handler_disconnect(m_handler, handlerId);
        g_object_unref(m_handler);
        m_handler = nullptr;
        throw;
    }
}

void DiskCore::Shutdown() {
    {
        Lock lock(m_mutex);
        if (m_plugged) UnplugLocked();
        m_shutdown = true;
        // A host still waiting in a reap gets what ended with the unplug, then ENODEV.
        Kick();
    }
    std::lock_guard testbedLock(m_testbed.Lock());
    for (const std::string& node : m_attachedNodes) umockdev_testbed_detach_ioctl(m_testbed.Handle(), node.c_str(), nullptr);
    g_object_unref(m_handler);
    m_handler = nullptr;
}

std::string DiskCore::DiskNode() const {
    Lock lock(m_mutex);
    return m_diskNode;
}

std::string DiskCore::DiskSysfsPath() const {
    Lock lock(m_mutex);
    return m_plugged ? m_sysfsDevices.back() : std::string();
}

std::string DiskCore::UsbNode() const {
    Lock lock(m_mutex);
    return m_usbNode;
}

std::string DiskCore::UsbSysfsPath() const {
    Lock lock(m_mutex);
    return m_plugged && m_spec.onUsb ? m_sysfsDevices.front() : std::string();
}

void DiskCore::Script(uint8_t opcode, DiskReaction reaction, int times) {
    if (times == 0 || times < SimUpgradeDisk::kAlways) return;
    Lock lock(m_mutex);
    m_scripts[opcode].push_back({reaction, times});
}

void DiskCore::ClearScripts() {
    Lock lock(m_mutex);
    m_scripts.clear();
}

void DiskCore::Unplug() {
    Lock lock(m_mutex);
    if (m_plugged && !m_shutdown) UnplugLocked();
}

void DiskCore::Plug() {
    Lock lock(m_mutex);
    if (!m_plugged && !m_shutdown) PlugLocked();
}

bool DiskCore::IsPlugged() const {
    Lock lock(m_mutex);
    return m_plugged;
}

std::vector<DiskCommand> DiskCore::Commands() const {
    Lock lock(m_mutex);
    return m_commands;
}

Bytes DiskCore::Written() const {
    Lock lock(m_mutex);
    return m_written;
}

Bytes DiskCore::UfwWritten() const {
    Lock lock(m_mutex);
    return m_ufwWritten;
}

int DiskCore::UfwImagesWritten() const {
    Lock lock(m_mutex);
    return m_ufwImages;
}

void DiskCore::ClearRecords() {
    Lock lock(m_mutex);
    m_commands.clear();
    m_written.clear();
    m_ufwWritten.clear();
    m_ufwImages = 0;
}

bool DiskCore::StorageDriverBound() const {
    Lock lock(m_mutex);
    return m_driverBound;
}

bool DiskCore::InterfaceClaimed() const {
    Lock lock(m_mutex);
    return m_claimedBy != nullptr;
}

}  // namespace simcontroller
