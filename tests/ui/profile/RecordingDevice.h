#pragma once
// A controller behind IDevice that records every call the adaptor makes, with the bytes of each image
// and macro definition it is handed, and answers profile reads from a scripted image.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "IDevice.h"
#include "PadSetImages.h"

namespace profile_test {

struct DeviceCall {
    std::string op;
    std::vector<uint8_t> bytes; // the image sent, or the macro definition's header and frames
    int index = -1;             // the macro slot
};

class RecordingDevice : public IDevice {
public:
    // What the next profile reads give: the image's leading bytes and the read's result. A failed
    // read scribbles over the caller's buffer, which the adaptor must not take for an image.
    std::vector<uint8_t> readImage;
    bool readSucceeds = true;
    bool macroAnswer = true; // the synchronous macro write's result

    std::vector<DeviceCall> calls;

    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (const DeviceCall& call : calls)
            ops.push_back(call.op);
        return ops;
    }

    int32_t GetDevType() override {
        Note("GetDevType");
        return 0;
    }
    int32_t GetVexoDevType() override {
        Note("GetVexoDevType");
        return 0;
    }
    const wchar_t* GetDeviceName() override {
        Note("GetDeviceName");
        return L"";
    }
    const wchar_t* GetDeviceMark() override {
        Note("GetDeviceMark");
        return L"";
    }
    const wchar_t* GetDeviceVersion() override {
        Note("GetDeviceVersion");
        return L"";
    }
    const wchar_t* GetDeviceInfo() override {
        Note("GetDeviceInfo");
        return L"";
    }
    bool SetDeviceInfo(uint32_t) override { return Note("SetDeviceInfo", false); }
    bool EnableTestMode(int32_t) override { return Note("EnableTestMode", false); }
    void EnableSendKeyMsg(bool) override { Note("EnableSendKeyMsg"); }
    bool GetBaseProfile_240_v34(gamepad_set_240_v34_t& set) override {
        return Read("GetBaseProfile_240_v34", set);
    }
    bool SetBaseProfile_240_v34(const gamepad_set_240_v34_t&) override {
        return Note("SetBaseProfile_240_v34", false);
    }
    bool GetBaseProfile_240_v35(gamepad_set_240_v35_t& set) override {
        return Read("GetBaseProfile_240_v35", set);
    }
    bool SetBaseProfile_240_v35(const gamepad_set_240_v35_t&) override {
        return Note("SetBaseProfile_240_v35", false);
    }
    bool GetBaseProfile_280_v36(gamepad_set_280_v36_t& set) override {
        return Read("GetBaseProfile_280_v36", set);
    }
    bool SetBaseProfile_280_v36(const gamepad_set_280_v36_t&) override {
        return Note("SetBaseProfile_280_v36", false);
    }
    bool GetBaseProfile_484_v37(gamepad_set_484_v37_t& set) override {
        return Read("GetBaseProfile_484_v37", set);
    }
    bool SetBaseProfile_484_v37(const gamepad_set_484_v37_t&) override {
        return Note("SetBaseProfile_484_v37", false);
    }
    bool GetDefProfile_220(uint8_t, gamepad_def_t&) override { return Note("GetDefProfile_220", false); }
    bool SetDefProfile_220(uint8_t index, const gamepad_def_t& def) override {
        return Macro("SetDefProfile_220", index, def);
    }
    bool SetDefProfile_v35(uint8_t index, const gamepad_def_t& def) override {
        return Macro("SetDefProfile_v35", index, def);
    }
    bool StartKeymap(uint8_t) override { return Note("StartKeymap", false); }
    bool GetProfileSize() override { return Note("GetProfileSize", false); }
    bool GetProfileSize(uint32_t&, uint32_t&, uint32_t&) override { return Note("GetProfileSize", false); }
    bool Save2Device() override { return Note("Save2Device", false); }
    bool TestMacroProfileSize(uint32_t&) override { return Note("TestMacroProfileSize", false); }
    bool FirmwareUpgrade(UpgradeFileInfo*, int32_t) override { return Note("FirmwareUpgrade", false); }
    bool StartUpgradeMCU(uint16_t, uint32_t) override { return Note("StartUpgradeMCU", false); }
    bool StopUpgradeMCU() override { return Note("StopUpgradeMCU", false); }
    bool TransferUpgradeData(const uint8_t*, uint32_t) override { return Note("TransferUpgradeData", false); }
    bool Switch2UDisk(bool) override { return Note("Switch2UDisk", false); }
    bool GetUUID(const wchar_t*&) override { return Note("GetUUID", false); }
    bool GetKvzrVersion(uint8_t&) override { return Note("GetKvzrVersion", false); }
    bool SetScreenRecotd(int32_t) override { return Note("SetScreenRecotd", false); }
    int32_t GetMacroTriggerKeyNum() override {
        Note("GetMacroTriggerKeyNum");
        return 0;
    }
    bool Calibration(uint8_t, uint8_t) override { return Note("Calibration", false); }
    bool Reset() override { return Note("Reset", false); }
    bool GetDeviceModeInfo() override { return Note("GetDeviceModeInfo", false); }
    bool SetDeviceModeInfo(uint8_t, uint8_t) override { return Note("SetDeviceModeInfo", false); }
    bool GetRateOfReturn() override { return Note("GetRateOfReturn", false); }
    bool SetRateOfReturn(uint8_t) override { return Note("SetRateOfReturn", false); }
    bool GetStepAccuracy() override { return Note("GetStepAccuracy", false); }
    bool SetStepAccuracy(uint16_t, bool) override { return Note("SetStepAccuracy", false); }
    bool SetStepAccuracyEx(uint16_t, bool, uint8_t) override { return Note("SetStepAccuracyEx", false); }
    bool GetDeviceUUID() override { return Note("GetDeviceUUID", false); }
    bool GetWirelessFlag() override { return Note("GetWirelessFlag", false); }
    bool GetBaseProfile() override { return Note("GetBaseProfile", true); }
    bool SetBaseProfile_240_v34_SendOnly(const gamepad_set_240_v34_t& set) override {
        return Sent("SetBaseProfile_240_v34_SendOnly", set);
    }
    bool SetBaseProfile_240_v35_SendOnly(const gamepad_set_240_v35_t& set) override {
        return Sent("SetBaseProfile_240_v35_SendOnly", set);
    }
    bool SetBaseProfile_280_v36_SendOnly(const gamepad_set_280_v36_t& set) override {
        return Sent("SetBaseProfile_280_v36_SendOnly", set);
    }
    bool SetBaseProfile_484_v37_SendOnly(const gamepad_set_484_v37_t& set) override {
        return Sent("SetBaseProfile_484_v37_SendOnly", set);
    }
    bool SetDefProfile_v35_SendOnly(uint8_t index, const gamepad_def_t& def) override {
        return Macro("SetDefProfile_v35_SendOnly", index, def);
    }
    bool Get_SmartStartStop_SmartTriggerLock_Info() override {
        return Note("Get_SmartStartStop_SmartTriggerLock_Info", false);
    }
    bool Set_SmartStartStop_SmartTriggerLock_Info(bool, bool, bool) override {
        return Note("Set_SmartStartStop_SmartTriggerLock_Info", false);
    }
    bool StartMacroRecord(stMacroRecordParam) override { return Note("StartMacroRecord", false); }
    bool StopMacroRecord() override { return Note("StopMacroRecord", false); }
    bool SetTestMode(uint8_t) override { return Note("SetTestMode", false); }
    bool GetDevicePowerInfo() override { return Note("GetDevicePowerInfo", false); }
    bool GetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t&) override {
        return Note("GetUsbSwitchStatus_SynchronizationReceiveResponse", false);
    }
    bool SetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t) override {
        return Note("SetUsbSwitchStatus_SynchronizationReceiveResponse", false);
    }
    bool GetUsbSwitchStatus_Asynchronization() override {
        return Note("GetUsbSwitchStatus_Asynchronization", false);
    }
    bool SetUsbSwitchStatus_Asynchronization(uint8_t) override {
        return Note("SetUsbSwitchStatus_Asynchronization", false);
    }
    bool GetKVZRVersion() override { return Note("GetKVZRVersion", false); }
    bool SetReceiveGamepadKeyPressedEvent_Switch_Request(uint8_t) override {
        return Note("SetReceiveGamepadKeyPressedEvent_Switch_Request", false);
    }
    bool GetGamepadModeRequest() override { return Note("GetGamepadModeRequest", false); }
    bool SetGamepadModeRequest(uint8_t, uint8_t, uint8_t) override {
        return Note("SetGamepadModeRequest", false);
    }
    bool GetMacroListRequest() override { return Note("GetMacroListRequest", false); }
    bool GetMacroInfo(uint8_t) override { return Note("GetMacroInfo", false); }

