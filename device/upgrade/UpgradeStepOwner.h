#pragma once
// What an upgrade step thread asks of its owner, the device manager: the hand-over to the next step,
// and for the burn-tool step the manager's view of the connected device.
#include <cstdint>

class IUpgradeStepOwner {
public:
    // Called on the finishing step's thread once its step has succeeded.
    virtual bool ReadyForNextUpgradeStep() = 0;
    virtual int32_t GetDevType() = 0;
    virtual int32_t GetVexoDevType() = 0;
    virtual const wchar_t* GetDeviceVersion() = 0;
    virtual bool SetUsbSwitchStatus_Asynchronization(uint8_t status) = 0;
    // Whether a device object is present right now.
    virtual bool IsDevicePresent() = 0;

protected:
    ~IUpgradeStepOwner() = default;
};
