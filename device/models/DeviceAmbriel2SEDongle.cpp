#include "models/DeviceAmbriel2SEDongle.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceAmbriel2SEDongle::CDeviceAmbriel2SEDongle(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_AMBRIEL2_SE_DONGLE) {}

int32_t CDeviceAmbriel2SEDongle::GetDevType() { return DT_AMBRIEL2_SE_DONGLE; }

const wchar_t* CDeviceAmbriel2SEDongle::GetDeviceName() { return L"Ambriel2 SE Dongle"; }

bool CDeviceAmbriel2SEDongle::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceAmbriel2SEDongle::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
