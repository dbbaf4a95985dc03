// USB arrivals and removals from libusb hotplug: a private context per registration, an event thread
// whose callback only queues, and a notifier thread that sends one message at a time.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <libusb.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "device_internal.h"
#include "device_sysfs.h"
#include "win32/errors.h"
#include "win32/usb_arrivals.h"
#include "win32/text.h"

namespace platform::win32::detail {

namespace {

using namespace std::chrono_literals;

constexpr auto kDiskWait = 5s;
constexpr auto kDiskPoll = 50ms;

struct UsbEvent {
    bool arrival = false;
    uint8_t bus = 0;
    uint8_t address = 0;
    uint16_t vid = 0;
    uint16_t pid = 0;
    std::vector<uint8_t> ports;
    bool rootHub = false;
    bool massStorage = false;

    int Key() const { return bus << 8 | address; }
};

std::string PortPath(const std::vector<uint8_t>& ports) {
    std::string path;
    for (uint8_t p : ports) path += (path.empty() ? "" : ".") + std::to_string(p);
    return path;
}

std::wstring InterfaceName(const UsbEvent& e) {
    char text[160];
    std::snprintf(text, sizeof text, "\\\\?\\USB#VID_%04X&PID_%04X#%u&%s#{a5dcbf10-6530-11d2-901f-00c04fb951ed}",
                  e.vid, e.pid, static_cast<unsigned>(e.bus), PortPath(e.ports).c_str());
    return Utf8ToWide(text);
}

// The device's folder in sysfs, named by the kernel "<bus>-<port path>".
std::string SysfsFolder(const UsbEvent& e) {
    return SysfsRealPath("/sys/bus/usb/devices/" + std::to_string(e.bus) + "-" + PortPath(e.ports));
}

// The descriptors libusb holds in memory: reading them sends nothing to the device.
bool HasMassStorageInterface(libusb_device* device, uint8_t configurations) {
    for (uint8_t i = 0; i < configurations; ++i) {
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_config_descriptor(device, i, &config) != 0) continue;
        bool found = false;
        for (uint8_t n = 0; n < config->bNumInterfaces && !found; ++n) {
            const libusb_interface& itf = config->interface[n];
            for (int a = 0; a < itf.num_altsetting && !found; ++a)
                found = itf.altsetting[a].bInterfaceClass == LIBUSB_CLASS_MASS_STORAGE;
        }
        libusb_free_config_descriptor(config);
        if (found) return true;
    }
    return false;
}

UsbEvent Describe(libusb_device* device, bool arrival) {
    UsbEvent e;
    e.arrival = arrival;
    e.bus = libusb_get_bus_number(device);
    e.address = libusb_get_device_address(device);
    uint8_t ports[8];
    int n = libusb_get_port_numbers(device, ports, sizeof ports);
    if (n > 0) e.ports.assign(ports, ports + n);
    e.rootHub = n <= 0; // root hubs have no port
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) == 0) {
        e.vid = descriptor.idVendor;
        e.pid = descriptor.idProduct;
        if (arrival) e.massStorage = HasMassStorageInterface(device, descriptor.bNumConfigurations);
    }
    return e;
}

// The USB devices sysfs lists now ("<bus>-<port path>" folders; root hubs and interfaces left out), read
// from their descriptors as libusb reads them.
std::vector<UsbEvent> PresentInSysfs() {
    std::vector<UsbEvent> present;
    DIR* dir = opendir("/sys/bus/usb/devices");
    if (!dir) return present;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        size_t dash = name.find('-');
        if (dash == std::string::npos || dash == 0 || name.find(':') != std::string::npos) continue;
        const std::string folder = "/sys/bus/usb/devices/" + name;
        std::ifstream in(folder + "/descriptors", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string address = SysfsAttribute(folder + "/devnum");
        if (bytes.size() < 18 || address.empty()) continue;
        UsbEvent e;
        e.arrival = true;
        e.bus = static_cast<uint8_t>(std::atoi(name.c_str()));
        e.address = static_cast<uint8_t>(std::atoi(address.c_str()));
        for (size_t at = dash + 1; at < name.size();) {
            size_t dot = name.find('.', at);
            if (dot == std::string::npos) dot = name.size();
            e.ports.push_back(static_cast<uint8_t>(std::atoi(name.substr(at, dot - at).c_str())));
            at = dot + 1;
        }
        e.vid = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
        e.pid = static_cast<uint16_t>(bytes[10] | bytes[11] << 8);
        // Interface descriptors (type 4) carry their class at offset 5.
        for (size_t at = 18; at + 6 <= bytes.size() && bytes[at] > 0; at += bytes[at])
            if (bytes[at + 1] == LIBUSB_DT_INTERFACE && bytes[at + 5] == LIBUSB_CLASS_MASS_STORAGE) e.massStorage = true;
        present.push_back(std::move(e));
    }
    closedir(dir);
    return present;
}

