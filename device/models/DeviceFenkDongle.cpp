#include "models/DeviceFenkDongle.h"

#include "DeviceTypes.h"
#include "Log.h"

CDeviceFenkDongle::CDeviceFenkDongle(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceUDisk(owner, hWnd, std::move(helper), DT_FENK_DONGLE) {}

int32_t CDeviceFenkDongle::GetDevType() { return DT_FENK_DONGLE; }

const wchar_t* CDeviceFenkDongle::GetDeviceName() { return L"T217 Dongle"; }

bool CDeviceFenkDongle::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceFenkDongle::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
