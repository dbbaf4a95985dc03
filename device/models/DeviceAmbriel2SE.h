#pragma once
// The controller model Ambriel2 SE (VQ-Ambriel2) in normal mode: the controller protocol unchanged, its own
// identity.
#include "models/DeviceVorbo.h"

class CDeviceAmbriel2SE : public CDeviceVorbo {
public:
    CDeviceAmbriel2SE(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);
    ~CDeviceAmbriel2SE() override;

    int32_t GetVexoDevType() override;
    const wchar_t* GetDeviceName() override;
    const wchar_t* GetDeviceMark() override;
    int32_t GetMacroTriggerKeyNum() override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
};