std::mutex g_registryLock;
std::vector<std::weak_ptr<UsbNotifier>> g_registry;

// Held while the observers run, so that a removal waits for a call in progress.
std::mutex g_observersLock;
std::vector<UsbArrivalObserver> g_observers;

void ObserveArrival(const UsbEvent& e) {
    const std::string name = std::to_string(e.bus) + "-" + PortPath(e.ports);
    std::lock_guard g(g_observersLock);
    for (UsbArrivalObserver observer : g_observers) observer(name);
}

} // namespace

class UsbNotifier : public std::enable_shared_from_this<UsbNotifier> {
public:
    explicit UsbNotifier(HWND window) : m_window(window) {}

    bool Start() {
        if (libusb_init(&m_context) != 0) {
            m_context = nullptr;
            SetLastError(ERROR_DEV_NOT_EXIST);
            return false;
        }
        if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) ||
            libusb_hotplug_register_callback(
                m_context,
                static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
                static_cast<libusb_hotplug_flag>(0), LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                LIBUSB_HOTPLUG_MATCH_ANY, &UsbNotifier::OnHotplug, this, &m_callback) != LIBUSB_SUCCESS) {
            libusb_exit(m_context);
            m_context = nullptr;
            SetLastError(ERROR_NOT_SUPPORTED);
            return false;
        }
        TakeSnapshot();
        m_events = std::thread([this] { EventLoop(); });
        std::thread([self = shared_from_this()] { self->NotifyLoop(); }).detach();
        return true;
    }

    void Stop() {
        {
            std::lock_guard g(m_lock);
            if (m_stopped) return;
            m_stopped = true;
        }
        m_wake.notify_all();
        m_stopEvents = true;
        libusb_hotplug_deregister_callback(m_context, m_callback);
        libusb_interrupt_event_handler(m_context);
        m_events.join();
        libusb_exit(m_context);
        m_context = nullptr;
    }

    // Queues what the hotplug stream has not delivered: arrivals of devices present but never known, and
    // removals of known devices that have gone.
    void Rescan(const std::vector<UsbEvent>& present) {
        {
            std::lock_guard g(m_lock);
            if (m_stopped) return;
            std::set<int> arriving, leaving, there;
            for (const auto& e : m_queue) (e.arrival ? arriving : leaving).insert(e.Key());
            for (const auto& e : present) {
                there.insert(e.Key());
                if (!m_names.count(e.Key()) && !arriving.count(e.Key())) m_queue.push_back(e);
            }
            for (const auto& [key, name] : m_names) {
                if (there.count(key) || leaving.count(key)) continue;
                UsbEvent gone;
                gone.bus = static_cast<uint8_t>(key >> 8);
                gone.address = static_cast<uint8_t>(key & 0xff);
                m_queue.push_back(gone);
            }
        }
        m_wake.notify_all();
    }

