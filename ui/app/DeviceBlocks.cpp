#include "app/DeviceBlocks.h"

#include <atomic>

#include "WindowMessages.h"

namespace {

std::atomic<DeviceBlockReleaser> g_releaser{nullptr};

// The device messages, each with where its block is: lParam for the key record, wParam for the others.
constexpr struct {
    UINT message;
    bool inLParam;
} kDeviceMessages[] = {
    {WM_TRANS_GAMEPAD_KEY, true},
    {WM_GamepadKeyReport, false},
    {WM_DeviceLastConfigReport, false},
    {WM_GetDevicePowerInfoResponse, false},
    {WM_GetKVZRVersionResponse, false},
    {WM_SetTestModeResponse, false},
    {WM_DeviceResetResponse, false},
    {WM_DeviceCalibrationResponse, false},
    {WM_GetProfileSizeResponse, false},
    {WM_GetDeviceModeInfoResponse, false},
    {WM_GetDeviceUUIDResponse, false},
    {WM_RateOfReturnResponse, false},
    {WM_GetStepAccuracyResponse, false},
    {WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse, false},
    {WM_GetWirelessFlagResponse, false},
    {WM_ReceiveMacroRecordDataPerFrame, false},
};

} // namespace

DeviceBlockReleaser SetDeviceBlockReleaser(DeviceBlockReleaser releaser) {
    return g_releaser.exchange(releaser);
}

void* DeviceMessageBlock(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    for (const auto& row : kDeviceMessages)
        if (row.message == uMsg) return reinterpret_cast<void*>(row.inLParam ? lParam : wParam);
    return nullptr;
}

void ReleaseDeviceBlock(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    void* block = DeviceMessageBlock(uMsg, wParam, lParam);
    DeviceBlockReleaser releaser = g_releaser.load();
    if (block && releaser) releaser(block);
}

void ReleaseQueuedDeviceBlocks(HWND hWnd) {
    for (const auto& row : kDeviceMessages) {
        MSG msg;
        while (PeekMessageW(&msg, hWnd, row.message, row.message, PM_REMOVE)) {
            // The quit comes whatever the filter: it stays for the loop it is meant for.
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            ReleaseDeviceBlock(msg.message, msg.wParam, msg.lParam);
        }
    }
}
