#include "models/DeviceAmbriel2ProUDisk.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceAmbriel2ProUDisk::CDeviceAmbriel2ProUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_AMBRIEL2_PRO_UDISK) {}

int32_t CDeviceAmbriel2ProUDisk::GetDevType() { return DT_AMBRIEL2_PRO_UDISK; }

const wchar_t* CDeviceAmbriel2ProUDisk::GetDeviceName() { return L"Ambriel2 Pro"; }

bool CDeviceAmbriel2ProUDisk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceAmbriel2ProUDisk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_UFW});
}
