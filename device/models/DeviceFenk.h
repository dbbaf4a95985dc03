#pragma once
// The controller model Fenk (VQ-FENK) in normal mode: the controller protocol unchanged, its own identity.
#include "models/DeviceVorbo.h"

class CDeviceFenk : public CDeviceVorbo {
public:
    CDeviceFenk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);
    ~CDeviceFenk() override;

    int32_t GetVexoDevType() override;
    const wchar_t* GetDeviceName() override;
    const wchar_t* GetDeviceMark() override;
    int32_t GetMacroTriggerKeyNum() override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
};
