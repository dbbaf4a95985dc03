#include "models/DeviceVandrelUDisk.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceVandrelUDisk::CDeviceVandrelUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_VANDREL_UDISK) {}

int32_t CDeviceVandrelUDisk::GetDevType() { return DT_VANDREL_UDISK; }

const wchar_t* CDeviceVandrelUDisk::GetDeviceName() { return L"Vandrel"; }

bool CDeviceVandrelUDisk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceVandrelUDisk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_UFW});
}
