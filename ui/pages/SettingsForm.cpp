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

void CSettingsForm::Sequence::Sent(bool write) {
    ++sent;
    if (write) lastWrite = sent;
}

bool CSettingsForm::Sequence::Answered() {
    // A reply beyond what was sent answers a read of someone else's: it is as fresh as the last one.
    if (answered < sent) ++answered;
    if (answered < lastWrite) return false;
    known = true;
    return true;
}

bool CSettingsForm::Request(Setting setting) {
    IDevice* device = pages::Device();
    if (!device) return false;
    bool taken = false;
    switch (setting) {
    case Mode: taken = device->GetDeviceModeInfo(); break;
    case Rate: taken = device->GetRateOfReturn(); break;
    case Step: taken = device->GetStepAccuracy(); break;
    case Smart: taken = device->Get_SmartStartStop_SmartTriggerLock_Info(); break;
    case kSettings: break;
    }
    if (taken) m_sequences[setting].Sent(false);
    return taken;
}

template <typename Write> void CSettingsForm::WriteIfKnown(Setting setting, Write write) {
    IDevice* device = pages::Device();
    if (!device) return;
    if (!m_sequences[setting].known) {
        // What the user changed was shown over a value nobody read: the controller's value comes instead.
        Request(setting);
        return;
    }
    if (write(*device)) m_sequences[setting].Sent(true);
}

void CSettingsForm::RequestAll() {
    for (Setting setting : {Mode, Rate, Step, Smart})
        Request(setting);
}

bool CSettingsForm::OnReply(UINT uMsg, WPARAM wParam) {
    if (uMsg == WM_PULLDEVICE) {
        for (Sequence& sequence : m_sequences) sequence = Sequence{};
        return false;
    }
    m_showing = true;
    bool known = true;
    auto select = [&](const std::wstring& name, bool on) {
        if (auto* option = pages::FindAs<DuiLib::COptionUI>(m_pm, name.c_str())) option->Selected(on, false);
    };
    // Only the setting's own replies count, and only a fresh one is shown.
    auto fresh = [&](Setting setting, bool valid) { return valid && m_sequences[setting].Answered(); };
    switch (uMsg) {
    case WM_GetDeviceModeInfoResponse:
        if (auto mode = ReadDeviceMode(wParam); fresh(Mode, mode.has_value())) {
            m_subMode = mode->subMode;
            for (int i = 0; i < kModeCount; ++i)
                select(ModeOption(i), i == mode->mode);
        }
        break;
    case WM_RateOfReturnResponse:
        if (auto rate = ReadRateOfReturn(wParam); fresh(Rate, rate.has_value()))
            for (uint8_t r : kRates)
                select(RateOption(r), r == *rate);
        break;
    case WM_GetStepAccuracyResponse:
        if (auto step = ReadStepAccuracy(wParam); fresh(Step, step.has_value())) {
            m_stepAccuracy = step->value;
            m_stepFlag = step->flag;
            ShowStepAccuracy();
        }
        break;
    case WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse:
        if (auto flags = ReadSmartFlags(wParam); fresh(Smart, flags.has_value())) {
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
    if (!m_sequences[Step].known) {
        // A step from a value the controller has not given would overwrite what it holds.
        Request(Step);
        return true;
    }
    const int value = std::clamp(m_stepAccuracy + delta, 0, kStepAccuracyMax);
    if (value == m_stepAccuracy) return true;
    m_stepAccuracy = value;
    ShowStepAccuracy();
    WriteIfKnown(Step, [&](IDevice& device) { return device.SetStepAccuracy(uint16_t(value), m_stepFlag); });
    return true;
}

bool CSettingsForm::OnSelectChanged(const DuiLib::TNotifyUI& msg) {
    if (m_showing || !msg.pSender) return false;
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    if (!option) return false;
    if (pages::SenderIs(msg, kSmartStartStop) || pages::SenderIs(msg, kSmartTriggerLock)) {
        WriteSmartFlags();
        return true;
    }
    // The group's newly selected option writes; the one it leaves does not.
    if (int mode = NumberAfter(msg, L"optionDeviceMode_"); mode >= 0 && mode < kModeCount) {
        if (option->IsSelected())
            WriteIfKnown(Mode, [&](IDevice& device) { return device.SetDeviceModeInfo(uint8_t(mode), m_subMode); });
        return true;
    }
    if (int rate = NumberAfter(msg, L"optionReturnRate_");
        std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates)) {
        if (option->IsSelected())
            WriteIfKnown(Rate, [&](IDevice& device) { return device.SetRateOfReturn(uint8_t(rate)); });
        return true;
    }
    return false;
}

void CSettingsForm::ShowStepAccuracy() {
    pages::SetPlainText(pages::Find(m_pm, L"labelStepAccuracyValue"), std::to_wstring(m_stepAccuracy));
}

void CSettingsForm::WriteSmartFlags() {
    auto* startStop = pages::FindAs<DuiLib::COptionUI>(m_pm, kSmartStartStop);
    auto* triggerLock = pages::FindAs<DuiLib::COptionUI>(m_pm, kSmartTriggerLock);
    if (!startStop || !triggerLock) return;
    WriteIfKnown(Smart, [&](IDevice& device) {
        return device.Set_SmartStartStop_SmartTriggerLock_Info(startStop->IsSelected(), triggerLock->IsSelected(),
                                                               m_smartThird);
    });
}
