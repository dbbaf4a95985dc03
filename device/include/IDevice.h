#pragma once
// The device interface: everything the user interface does with a controller. The device manager and
// every device object implement it; the declaration order is the interface's slot order and is part
// of the contract between the libraries.
#include <cstdint>

#include <windows.h>

#include "MacroDef.h"
#include "PadSetImages.h"
#include "UpgradeFileInfo.h"

// StartMacroRecord's parameter record, passed by value: the four trigger-parameter bytes, then the
// repeat value in 8 ms units.
struct alignas(4) stMacroRecordParam {
    uint8_t trigger[4];
    uint16_t repeat;
};
static_assert(sizeof(stMacroRecordParam) == 8);
static_assert(offsetof(stMacroRecordParam, repeat) == 4);

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual int32_t GetDevType() = 0;
    virtual int32_t GetVexoDevType() = 0;
    virtual const wchar_t* GetDeviceName() = 0;
    virtual const wchar_t* GetDeviceMark() = 0;
    virtual const wchar_t* GetDeviceVersion() = 0;
    virtual const wchar_t* GetDeviceInfo() = 0;
    virtual bool SetDeviceInfo(uint32_t value) = 0;
    virtual bool EnableTestMode(int32_t on) = 0;
    virtual void EnableSendKeyMsg(bool enable) = 0;
    virtual bool GetBaseProfile_240_v34(gamepad_set_240_v34_t& set) = 0;
    virtual bool SetBaseProfile_240_v34(const gamepad_set_240_v34_t& set) = 0;
    virtual bool GetBaseProfile_240_v35(gamepad_set_240_v35_t& set) = 0;
    virtual bool SetBaseProfile_240_v35(const gamepad_set_240_v35_t& set) = 0;
    virtual bool GetBaseProfile_280_v36(gamepad_set_280_v36_t& set) = 0;
    virtual bool SetBaseProfile_280_v36(const gamepad_set_280_v36_t& set) = 0;
    virtual bool GetBaseProfile_484_v37(gamepad_set_484_v37_t& set) = 0;
    virtual bool SetBaseProfile_484_v37(const gamepad_set_484_v37_t& set) = 0;
    virtual bool GetDefProfile_220(uint8_t index, gamepad_def_t& def) = 0;
    virtual bool SetDefProfile_220(uint8_t index, const gamepad_def_t& def) = 0;
    virtual bool SetDefProfile_v35(uint8_t index, const gamepad_def_t& def) = 0;
    virtual bool StartKeymap(uint8_t on) = 0;
    virtual bool GetProfileSize() = 0;
    virtual bool GetProfileSize(uint32_t& boardLength, uint32_t& profileLength, uint32_t& defLength) = 0;
    virtual bool Save2Device() = 0;
    virtual bool TestMacroProfileSize(uint32_t& size) = 0;
    virtual bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) = 0;
    virtual bool StartUpgradeMCU(uint16_t dataSum, uint32_t dataLength) = 0;
    virtual bool StopUpgradeMCU() = 0;
    virtual bool TransferUpgradeData(const uint8_t* data, uint32_t length) = 0;
    virtual bool Switch2UDisk(bool toUDisk) = 0;
    // The text stays valid until the next successful GetUUID of any device object.
    virtual bool GetUUID(const wchar_t*& uuid) = 0;
    virtual bool GetKvzrVersion(uint8_t& version) = 0;
    virtual bool SetScreenRecotd(int32_t on) = 0;
    virtual int32_t GetMacroTriggerKeyNum() = 0;
    virtual bool Calibration(uint8_t a, uint8_t b) = 0;
    virtual bool Reset() = 0;
    virtual bool GetDeviceModeInfo() = 0;
    virtual bool SetDeviceModeInfo(uint8_t a, uint8_t b) = 0;
    virtual bool GetRateOfReturn() = 0;
    virtual bool SetRateOfReturn(uint8_t rate) = 0;
    virtual bool GetStepAccuracy() = 0;
    virtual bool SetStepAccuracy(uint16_t value, bool flag) = 0;
    virtual bool SetStepAccuracyEx(uint16_t value, bool flag, uint8_t extra) = 0;
    virtual bool GetDeviceUUID() = 0;
    virtual bool GetWirelessFlag() = 0;
    virtual bool GetBaseProfile() = 0;
    virtual bool SetBaseProfile_240_v34_SendOnly(const gamepad_set_240_v34_t& set) = 0;
    virtual bool SetBaseProfile_240_v35_SendOnly(const gamepad_set_240_v35_t& set) = 0;
    virtual bool SetBaseProfile_280_v36_SendOnly(const gamepad_set_280_v36_t& set) = 0;
    virtual bool SetBaseProfile_484_v37_SendOnly(const gamepad_set_484_v37_t& set) = 0;
    virtual bool SetDefProfile_v35_SendOnly(uint8_t index, const gamepad_def_t& def) = 0;
    virtual bool Get_SmartStartStop_SmartTriggerLock_Info() = 0;
    virtual bool Set_SmartStartStop_SmartTriggerLock_Info(bool smartStartStop, bool smartTriggerLock, bool third) = 0;
    virtual bool StartMacroRecord(stMacroRecordParam param) = 0;
    virtual bool StopMacroRecord() = 0;
    virtual bool SetTestMode(uint8_t mode) = 0;
    virtual bool GetDevicePowerInfo() = 0;
    virtual bool GetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t& status) = 0;
    virtual bool SetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t status) = 0;
    virtual bool GetUsbSwitchStatus_Asynchronization() = 0;
    virtual bool SetUsbSwitchStatus_Asynchronization(uint8_t status) = 0;
    virtual bool GetKVZRVersion() = 0;
    virtual bool SetReceiveGamepadKeyPressedEvent_Switch_Request(uint8_t on) = 0;
    virtual bool GetGamepadModeRequest() = 0;
    virtual bool SetGamepadModeRequest(uint8_t a, uint8_t b, uint8_t c) = 0;
    virtual bool GetMacroListRequest() = 0;
    virtual bool GetMacroInfo(uint8_t index) = 0;
};

// Hands the device-change notifications of the detector window to the manager.
class IDeviceEventHandler {
public:
    virtual void OnDeviceChangeHandler(UINT eventCode, void* header) = 0;

protected:
    ~IDeviceEventHandler() = default;
};
