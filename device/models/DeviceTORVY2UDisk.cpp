#include "models/DeviceTORVY2UDisk.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceTORVY2UDisk::CDeviceTORVY2UDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_TORVY2_UDISK) {}

int32_t CDeviceTORVY2UDisk::GetDevType() { return DT_TORVY2_UDISK; }

const wchar_t* CDeviceTORVY2UDisk::GetDeviceName() { return L"TORVY2"; }

bool CDeviceTORVY2UDisk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceTORVY2UDisk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_UFW});
}
