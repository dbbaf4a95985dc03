#include "DeviceFactory.h"

#include "DeviceTypes.h"
#include "models/DeviceAmbriel2Pro.h"
#include "models/DeviceAmbriel2SE.h"
#include "models/DeviceFenk.h"
#include "models/DeviceFenkHall.h"
#include "models/DeviceTORVY2.h"
#include "models/DeviceTORVY2Dongle.h"
#include "models/DeviceTolk.h"
#include "models/DeviceVandrel.h"

namespace device_factory {

std::shared_ptr<CDeviceVorbo> BuildControllerModel(int32_t model, IUpgradeLauncher* owner, HWND hWnd,
                                                   std::shared_ptr<CUsbCmdHelper> helper) {
    switch (model) {
    case VEXO_VANDREL: return std::make_shared<CDeviceVandrel>(owner, hWnd, std::move(helper));
    case VEXO_TORVY2_DONGLE: return std::make_shared<CDeviceTORVY2Dongle>(owner, hWnd, std::move(helper));
    case VEXO_TORVY2: return std::make_shared<CDeviceTORVY2>(owner, hWnd, std::move(helper));
    case VEXO_FENK_HALL: return std::make_shared<CDeviceFenkHall>(owner, hWnd, std::move(helper));
    case VEXO_FENK: return std::make_shared<CDeviceFenk>(owner, hWnd, std::move(helper));
    case VEXO_AMBRIEL2_SE: return std::make_shared<CDeviceAmbriel2SE>(owner, hWnd, std::move(helper));
    case VEXO_AMBRIEL2_PRO: return std::make_shared<CDeviceAmbriel2Pro>(owner, hWnd, std::move(helper));
    case VEXO_TOLK: return std::make_shared<CDeviceTolk>(owner, hWnd, std::move(helper));
    default: return nullptr;
    }
}

} // namespace device_factory
