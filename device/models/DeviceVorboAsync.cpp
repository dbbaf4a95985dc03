// The asynchronous operations: one short command queued without waiting. Whatever the controller
// answers comes back through the receive callbacks.
#include "models/DeviceVorbo.h"

#include <vector>

#include "Log.h"
#include "protocol/PacketFormat.h"
#include "transport/UsbCmdHelper.h"

bool CDeviceVorbo::SendShortNoWait(uint8_t command, std::initializer_list<uint8_t> params, bool longReply) {
    std::vector<uint8_t> packet = {0xA5, uint8_t(params.size() + 4), command};
    packet.insert(packet.end(), params.begin(), params.end());
    uint8_t sum = 0;
    for (uint8_t byte : packet) sum = uint8_t(sum + byte);
    packet.push_back(sum);
    if (!m_pCmdHelper) {
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    // False when the transport did not take the command: it never reaches the controller.
    if (!longReply) return m_pCmdHelper->SendCmdOnlyNoWait(packet.data(), uint16_t(packet.size()));
    // A read answered in frames keeps the next command back until its last frame has come.
    const uint8_t key[] = {LongPacketLayout::kMark, command};
    return m_pCmdHelper->SendCmdOnlyNoWait(packet.data(), uint16_t(packet.size()), key, int32_t(sizeof key));
}

bool CDeviceVorbo::GetProfileSize() {
    CScopeLog trace("CDeviceVorbo::GetProfileSize");
    return SendShortNoWait(0xD3, {});
}

bool CDeviceVorbo::Save2Device() {
    CScopeLog trace("CDeviceVorbo::Save2Device");
    LogPrintfA("真正的写到设备里，设备重启后配置也在");
    return SendShortNoWait(0x0E, {0x00});
}

bool CDeviceVorbo::Calibration(uint8_t a, uint8_t b) {
    CScopeLog trace("CDeviceVorbo::Calibration");
    return SendShortNoWait(0x1B, {a, b});
}
bool CDeviceVorbo::Reset() {
    CScopeLog trace("CDeviceVorbo::Reset");
    return SendShortNoWait(0x1A, {0x00});
}
bool CDeviceVorbo::GetDeviceModeInfo() {
    CScopeLog trace("CDeviceVorbo::GetDeviceModeInfo");
    return SendShortNoWait(0xE1, {});
}
bool CDeviceVorbo::SetDeviceModeInfo(uint8_t a, uint8_t b) {
    CScopeLog trace("CDeviceVorbo::SetDeviceModeInfo");
    return SendShortNoWait(0xE1, {a, b});
}
bool CDeviceVorbo::GetRateOfReturn() {
    CScopeLog trace("CDeviceVorbo::GetRateOfReturn");
    return SendShortNoWait(0xF6, {});
}
bool CDeviceVorbo::SetRateOfReturn(uint8_t rate) {
    CScopeLog trace("CDeviceVorbo::SetRateOfReturn");
    return SendShortNoWait(0xF6, {rate});
}
bool CDeviceVorbo::GetStepAccuracy() {
    CScopeLog trace("CDeviceVorbo::GetStepAccuracy");
    return SendShortNoWait(0xF7, {});
}

// The controller's flag byte is the inverse of the caller's; the value goes low byte first.
bool CDeviceVorbo::SetStepAccuracy(uint16_t value, bool flag) {
    CScopeLog trace("CDeviceVorbo::SetStepAccuracy");
    return SendShortNoWait(0xF7, {uint8_t(flag ? 0 : 1), uint8_t(value), uint8_t(value >> 8)});
}

bool CDeviceVorbo::SetStepAccuracyEx(uint16_t value, bool flag, uint8_t extra) {
    CScopeLog trace("CDeviceVorbo::SetStepAccuracyEx");
    return SendShortNoWait(0xF7, {uint8_t(flag ? 0 : 1), uint8_t(value), uint8_t(value >> 8), extra});
}

bool CDeviceVorbo::GetDeviceUUID() {
    CScopeLog trace("CDeviceVorbo::GetDeviceUUID");
    return SendShortNoWait(0xEF, {0, 0, 0, 0, 0, 0, 0, 0});
}
bool CDeviceVorbo::GetWirelessFlag() {
    CScopeLog trace("CDeviceVorbo::GetWirelessFlag");
    return SendShortNoWait(0xFA, {});
}
bool CDeviceVorbo::GetBaseProfile() {
    CScopeLog trace("CDeviceVorbo::GetBaseProfile");
    return SendShortNoWait(0xD6, {}, true);
}
bool CDeviceVorbo::Get_SmartStartStop_SmartTriggerLock_Info() {
    CScopeLog trace("CDeviceVorbo::Get_SmartStartStop_SmartTriggerLock_Info");
    return SendShortNoWait(0xF8, {});
}

bool CDeviceVorbo::Set_SmartStartStop_SmartTriggerLock_Info(bool smartStartStop, bool smartTriggerLock, bool third) {
    CScopeLog trace("CDeviceVorbo::Set_SmartStartStop_SmartTriggerLock_Info");
    return SendShortNoWait(0xF8, {uint8_t(smartStartStop ? 1 : 0), uint8_t(smartTriggerLock ? 1 : 0),
                                  uint8_t(third ? 1 : 0)});
}

bool CDeviceVorbo::StartMacroRecord(stMacroRecordParam param) {
    CScopeLog trace("CDeviceVorbo::StartMacroRecord");
    return SendShortNoWait(0xFC, {0x01, param.trigger[0], param.trigger[1], param.trigger[2], param.trigger[3],
                                  uint8_t(param.repeat), uint8_t(param.repeat >> 8)});
}

bool CDeviceVorbo::StopMacroRecord() {
    CScopeLog trace("CDeviceVorbo::StopMacroRecord");
    return SendShortNoWait(0xFC, {0x00});
}
bool CDeviceVorbo::SetTestMode(uint8_t mode) {
    CScopeLog trace("CDeviceVorbo::SetTestMode");
    return SendShortNoWait(0x19, {mode});
}
bool CDeviceVorbo::GetDevicePowerInfo() {
    CScopeLog trace("CDeviceVorbo::GetDevicePowerInfo");
    return SendShortNoWait(0x04, {});
}
// The same bytes as GetStepAccuracy; the answer has the same form.
bool CDeviceVorbo::GetUsbSwitchStatus_Asynchronization() {
    CScopeLog trace("CDeviceVorbo::GetUsbSwitchStatus_Asynchronization");
    return SendShortNoWait(0xF7, {});
}
bool CDeviceVorbo::SetUsbSwitchStatus_Asynchronization(uint8_t status) {
    CScopeLog trace("CDeviceVorbo::SetUsbSwitchStatus_Asynchronization");
    return SendShortNoWait(0xF8, {status});
}
// Its answer sets the protocol code as the synchronous GetKvzrVersion does (OnReceiveDataFromDevice).
bool CDeviceVorbo::GetKVZRVersion() {
    CScopeLog trace("CDeviceVorbo::GetKVZRVersion");
    return SendShortNoWait(0x0B, {});
}
bool CDeviceVorbo::SetReceiveGamepadKeyPressedEvent_Switch_Request(uint8_t on) {
    CScopeLog trace("CDeviceVorbo::SetReceiveGamepadKeyPressedEvent_Switch_Request");
    return SendShortNoWait(0xD2, {on});
}
bool CDeviceVorbo::GetGamepadModeRequest() {
    CScopeLog trace("CDeviceVorbo::GetGamepadModeRequest");
    return SendShortNoWait(0xD4, {});
}
bool CDeviceVorbo::SetGamepadModeRequest(uint8_t a, uint8_t b, uint8_t c) {
    CScopeLog trace("CDeviceVorbo::SetGamepadModeRequest");
    return SendShortNoWait(0xD4, {a, b, c});
}
bool CDeviceVorbo::GetMacroListRequest() {
    CScopeLog trace("CDeviceVorbo::GetMacroListRequest");
    return SendShortNoWait(0xD5, {});
}
bool CDeviceVorbo::GetMacroInfo(uint8_t index) {
    CScopeLog trace("CDeviceVorbo::GetMacroInfo");
    return SendShortNoWait(0xD9, {index}, true);
}
