#include "models/DeviceAmbriel2SEUDisk.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceAmbriel2SEUDisk::CDeviceAmbriel2SEUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_AMBRIEL2_SE_UDISK) {}

int32_t CDeviceAmbriel2SEUDisk::GetDevType() { return DT_AMBRIEL2_SE_UDISK; }

const wchar_t* CDeviceAmbriel2SEUDisk::GetDeviceName() { return L"Ambriel2 SE"; }

bool CDeviceAmbriel2SEUDisk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceAmbriel2SEUDisk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_UFW});
}
