#pragma once
// The controller model TORVY2 (VQ-KQ7L) in normal mode: the controller protocol unchanged, its own
// identity, its UFW image is written before its FOT image.
#include "models/DeviceVorbo.h"

class CDeviceTORVY2 : public CDeviceVorbo {
public:
    CDeviceTORVY2(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);
    ~CDeviceTORVY2() override;

    int32_t GetVexoDevType() override;
    const wchar_t* GetDeviceName() override;
    const wchar_t* GetDeviceMark() override;
    int32_t GetMacroTriggerKeyNum() override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
};
