// The adaptor's exchanges with the connected controller through the device manager: reading its
// profile image, sending profile images and macro definitions, and asking for its profile report.
#include <algorithm>

#include "IDevice.h"
#include "Log.h"
#include "profile/ProfileAdaptor.h"
#include "profile/ProfileAdaptorDispatch.h"

namespace {

constexpr int kMacroSlotCount = 4; // trigger keys M1 to M4

bool ReadImage(IDevice& device, gamepad_set_240_v34_t& image) {
    return device.GetBaseProfile_240_v34(image);
}
bool ReadImage(IDevice& device, gamepad_set_240_v35_t& image) {
    return device.GetBaseProfile_240_v35(image);
}
bool ReadImage(IDevice& device, gamepad_set_280_v36_t& image) {
    return device.GetBaseProfile_280_v36(image);
}
bool ReadImage(IDevice& device, gamepad_set_484_v37_t& image) {
    return device.GetBaseProfile_484_v37(image);
}

bool SendImage(IDevice& device, const gamepad_set_240_v34_t& image) {
    return device.SetBaseProfile_240_v34_SendOnly(image);
}
bool SendImage(IDevice& device, const gamepad_set_240_v35_t& image) {
    return device.SetBaseProfile_240_v35_SendOnly(image);
}
bool SendImage(IDevice& device, const gamepad_set_280_v36_t& image) {
    return device.SetBaseProfile_280_v36_SendOnly(image);
}
bool SendImage(IDevice& device, const gamepad_set_484_v37_t& image) {
    return device.SetBaseProfile_484_v37_SendOnly(image);
}

// The sensor key bytes as read, for the forms whose readers look at them.
void LogSensorKeys(const gamepad_set_240_v34_t&) {}
void LogSensorKeys(const gamepad_set_240_v35_t& image) {
    LogPrintfA("m_pad_set_v35.pa.sensor_r_key[0] (%d)", int(image.sensorRightKey0));
    LogPrintfA("m_pad_set_v35.pa.sensor_r_key[1] (%d)", int(image.sensorRightKey1));
}
void LogSensorKeys(const gamepad_set_280_v36_t& image) {
    LogPrintfA("m_pad_set_v36.pa.sensor_r_key[0] (%d)", int(image.sensorRightKey0));
    LogPrintfA("m_pad_set_v36.pa.sensor_r_key[1] (%d)", int(image.sensorRightKey1));
}
void LogSensorKeys(const gamepad_set_484_v37_t& image) {
    LogPrintfA("m_pad_set_v37.pa.sensor_r_key[0] (%d)", int(image.sensorRightKey0));
    LogPrintfA("m_pad_set_v37.pa.sensor_r_key[1] (%d)", int(image.sensorRightKey1));
}

IDevice* DeviceOf(const stGlobalParam* pParams) {
    IDevice* pDevice = pParams ? pParams->pDevice : nullptr;
    if (!pDevice) SetLastError(ERROR_DEVICE_NOT_CONNECTED);
    return pDevice;
}

} // namespace

stProfile CProfileAdaptor::GetCurrentProfileFromDevice() {
    CScopeLog trace("CProfileAdaptor::GetCurrentProfileFromDevice");
    DispatchConnectedForm(m_pParams, [&]<class T>(std::type_identity<T>) {
        IDevice* pDevice = DeviceOf(m_pParams);
        if (!pDevice) return;
        // Read into a scratch image, so that a failed or refused read leaves the last good image.
        T image;
        std::ranges::fill(PadSetBytes(image), uint8_t(0));
        ApplySensorKeyDefault(image);
        if (!ReadImage(*pDevice, image)) {
            LogPrintfA("reading the profile failed, the current image stays");
            return;
        }
        // The controller's answer reaches the window as a profile report too: it is one more to judge.
        ++m_nReportsOutstanding;
        if (!HasFormLength(image)) {
            LogPrintfA("profile read refused, length(%d) size(%d)", int(LoadU16(image.len)), int(sizeof(T)));
            SetLastError(ERROR_INVALID_DATA);
            return;
        }
        LogSensorKeys(image);
        CurrentPadSet<T>() = image;
        BackupPadSet<T>() = image;
        ExtractProfile(image, m_profileCurrent);
        SetLastError(ERROR_SUCCESS);
    });
    return m_profileCurrent;
}

bool CProfileAdaptor::Apply2Gamepad(const stProfile* profile, bool bRequestReport) {
    CScopeLog trace("CProfileAdaptor::Apply2Gamepad");
    LogPrintfA("%s", "保存配置到设备里, 写到设备缓存里，设备重启后配置消失");
    IDevice* pDevice = DeviceOf(m_pParams);
    if (!pDevice) return false;
    if (profile)
        DispatchConnectedForm(m_pParams, [&]<class T>(std::type_identity<T>) {
            T& image = CurrentPadSet<T>();
            ImplantProfile(*this, *profile, image);
            ApplySensorKeyDefault(image);
            // Send-only: the controller does not answer, the report below shows what it took.
            SendImage(*pDevice, image);
        });
    if (bRequestReport) RequestReport();
    return false;
}

bool CProfileAdaptor::RequestReport() {
    IDevice* pDevice = DeviceOf(m_pParams);
    if (!pDevice || !pDevice->GetBaseProfile()) return false;
    ++m_nReportsOutstanding;
    return true;
}

void CProfileAdaptor::JudgeArrivingReport() {
    m_bLatestReport = m_nReportsOutstanding <= 1;
    if (m_nReportsOutstanding > 0) --m_nReportsOutstanding;
    if (!m_bLatestReport) LogPrintfA("a profile report older than the last write is dropped");
}

bool CProfileAdaptor::Apply2Gamepad(const stMacroProfile* macro) {
    CScopeLog trace("CProfileAdaptor::Apply2Gamepad");
    LogPrintfA("%s", "保存宏到设备");
    if (!macro) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (macro->nTriggerKey < 0 || macro->nTriggerKey >= kMacroSlotCount) {
        LogPrintfA("macro trigger key(%d) refused", macro->nTriggerKey);
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Until the controller told its macro area the builders would drop every frame, and the empty
    // definition would take the place of the macro the slot holds.
    if (GetMacroFrameLimit() < 1) {
        LogPrintfA("the controller's macro area is not known: macro not written");
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    if (!DispatchConnectedForm(m_pParams, [](auto) {})) return false;
    IDevice* pDevice = DeviceOf(m_pParams);
    if (!pDevice) return false;
    // The builders lower an over-long loop time in the macro they fill from; the caller's macro stays.
    stMacroProfile work = *macro;
    gamepad_def_t def;
    const uint8_t slot = uint8_t(work.nTriggerKey);
    if (m_pParams->nProtocolCode == 0x34) {
        Implant2PadDef(work, def);
        return pDevice->SetDefProfile_220(slot, def);
    }
    Implant2PadDef_v35(work, def);
    return pDevice->SetDefProfile_v35_SendOnly(slot, def);
}