private:
    bool Note(const std::string& op, bool result = false) {
        calls.push_back({op, {}, -1});
        return result;
    }
    template <PadSetImage T> bool Read(const std::string& op, T& set) {
        Note(op);
        auto bytes = PadSetBytes(set);
        if (!readSucceeds) {
            std::fill(bytes.begin(), bytes.end(), uint8_t(0xEE));
            return false;
        }
        std::fill(bytes.begin(), bytes.end(), uint8_t(0));
        std::copy_n(readImage.begin(), std::min(readImage.size(), bytes.size()), bytes.begin());
        return true;
    }
    template <PadSetImage T> bool Sent(const std::string& op, const T& set) {
        auto bytes = PadSetBytes(set);
        calls.push_back({op, std::vector<uint8_t>(bytes.begin(), bytes.end()), -1});
        return true;
    }
    bool Macro(const std::string& op, uint8_t index, const gamepad_def_t& def) {
        calls.push_back({op, DefBytes(def), index});
        return op == "SetDefProfile_220" ? macroAnswer : true;
    }

public:
    // A definition as its header bytes, then the frames of both kinds in order.
    static std::vector<uint8_t> DefBytes(const gamepad_def_t& def) {
        const auto* head = reinterpret_cast<const uint8_t*>(&def.head);
        std::vector<uint8_t> bytes(head, head + sizeof def.head);
        for (const auto& frame : def.frames_220) {
            const auto* p = reinterpret_cast<const uint8_t*>(&frame);
            bytes.insert(bytes.end(), p, p + sizeof frame);
        }
        for (const auto& frame : def.frames_v35) {
            const auto* p = reinterpret_cast<const uint8_t*>(&frame);
            bytes.insert(bytes.end(), p, p + sizeof frame);
        }
        return bytes;
    }
};

} // namespace profile_test
