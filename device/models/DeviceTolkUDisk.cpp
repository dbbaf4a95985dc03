#include "models/DeviceTolkUDisk.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceTolkUDisk::CDeviceTolkUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_TOLK_UDISK) {}

int32_t CDeviceTolkUDisk::GetDevType() { return DT_TOLK_UDISK; }

const wchar_t* CDeviceTolkUDisk::GetDeviceName() { return L"Tolk"; }

bool CDeviceTolkUDisk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceTolkUDisk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_UFW});
}
