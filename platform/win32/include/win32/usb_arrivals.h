#pragma once
// Listings that must see a USB device before the window that watches arrivals can claim it.
#include <string>

namespace platform::win32 {
// Each observer is called on a device notifier's thread with the device's sysfs name ("1-3.4") before
// its arrival is sent to the window, and the arrival waits for it. Removal waits for a call in progress.
using UsbArrivalObserver = void (*)(const std::string& sysfsName);
void AddUsbArrivalObserver(UsbArrivalObserver observer);
void RemoveUsbArrivalObserver(UsbArrivalObserver observer);
} // namespace platform::win32
