#include "models/DeviceFenkUDisk.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceFenkUDisk::CDeviceFenkUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_FENK_UDISK) {}

int32_t CDeviceFenkUDisk::GetDevType() { return DT_FENK_UDISK; }

const wchar_t* CDeviceFenkUDisk::GetDeviceName() { return L"Fenk"; }

bool CDeviceFenkUDisk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceFenkUDisk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_UFW});
}
