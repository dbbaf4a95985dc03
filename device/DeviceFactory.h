#pragma once
// The device objects the manager builds for what it identified: a controller model class for a mark,
// an upgrade-disk or receiver class for a device type.
#include <memory>

#include <windows.h>

#include "IDevice.h"
#include "models/UpgradeSteps.h"

class CUsbCmdHelper;
class CDeviceVorbo;

namespace device_factory {

// The object of the device-type table; null for the types built without one (8, 9, 18, unknown). A
// plain CDeviceUDisk carries the type it was built for.
std::shared_ptr<IDevice> BuildUDiskDevice(int32_t type, IUpgradeLauncher* owner, HWND hWnd,
                                          std::shared_ptr<CUsbCmdHelper> helper);
// The controller class of a model number; null for 0 and numbers without a class.
std::shared_ptr<CDeviceVorbo> BuildControllerModel(int32_t model, IUpgradeLauncher* owner, HWND hWnd,
                                                   std::shared_ptr<CUsbCmdHelper> helper);

} // namespace device_factory
