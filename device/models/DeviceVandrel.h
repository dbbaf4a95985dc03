#pragma once
// The controller model Solvex (VQ-WQZ8) in normal mode: the controller protocol unchanged, its own
// identity.
#include "models/DeviceVorbo.h"

class CDeviceVandrel : public CDeviceVorbo {
public:
    CDeviceVandrel(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);
    ~CDeviceVandrel() override;

    int32_t GetVexoDevType() override;
    const wchar_t* GetDeviceName() override;
    const wchar_t* GetDeviceMark() override;
    int32_t GetMacroTriggerKeyNum() override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
};
