#pragma once
// The present devices as the setup functions list them, read from sysfs, and the HID collections kept
// for interfaces whose driver has been detached.
#include <string>
#include <vector>

#include <windows.h>

namespace platform::setupapi {

struct PresentDevice {
    std::wstring className;
    GUID classGuid;
    std::vector<std::wstring> hardwareIds;
};

// Every present device in listing order. Reads the collections of every HID interface there is now
// and forgets those of USB devices that have gone.
std::vector<PresentDevice> ListPresentDevices();
// Reads the collections below the USB device of that sysfs name ("1-3.4"); true once every HID
// interface of its descriptors had a HID device to read, or when the device is gone.
bool ReadCollectionsOf(const std::string& usbName);
// Forgets every collection read.
void ForgetCollections();

} // namespace platform::setupapi
