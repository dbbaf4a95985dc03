#include "models/DeviceVandrelDongle.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceVandrelDongle::CDeviceVandrelDongle(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_VANDREL_DONGLE) {}

int32_t CDeviceVandrelDongle::GetDevType() { return DT_VANDREL_DONGLE; }

const wchar_t* CDeviceVandrelDongle::GetDeviceName() { return L"HJ94 Dongle"; }

bool CDeviceVandrelDongle::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceVandrelDongle::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
