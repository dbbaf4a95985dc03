// Serves the "\\.\" names of CreateFileW while this module is loaded.
#include "storage_device.h"
#include "win32/device_provider.h"

// Named in the library's link options, so that every module linking the library carries this unit.
extern "C" const char platform_storage_device_names = 1;

namespace {

struct Registration {
    Registration() { platform::win32::AddDeviceProvider(&platform::storage::OpenStorageDevice); }
    ~Registration() { platform::win32::RemoveDeviceProvider(&platform::storage::OpenStorageDevice); }
};

const Registration registration;

} // namespace
