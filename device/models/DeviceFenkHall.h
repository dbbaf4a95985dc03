#pragma once
// The controller model FenkHall (VQ-FENK_L) in normal mode: the controller protocol unchanged, its own
// identity.
#include "models/DeviceVorbo.h"

class CDeviceFenkHall : public CDeviceVorbo {
public:
    CDeviceFenkHall(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);
    ~CDeviceFenkHall() override;

    int32_t GetVexoDevType() override;
    const wchar_t* GetDeviceName() override;
    const wchar_t* GetDeviceMark() override;
    int32_t GetMacroTriggerKeyNum() override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
};
