#include "models/DeviceFenkHallUDisk.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceFenkHallUDisk::CDeviceFenkHallUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_FENK_HALL_UDISK) {}

int32_t CDeviceFenkHallUDisk::GetDevType() { return DT_FENK_HALL_UDISK; }

const wchar_t* CDeviceFenkHallUDisk::GetDeviceName() { return L"Fenk Hall"; }

bool CDeviceFenkHallUDisk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceFenkHallUDisk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_UFW});
}
