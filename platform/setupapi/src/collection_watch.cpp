// The layer's start and its arrival watcher. The device library claims a controller's interfaces soon
// after it arrives, which removes their HID devices from sysfs; the watcher reads their collections
// first, on a private libusb context whose hotplug events only this layer handles.
#include <atomic>
#include <chrono>
#include <deque>
#include <libusb.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "device_tree.h"
#include "layer.h"
#include "setupapi.h"

namespace platform::setupapi {
namespace {

using Clock = std::chrono::steady_clock;
// How long an arrival's HID devices may take to appear below it.
constexpr auto kHidWait = std::chrono::seconds(2);

class ArrivalWatcher {
public:
    // False when libusb or its hotplug events are unavailable: listings then read what sysfs shows.
    bool Start() {
        if (libusb_init(&m_context) != 0) {
            m_context = nullptr;
            return false;
        }
        if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) ||
            libusb_hotplug_register_callback(
                m_context, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, static_cast<libusb_hotplug_flag>(0),
                LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                &ArrivalWatcher::OnArrival, this, &m_callback) != LIBUSB_SUCCESS) {
            libusb_exit(m_context);
            m_context = nullptr;
            return false;
        }
        m_thread = std::thread([this] { Run(); });
        return true;
    }

    ~ArrivalWatcher() {
        if (!m_context) return;
        m_stop = true;
        libusb_hotplug_deregister_callback(m_context, m_callback);
        libusb_interrupt_event_handler(m_context);
        m_thread.join();
        libusb_exit(m_context);
    }

    unsigned ArrivalsRead() const { return m_read; }

private:
    struct Pending {
        std::string name;
        Clock::time_point deadline;
    };

    static int LIBUSB_CALL OnArrival(libusb_context*, libusb_device* device, libusb_hotplug_event,
                                     void* user) {
        uint8_t ports[8];
        int n = libusb_get_port_numbers(device, ports, sizeof ports);
        if (n <= 0) return 0; // a root hub
        std::string name = std::to_string(libusb_get_bus_number(device)) + "-";
        for (int i = 0; i < n; ++i)
            name += (i ? "." : "") + std::to_string(ports[i]);
        static_cast<ArrivalWatcher*>(user)->m_pending.push_back({std::move(name), Clock::now() + kHidWait});
        return 0;
    }

    // Events are handled on this thread only, so the pending list needs no lock.
    void Run() {
        while (!m_stop) {
            timeval tv{0, m_pending.empty() ? 250000 : 20000};
            libusb_handle_events_timeout_completed(m_context, &tv, nullptr);
            for (auto it = m_pending.begin(); it != m_pending.end();) {
                if (ReadCollectionsOf(it->name) || Clock::now() >= it->deadline) {
                    ++m_read;
                    it = m_pending.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    libusb_context* m_context = nullptr;
    libusb_hotplug_callback_handle m_callback = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_read{0};
    std::deque<Pending> m_pending;
};

std::mutex g_layerLock;
std::unique_ptr<ArrivalWatcher> g_watcher;

} // namespace

void StartLayer() {
    std::lock_guard g(g_layerLock);
    g_watcher.reset();
    ForgetCollections();
    auto watcher = std::make_unique<ArrivalWatcher>();
    // Watching first, so that nothing arriving during the first read goes unseen.
    if (watcher->Start()) g_watcher = std::move(watcher);
    ListPresentDevices();
}

void StopLayer() {
    std::lock_guard g(g_layerLock);
    g_watcher.reset();
}

} // namespace platform::setupapi

void platform::test::RestartDeviceListing() {
    platform::setupapi::StartLayer();
}

unsigned platform::test::DeviceListingArrivalsRead() {
    using namespace platform::setupapi;
    std::lock_guard g(g_layerLock);
    return g_watcher ? g_watcher->ArrivalsRead() : 0;
}
