#pragma once
// A controller in upgrade-disk mode: it takes only a UFW image, even when offered other files.
#include "models/DeviceUDisk.h"

class CDeviceFenkHallUDisk : public CDeviceUDisk {
public:
    CDeviceFenkHallUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);

    int32_t GetDevType() override;
    const wchar_t* GetDeviceName() override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
};
