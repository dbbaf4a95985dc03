#pragma once
// The controller model TORVY2 (VQ-KQ7L) in normal mode: the controller protocol unchanged, its own
// identity, the receiver of the TORVY2, which speaks the controller protocol.
#include "models/DeviceVorbo.h"

class CDeviceTORVY2Dongle : public CDeviceVorbo {
public:
    CDeviceTORVY2Dongle(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);
    ~CDeviceTORVY2Dongle() override;

    int32_t GetVexoDevType() override;
    const wchar_t* GetDeviceName() override;
    const wchar_t* GetDeviceMark() override;
    int32_t GetMacroTriggerKeyNum() override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
};
