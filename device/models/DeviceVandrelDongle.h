#pragma once
// A receiver found in upgrade-disk mode: it upgrades firmware, FOT image and UFW image in that order.
#include "models/DeviceUDisk.h"

class CDeviceVandrelDongle : public CDeviceUDisk {
public:
    CDeviceVandrelDongle(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);

    int32_t GetDevType() override;
    const wchar_t* GetDeviceName() override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
};
