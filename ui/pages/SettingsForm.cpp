#include "pages/SettingsForm.h"

#include <skinkit/option.h>

#include <algorithm>
#include <string>

#include "IDevice.h"
#include "WindowMessages.h"
#include "pages/DeviceReplies.h"
#include "pages/PageSupport.h"

namespace {

std::wstring ModeOption(int mode) {
    return L"optionDeviceMode_" + std::to_wstring(mode);
}
std::wstring RateOption(int rate) {
    return L"optionReturnRate_" + std::to_wstring(rate);
}
constexpr const wchar_t* kSmartStartStop = L"checkSmartStartStop";
constexpr const wchar_t* kSmartTriggerLock = L"checkSmartTriggerLock";

// The option's name ends in a number after the prefix; -1 when it is not such an option.
int NumberAfter(const DuiLib::TNotifyUI& msg, const std::wstring& prefix) {
    if (!msg.pSender) return -1;
    const std::wstring name = msg.pSender->GetName().GetData();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    try {
        return std::stoi(name.substr(prefix.size()));
    } catch (...) {
        return -1;
    }
}

} // namespace

void CSettingsForm::RequestAll() {
    IDevice* device = pages::Device();
    if (!device) return;
    device->GetDeviceModeInfo();
    device->GetRateOfReturn();
    device->GetStepAccuracy();
    device->Get_SmartStartStop_SmartTriggerLock_Info();
}

bool CSettingsForm::OnReply(UINT uMsg, WPARAM wParam) {
    m_showing = true;
    bool known = true;
    auto select = [&](const std::wstring& name, bool on) {
        if (auto* option = pages::FindAs<DuiLib::COptionUI>(m_pm, name.c_str())) option->Selected(on, false);
    };
    switch (uMsg) {
    case WM_GetDeviceModeInfoResponse:
        if (auto mode = ReadDeviceMode(wParam)) {
            m_subMode = mode->subMode;
            for (int i = 0; i < kModeCount; ++i)
                select(ModeOption(i), i == mode->mode);
        }
        break;
    case WM_RateOfReturnResponse:
        if (auto rate = ReadRateOfReturn(wParam))
            for (uint8_t r : kRates)
                select(RateOption(r), r == *rate);
        break;
    case WM_GetStepAccuracyResponse:
        if (auto step = ReadStepAccuracy(wParam)) {
            m_stepAccuracy = step->value;
            m_stepFlag = step->flag;
            ShowStepAccuracy();
        }
        break;
    case WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse:
        if (auto flags = ReadSmartFlags(wParam)) {
            m_smartThird = flags->third;
            select(kSmartStartStop, flags->smartStartStop);
            select(kSmartTriggerLock, flags->smartTriggerLock);
        }
        break;
    default:
        known = false;
    }
    m_showing = false;
    return known;
}

bool CSettingsForm::OnClick(const DuiLib::TNotifyUI& msg) {
    int delta = 0;
    if (pages::SenderIs(msg, L"btnStepAccuracyDown")) delta = -kStepAccuracyStep;
    if (pages::SenderIs(msg, L"btnStepAccuracyUp")) delta = kStepAccuracyStep;
    if (delta == 0) return false;
    const int value = std::clamp(m_stepAccuracy + delta, 0, kStepAccuracyMax);
    if (value == m_stepAccuracy) return true;
    m_stepAccuracy = value;
    ShowStepAccuracy();
    if (IDevice* device = pages::Device()) device->SetStepAccuracy(uint16_t(value), m_stepFlag);
    return true;
}

bool CSettingsForm::OnSelectChanged(const DuiLib::TNotifyUI& msg) {
    if (m_showing || !msg.pSender) return false;
    IDevice* device = pages::Device();
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    if (!option) return false;
    if (pages::SenderIs(msg, kSmartStartStop) || pages::SenderIs(msg, kSmartTriggerLock)) {
        WriteSmartFlags();
        return true;
    }
    // The group's newly selected option writes; the one it leaves does not.
    if (int mode = NumberAfter(msg, L"optionDeviceMode_"); mode >= 0 && mode < kModeCount) {
        if (option->IsSelected() && device) device->SetDeviceModeInfo(uint8_t(mode), m_subMode);
        return true;
    }
    if (int rate = NumberAfter(msg, L"optionReturnRate_");
        std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates)) {
        if (option->IsSelected() && device) device->SetRateOfReturn(uint8_t(rate));
        return true;
    }
    return false;
}

void CSettingsForm::ShowStepAccuracy() {
    pages::SetPlainText(pages::Find(m_pm, L"labelStepAccuracyValue"), std::to_wstring(m_stepAccuracy));
}

void CSettingsForm::WriteSmartFlags() {
    IDevice* device = pages::Device();
    auto* startStop = pages::FindAs<DuiLib::COptionUI>(m_pm, kSmartStartStop);
    auto* triggerLock = pages::FindAs<DuiLib::COptionUI>(m_pm, kSmartTriggerLock);
    if (!device || !startStop || !triggerLock) return;
    device->Set_SmartStartStop_SmartTriggerLock_Info(startStop->IsSelected(), triggerLock->IsSelected(),
                                                     m_smartThird);
}
