#pragma once
// USB device-change notifications: one notifier per registration.
#include <memory>

#include "win32/device.h"

namespace platform::win32::detail {

class UsbNotifier;

// Starts watching USB devices for the window; null with the last error set.
std::shared_ptr<UsbNotifier> StartUsbNotifier(HWND window);
// Stops the notifications; returns without waiting for a send in progress.
void StopUsbNotifier(UsbNotifier& notifier);

// Sends one notification to the window (or the test's sink) and returns its answer.
LRESULT DeliverDeviceChange(HWND window, WPARAM event, const DEV_BROADCAST_DEVICEINTERFACE_W* record);

} // namespace platform::win32::detail
