#pragma once
// A controller behind IDevice with scripted identity and answers to the connection's questions: the
// queued protocol-code and profile-size questions are answered with reply blocks posted to the window
// the fixture names, as the device library posts them; every call is recorded in order.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "RecordingDevice.h"
#include "WindowMessages.h"

namespace devview_test {

// The window the scripted devices post their replies to; none posts while it is null.
inline HWND g_replyWindow = nullptr;

class ScriptedDevice : public profile_test::RecordingDevice {
public:
    int type = 0;
    int model = 0;
    bool kvzrAnswers = true;
    uint8_t kvzr = 0x36;
    bool sizeAnswers = true;
    uint32_t profileSize = 280;
    std::wstring version = L"300000";
    bool resetTaken = true;  // the transport takes the reset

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
    bool GetProfileSize() override {
        Mark("GetProfileSize");
        if (sizeAnswers)
            Reply(WM_GetProfileSizeResponse, {0xA5, 0x0A, 0xD3, 16, 0, uint8_t(profileSize), uint8_t(profileSize >> 8),
                                              220, 0, 0});
        return true;
    }
    bool GetDeviceUUID() override { return Mark("GetDeviceUUID", true); }
    bool GetWirelessFlag() override { return Mark("GetWirelessFlag", true); }
    bool GetKVZRVersion() override {
        Mark("GetKVZRVersion");
        if (kvzrAnswers) Reply(WM_GetKVZRVersionResponse, {0xA5, 0x05, 0x0B, kvzr, 0});
        return true;
    }
    bool GetDeviceModeInfo() override { return Mark("GetDeviceModeInfo", true); }
    bool GetDevicePowerInfo() override { return Mark("GetDevicePowerInfo", true); }
    bool GetBaseProfile() override { return Mark("GetBaseProfile", true); }
    bool Reset() override { return Mark("Reset", resetTaken); }
    bool SetTestMode(uint8_t mode) override { return Mark("SetTestMode " + std::to_string(mode), true); }

private:
    // The window releases the block through the fixture's counting release; the device keeps it.
    void Reply(UINT message, std::vector<uint8_t> bytes) {
        if (!g_replyWindow) return;
        m_replies.push_back(std::make_unique<std::vector<uint8_t>>(std::move(bytes)));
        PostMessageW(g_replyWindow, message, reinterpret_cast<WPARAM>(m_replies.back()->data()), 0);
    }
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_replies;
};

} // namespace devview_test