private:
    static int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event event, void* user) {
        auto* self = static_cast<UsbNotifier*>(user);
        UsbEvent e = Describe(device, event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED);
        {
            std::lock_guard g(self->m_lock);
            self->m_queue.push_back(std::move(e));
        }
        self->m_wake.notify_all();
        return 0;
    }

    // Devices present now are not announced, but their removal later carries the same name.
    void TakeSnapshot() {
        libusb_device** list = nullptr;
        ssize_t count = libusb_get_device_list(m_context, &list);
        std::lock_guard g(m_lock);
        for (ssize_t i = 0; i < count; ++i) {
            UsbEvent e = Describe(list[i], false);
            if (!e.rootHub) m_names[e.Key()] = InterfaceName(e);
        }
        if (count >= 0) libusb_free_device_list(list, 1);
    }

    void EventLoop() {
        while (!m_stopEvents) {
            timeval tv{0, 250000};
            libusb_handle_events_timeout_completed(m_context, &tv, nullptr);
        }
    }

    void NotifyLoop() {
        for (;;) {
            UsbEvent e;
            {
                std::unique_lock lock(m_lock);
                m_wake.wait(lock, [&] { return m_stopped || !m_queue.empty(); });
                if (m_stopped) return;
                e = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (e.rootHub) continue;
            // A device is announced once and its removal sent once, whichever of the hotplug stream and
            // a rescan reports it first; one never announced (a mass-storage device that left before its
            // disk came) has no removal either.
            std::wstring name;
            if (e.arrival) {
                {
                    std::lock_guard g(m_lock);
                    if (m_names.count(e.Key())) continue;
                }
                if (e.massStorage && !WaitForDisk(e)) continue;
                ObserveArrival(e);
                name = InterfaceName(e);
                std::lock_guard g(m_lock);
                if (m_stopped) return;
                if (!m_names.emplace(e.Key(), name).second) continue;
            } else {
                std::lock_guard g(m_lock);
                if (m_stopped) return;
                auto it = m_names.find(e.Key());
                if (it == m_names.end()) continue;
                name = it->second;
                m_names.erase(it);
            }
            Send(e.arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, name);
        }
    }

    // True once a disk has appeared below the device, or when the wait is over; false when the device
    // left first (its queued removal is dropped with the arrival) or the registration ended.
    bool WaitForDisk(const UsbEvent& arrival) {
        auto deadline = std::chrono::steady_clock::now() + kDiskWait;
        for (;;) {
            if (HasDiskBelow(SysfsFolder(arrival))) return true;
            std::unique_lock lock(m_lock);
            for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
                if (!it->arrival && it->Key() == arrival.Key()) {
                    m_queue.erase(it);
                    return false;
                }
            }
            if (m_stopped) return false;
            if (std::chrono::steady_clock::now() >= deadline) return true;
            m_wake.wait_for(lock, kDiskPoll);
        }
    }

    void Send(WPARAM event, const std::wstring& name) {
        const size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (name.size() + 1) * sizeof(wchar_t);
        // The name runs past the declared one-character array, as the record's size says.
        std::vector<std::max_align_t> storage((std::max(size, sizeof(DEV_BROADCAST_DEVICEINTERFACE_W)) +
                                               sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        auto* record = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
        record->dbcc_size = static_cast<DWORD>(size);
        record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        record->dbcc_reserved = 0;
        record->dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
        std::memcpy(reinterpret_cast<char*>(record) + offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name),
                    name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        DeliverDeviceChange(m_window, event, record);
    }

    const HWND m_window;
    libusb_context* m_context = nullptr;
    libusb_hotplug_callback_handle m_callback = 0;
    std::thread m_events;
    std::atomic<bool> m_stopEvents{false};

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<UsbEvent> m_queue;
    bool m_stopped = false;
    std::map<int, std::wstring> m_names; // announced or present at registration, by bus and address
};

std::shared_ptr<UsbNotifier> StartUsbNotifier(HWND window) {
    auto notifier = std::make_shared<UsbNotifier>(window);
    if (!notifier->Start()) return nullptr;
    std::lock_guard g(g_registryLock);
    g_registry.erase(std::remove_if(g_registry.begin(), g_registry.end(), [](const auto& w) { return w.expired(); }),
                     g_registry.end());
    g_registry.push_back(notifier);
    return notifier;
}

void StopUsbNotifier(UsbNotifier& notifier) { notifier.Stop(); }

} // namespace platform::win32::detail

void platform::win32::RescanUsbDevices() {
    using namespace detail;
    std::vector<std::shared_ptr<UsbNotifier>> notifiers;
    {
        std::lock_guard g(g_registryLock);
        for (const auto& w : g_registry)
            if (auto n = w.lock()) notifiers.push_back(std::move(n));
    }
    if (notifiers.empty()) return;
    const auto present = PresentInSysfs();
    for (const auto& n : notifiers) n->Rescan(present);
}

void platform::win32::AddUsbArrivalObserver(UsbArrivalObserver observer) {
    using namespace detail;
    if (!observer) return;
    std::lock_guard g(g_observersLock);
    if (std::find(g_observers.begin(), g_observers.end(), observer) == g_observers.end()) g_observers.push_back(observer);
}

void platform::win32::RemoveUsbArrivalObserver(UsbArrivalObserver observer) {
    using namespace detail;
    std::lock_guard g(g_observersLock);
    g_observers.erase(std::remove(g_observers.begin(), g_observers.end(), observer), g_observers.end());
}
