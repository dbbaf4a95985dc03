#include "models/DeviceAmbriel2ProDongle.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceAmbriel2ProDongle::CDeviceAmbriel2ProDongle(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_AMBRIEL2_PRO_DONGLE) {}

int32_t CDeviceAmbriel2ProDongle::GetDevType() { return DT_AMBRIEL2_PRO_DONGLE; }

const wchar_t* CDeviceAmbriel2ProDongle::GetDeviceName() { return L"NV4D Dongle"; }

bool CDeviceAmbriel2ProDongle::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceAmbriel2ProDongle::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
