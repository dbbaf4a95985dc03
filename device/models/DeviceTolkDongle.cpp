#include "models/DeviceTolkDongle.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceTolkDongle::CDeviceTolkDongle(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_TOLK_DONGLE) {}

int32_t CDeviceTolkDongle::GetDevType() { return DT_TOLK_DONGLE; }

const wchar_t* CDeviceTolkDongle::GetDeviceName() { return L"KW35 Dongle"; }

bool CDeviceTolkDongle::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceTolkDongle::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
