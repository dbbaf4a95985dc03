#include "app/DeviceBlocks.h"

#include <atomic>

#include "WindowMessages.h"

namespace {

std::atomic<DeviceBlockReleaser> g_releaser{nullptr};

} // namespace

DeviceBlockReleaser SetDeviceBlockReleaser(DeviceBlockReleaser releaser) {
    return g_releaser.exchange(releaser);
}

void* DeviceMessageBlock(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_TRANS_GAMEPAD_KEY:
        return reinterpret_cast<void*>(lParam);
    case WM_GamepadKeyReport:
    case WM_DeviceLastConfigReport:
    case WM_GetDevicePowerInfoResponse:
    case WM_GetKVZRVersionResponse:
    case WM_SetTestModeResponse:
    case WM_DeviceResetResponse:
    case WM_DeviceCalibrationResponse:
    case WM_GetProfileSizeResponse:
    case WM_GetDeviceModeInfoResponse:
    case WM_GetDeviceUUIDResponse:
    case WM_RateOfReturnResponse:
    case WM_GetStepAccuracyResponse:
    case WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse:
    case WM_GetWirelessFlagResponse:
    case WM_ReceiveMacroRecordDataPerFrame:
        return reinterpret_cast<void*>(wParam);
    default:
        return nullptr;
    }
}

void ReleaseDeviceBlock(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    void* block = DeviceMessageBlock(uMsg, wParam, lParam);
    DeviceBlockReleaser releaser = g_releaser.load();
    if (block && releaser) releaser(block);
}
