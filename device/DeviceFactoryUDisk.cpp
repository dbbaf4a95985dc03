#include "DeviceFactory.h"

#include "DeviceTypes.h"
#include "models/DeviceAmbriel2ProDongle.h"
#include "models/DeviceAmbriel2ProUDisk.h"
#include "models/DeviceAmbriel2SEDongle.h"
#include "models/DeviceAmbriel2SEUDisk.h"
#include "models/DeviceFenkDongle.h"
#include "models/DeviceFenkHallUDisk.h"
#include "models/DeviceFenkUDisk.h"
#include "models/DeviceTORVY2UDisk.h"
#include "models/DeviceTolkDongle.h"
#include "models/DeviceTolkUDisk.h"
#include "models/DeviceUDisk.h"
#include "models/DeviceVandrelDongle.h"
#include "models/DeviceVandrelUDisk.h"

namespace device_factory {

std::shared_ptr<IDevice> BuildUDiskDevice(int32_t type, IUpgradeLauncher* owner, HWND hWnd,
                                          std::shared_ptr<CUsbCmdHelper> helper) {
    switch (type) {
    case DT_QUELVAR_UDISK:
    case DT_KORBIX_UDISK:
    case DT_KORBIX_PRO_UDISK:
    case DT_KORBIX_DONGLE:
    case DT_KORBIX_UDISK_B:
    case DT_KORBIX_PRO_UDISK_B:
    case DT_KORBIX_DONGLE_B:
    case DT_QUELVAR_VARIANT:
    case DT_PRILL_UDISK:
        return std::make_shared<CDeviceUDisk>(owner, hWnd, std::move(helper), type);
    case DT_AMBRIEL2_PRO_UDISK: return std::make_shared<CDeviceAmbriel2ProUDisk>(owner, hWnd, std::move(helper));
    case DT_AMBRIEL2_PRO_DONGLE: return std::make_shared<CDeviceAmbriel2ProDongle>(owner, hWnd, std::move(helper));
    case DT_FENK_UDISK: return std::make_shared<CDeviceFenkUDisk>(owner, hWnd, std::move(helper));
    case DT_FENK_DONGLE: return std::make_shared<CDeviceFenkDongle>(owner, hWnd, std::move(helper));
    case DT_AMBRIEL2_SE_UDISK: return std::make_shared<CDeviceAmbriel2SEUDisk>(owner, hWnd, std::move(helper));
    case DT_AMBRIEL2_SE_DONGLE: return std::make_shared<CDeviceAmbriel2SEDongle>(owner, hWnd, std::move(helper));
    case DT_TOLK_UDISK: return std::make_shared<CDeviceTolkUDisk>(owner, hWnd, std::move(helper));
    case DT_TOLK_DONGLE: return std::make_shared<CDeviceTolkDongle>(owner, hWnd, std::move(helper));
    case DT_FENK_HALL_UDISK: return std::make_shared<CDeviceFenkHallUDisk>(owner, hWnd, std::move(helper));
    // The hall receiver has no class of its own: it is upgraded as the plain receiver is.
    case DT_FENK_HALL_DONGLE: return std::make_shared<CDeviceFenkDongle>(owner, hWnd, std::move(helper));
    case DT_TORVY2_UDISK: return std::make_shared<CDeviceTORVY2UDisk>(owner, hWnd, std::move(helper));
    case DT_VANDREL_UDISK: return std::make_shared<CDeviceVandrelUDisk>(owner, hWnd, std::move(helper));
    case DT_VANDREL_DONGLE: return std::make_shared<CDeviceVandrelDongle>(owner, hWnd, std::move(helper));
    default: return nullptr;
    }
}

} // namespace device_factory
