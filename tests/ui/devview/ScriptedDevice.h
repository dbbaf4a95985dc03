#pragma once
// A controller behind IDevice with scripted identity and answers to the connection's two synchronous
// questions; every call is recorded in order.
#include <cstring>
#include <string>

#include "RecordingDevice.h"

namespace devview_test {

class ScriptedDevice : public profile_test::RecordingDevice {
public:
    int type = 0;
    int model = 0;
    bool kvzrAnswers = true;
    uint8_t kvzr = 0x36;
    bool sizeAnswers = true;
    uint32_t profileSize = 280;
    std::wstring version = L"300000";

    bool Mark(const std::string& op, bool result = false) {
        calls.push_back({op, {}, -1});
        return result;
    }

    int32_t GetDevType() override {
        Mark("GetDevType");
        return type;
    }
    int32_t GetVexoDevType() override {
        Mark("GetVexoDevType");
        return model;
    }
    const wchar_t* GetDeviceVersion() override {
        Mark("GetDeviceVersion");
        return version.c_str();
    }
    bool GetKvzrVersion(uint8_t& code) override {
        Mark("GetKvzrVersion");
        if (kvzrAnswers) code = kvzr;
        return kvzrAnswers;
    }
    bool GetProfileSize(uint32_t& board, uint32_t& profile, uint32_t& def) override {
        Mark("GetProfileSize3");
        if (!sizeAnswers) return false;
        board = 16;
        profile = profileSize;
        def = 220;
        return true;
    }
    bool GetProfileSize() override { return Mark("GetProfileSize", true); }
    bool GetDeviceUUID() override { return Mark("GetDeviceUUID", true); }
    bool GetWirelessFlag() override { return Mark("GetWirelessFlag", true); }
    bool GetKVZRVersion() override { return Mark("GetKVZRVersion", true); }
    bool GetDeviceModeInfo() override { return Mark("GetDeviceModeInfo", true); }
    bool GetDevicePowerInfo() override { return Mark("GetDevicePowerInfo", true); }
    bool GetBaseProfile() override { return Mark("GetBaseProfile", true); }
    bool SetTestMode(uint8_t mode) override { return Mark("SetTestMode " + std::to_string(mode), true); }
};

} // namespace devview_test
