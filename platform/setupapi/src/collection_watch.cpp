// The layer's start and what it reads at each arrival. The device library claims a controller's
// interfaces soon after the device is announced to its window, which removes their HID devices from
// sysfs; the layer reads their collections first, on the device notifications' own thread, before the
// announcement goes out. It starts no watcher of its own.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "device_tree.h"
#include "layer.h"
#include "setupapi.h"
#include "win32/usb_arrivals.h"

namespace platform::setupapi {
namespace {

using Clock = std::chrono::steady_clock;
// How long an arrival's HID devices may take to appear below it.
constexpr auto kHidWait = std::chrono::seconds(2);
constexpr auto kHidPoll = std::chrono::milliseconds(20);

std::mutex g_layerLock;
bool g_observing = false;
std::atomic<unsigned> g_arrivalsRead{0};

void OnArrival(const std::string& usbName) {
    const auto deadline = Clock::now() + kHidWait;
    while (!ReadCollectionsOf(usbName) && Clock::now() < deadline) std::this_thread::sleep_for(kHidPoll);
    ++g_arrivalsRead;
}

} // namespace

void StartLayer() {
    std::lock_guard g(g_layerLock);
    ForgetCollections();
    // Observing first, so that nothing arriving during the first read goes unseen.
    platform::win32::AddUsbArrivalObserver(&OnArrival);
    g_observing = true;
    ListPresentDevices();
}

void StopLayer() {
    std::lock_guard g(g_layerLock);
    if (g_observing) platform::win32::RemoveUsbArrivalObserver(&OnArrival);
    g_observing = false;
}

} // namespace platform::setupapi

void platform::test::RestartDeviceListing() {
    platform::setupapi::StartLayer();
}

unsigned platform::test::DeviceListingArrivalsRead() {
    return platform::setupapi::g_arrivalsRead;
}
