#include "advanced/TriggerPage.h"

#include <skinkit/option.h>
#include <skinkit/paint_manager.h>

#include <algorithm>
#include <cstring>

#include "Log.h"
#include "WindowMessages.h"
#include "controls/BidSliderUI.h"
#include "controls/TriggerDeadzoneUI.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"
#include "web/StoredConfigs.h"
#include "win32/format.h"

namespace {

constexpr const wchar_t* kRestoreButton = L"btnRestoreToDefault_Trigger";

bool SenderIs(const DuiLib::TNotifyUI& msg, const std::wstring& name) {
    return msg.pSender && wcscasecmp(msg.pSender->GetName().GetData(), name.c_str()) == 0;
}

void LogNotify(const wchar_t* method, const DuiLib::TNotifyUI& msg, bool withWParam) {
    const wchar_t* cls = msg.pSender ? msg.pSender->GetClass() : L"";
    const wchar_t* name = msg.pSender ? msg.pSender->GetName().GetData() : L"";
    if (withWParam)
        LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s), msg.wParam(%d)", method,
                   msg.sType.GetData(), cls, name, int(msg.wParam));
    else
        LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s)", method,
                   msg.sType.GetData(), cls, name);
}

} // namespace

namespace advanced {

void FitPair(int minimum, int maximum, int interval, int& left, int& right) {
    interval = std::max(interval, 0);
    right = std::clamp(right, std::min(minimum + interval, maximum), maximum);
    left = std::clamp(left, minimum, std::max(right - interval, minimum));
}

void SetThumbs(CBidSliderUI& slider, int left, int right) {
    // Raising the right thumb first, or lowering the left one first, keeps each setter's value valid.
    if (right >= slider.GetRightValue()) {
        slider.SetRightValue(right);
        slider.SetLeftValue(left);
    } else {
        slider.SetLeftValue(left);
        slider.SetRightValue(right);
    }
}

} // namespace advanced

SKIN_BEGIN_NOTIFY_MAP(CAdvanceConfigTriggerVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_ON_NOTIFY(L"valuechanged", OnValueChanged)
SKIN_ON_NOTIFY(L"movevaluechanged", OnValueChangedMove)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"textchanged", OnNothing)
SKIN_ON_NOTIFY(L"killfocus", OnKillFocus)
SKIN_END_NOTIFY_MAP()

const CAdvanceConfigTriggerVirtualWnd::stNames& CAdvanceConfigTriggerVirtualWnd::Names(int trigger) {
    static const stNames names[2] = {
        {L"bidslider_trigger_left",
         L"labelDeadzoneValue_LeftTrigger",
         L"triggerDeadzone_DeadzoneValue_LeftTrigger",
         L"checkBoxLeftTrigger",
         {L"editDeadzoneValue_LeftTrigger_Min", L"editDeadzoneValue_LeftTrigger_Max"},
         {L"btnSave_DeadzoneValue_LeftTrigger_Min", L"btnSave_DeadzoneValue_LeftTrigger_Max"}},
        {L"bidslider_trigger_right",
         L"labelDeadzoneValue_RightTrigger",
         L"triggerDeadzone_DeadzoneValue_RightTrigger",
         L"checkBoxRightTrigger",
         {L"editDeadzoneValue_RightTrigger_Min", L"editDeadzoneValue_RightTrigger_Max"},
         {L"btnSave_DeadzoneValue_RightTrigger_Min", L"btnSave_DeadzoneValue_RightTrigger_Max"}},
    };
    return names[trigger];
}

CBidSliderUI* CAdvanceConfigTriggerVirtualWnd::Slider(int trigger) {
    return FindPageControlAs<CBidSliderUI>(Names(trigger).slider);
}

LRESULT CAdvanceConfigTriggerVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    if (uMsg == WM_DeviceLastConfigReport) OnDeviceLastConfigReport(wParam, lParam);
    if (uMsg == WM_PageSwitch) OnPageSwitch();
    return 0;
}

void CAdvanceConfigTriggerVirtualWnd::OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam) {
    CScopeLog trace("CAdvanceConfigTriggerVirtualWnd::OnDeviceLastConfigReport");
    const int code = int(lParam & 0xFF);
    if (!wParam || code < 0x36 || code > 0x37) return;
    if (!IsCurrentReport()) return;
    CScopeLog load(code == 0x36 ? "CAdvanceConfigTriggerVirtualWnd::LoadProfile_v36"
                                : "CAdvanceConfigTriggerVirtualWnd::LoadProfile_v37");
    stProfile profile;
    if (DecodeReportedProfile(reinterpret_cast<const void*>(wParam), code, profile)) LoadProfile(&profile);
}

void CAdvanceConfigTriggerVirtualWnd::OnPageSwitch() {
    if (IsControlVisible(Names(0).check)) SetControlFocus(Names(0).check);
}

void CAdvanceConfigTriggerVirtualWnd::LoadProfile(const stProfile* profile) {
    if (!profile) return;
    m_bLoading = true;
    for (int t = 0; t < 2; ++t)
        if (auto* check = FindPageControlAs<DuiLib::COptionUI>(Names(t).check))
            check->Selected(profile->trigger[t].bMode != 0, false);
    for (int t = 0; t < 2; ++t) {
        const stNames& n = Names(t);
        CBidSliderUI* slider = Slider(t);
        if (!slider) continue;
        int low = profile->trigger[t].nDeadzoneMin, high = profile->trigger[t].nDeadzoneMax;
        const int interval = slider->GetMinimumInterval();
        advanced::FitPair(slider->GetMinValue(), slider->GetMaxValue(), interval, low, high);
        advanced::SetThumbs(*slider, low, high);
        m_pPaintManager->SendNotify(slider, L"movevaluechanged", 0, 0, true);
        const int limits[2][2] = {{slider->GetMinValue(), high - interval}, {low + interval, slider->GetMaxValue()}};
        for (int b = 0; b < 2; ++b) {
            SetControlAttribute(n.edit[b], L"iMaxValue", std::to_wstring(limits[b][1]), true);
            SetControlAttribute(n.edit[b], L"iMinValue", std::to_wstring(limits[b][0]), true);
            SetControlToolTip(n.edit[b], RangeText(L"Digital_Input_Range_ttp", limits[b][0], limits[b][1]));
        }
        SetControlVisible(n.save[0], false);
        SetControlVisible(n.save[1], false);
    }
    m_bLoading = false;
}

void CAdvanceConfigTriggerVirtualWnd::OnValueChangedMove(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CAdvanceConfigTriggerVirtualWnd::OnValueChangedMove");
    LogNotify(L"CAdvanceConfigTriggerVirtualWnd::OnValueChangedMove", msg, false);
    for (int t = 0; t < 2; ++t)
        if (SenderIs(msg, Names(t).slider)) return ShowPair(t);
}

void CAdvanceConfigTriggerVirtualWnd::ShowPair(int trigger) {
    const stNames& n = Names(trigger);
    CBidSliderUI* slider = Slider(trigger);
    if (!slider) return;
    const int values[2] = {slider->GetLeftValue(), slider->GetRightValue()};
    for (int b = 0; b < 2; ++b) {
        SetControlText(n.edit[b], std::to_wstring(values[b]));
        SetControlAttribute(n.edit[b], L"iOriginalValue", std::to_wstring(values[b]), true);
    }
    SetControlText(n.label, platform::win32::FormatW(L"%d - %d", values[0], values[1]));
    if (auto* picture = FindPageControlAs<CTriggerDeadzoneUI>(n.picture)) {
        picture->SetActiveStartValue(std::clamp(values[0], 0, 100));
        picture->SetActiveEndValue(std::clamp(values[1], 0, 100));
    }
}

void CAdvanceConfigTriggerVirtualWnd::OnValueChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CAdvanceConfigTriggerVirtualWnd::OnValueChanged");
    LogNotify(L"CAdvanceConfigTriggerVirtualWnd::OnValueChanged", msg, false);
    for (int t = 0; t < 2; ++t) {
        if (!SenderIs(msg, Names(t).slider)) continue;
        WritePair(t);
        SetControlVisible(Names(t).save[0], false);
        SetControlVisible(Names(t).save[1], false);
        return;
    }
}

void CAdvanceConfigTriggerVirtualWnd::WritePair(int trigger) {
    CBidSliderUI* slider = Slider(trigger);
    if (!slider || m_bLoading) return;
    const int low = slider->GetLeftValue(), high = slider->GetRightValue();
    WriteBack(
        [&](stProfile& profile) {
            profile.trigger[trigger].nDeadzoneMin = low;
            profile.trigger[trigger].nDeadzoneMax = high;
        },
        true);
}

void CAdvanceConfigTriggerVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CAdvanceConfigTriggerVirtualWnd::OnSelectChanged");
    LogNotify(L"CAdvanceConfigTriggerVirtualWnd::OnSelectChanged", msg, true);
    for (int t = 0; t < 2; ++t) {
        if (!SenderIs(msg, Names(t).check)) continue;
        if (m_bLoading) return;
        const int mode = msg.wParam != 0 ? 1 : 0;
        WriteBack([&](stProfile& profile) { profile.trigger[t].bMode = mode; }, false);
        return;
    }
}

void CAdvanceConfigTriggerVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (SenderIs(msg, kRestoreButton)) return OnClick_btnRestoreToDefault_Trigger();
    for (int t = 0; t < 2; ++t)
        for (int b = 0; b < 2; ++b)
            if (SenderIs(msg, Names(t).save[b])) return CommitEdit(t, b);
}

void CAdvanceConfigTriggerVirtualWnd::CommitEdit(int trigger, int bound) {
    const stNames& n = Names(trigger);
    const std::wstring& edit = n.edit[bound];
    const int minimum = GetControlCustomInt(edit, L"iMinValue"), maximum = GetControlCustomInt(edit, L"iMaxValue");
    int value = 0;
    const wchar_t* problem = nullptr;
    if (!advanced::ParseInteger(GetControlText(edit), value)) problem = L"No_Digital_Tip_text";
    else if (value < minimum || value > maximum) problem = L"Digital_OutOfRange_Tip_text";
    if (problem) {
        ShowRangeToast(problem, minimum, maximum);
        SetControlText(edit, GetControlCustomAttribute(edit, L"iOriginalValue"));
        return;
    }
    if (CBidSliderUI* slider = Slider(trigger)) {
        int low = bound == 0 ? value : slider->GetLeftValue(), high = bound == 1 ? value : slider->GetRightValue();
        // The other thumb stays; the edited one gives way where the pair would break the interval.
        if (bound == 0) low = std::min(low, high - slider->GetMinimumInterval());
        else high = std::max(high, low + slider->GetMinimumInterval());
        advanced::FitPair(slider->GetMinValue(), slider->GetMaxValue(), slider->GetMinimumInterval(), low, high);
        advanced::SetThumbs(*slider, low, high);
        m_pPaintManager->SendNotify(slider, L"movevaluechanged", 0, 0, true);
        m_pPaintManager->SendNotify(slider, L"valuechanged", 0, 0, true);
    }
    SetControlVisible(n.save[bound], false);
}

void CAdvanceConfigTriggerVirtualWnd::OnKillFocus(DuiLib::TNotifyUI& msg) {
    for (int t = 0; t < 2; ++t)
        for (int b = 0; b < 2; ++b) {
            const stNames& n = Names(t);
            if (!SenderIs(msg, n.edit[b])) continue;
            const std::wstring stored = GetControlCustomAttribute(n.edit[b], L"iOriginalValue");
            if (wcscasecmp(advanced::Trim(GetControlText(n.edit[b])).c_str(), stored.c_str()) == 0) return;
            if (DuiLib::CControlUI* save = FindPageControl(n.save[b]))
                m_pPaintManager->SendNotify(save, L"click", 0, 0, true);
            return;
        }
}

void CAdvanceConfigTriggerVirtualWnd::OnClick_btnRestoreToDefault_Trigger() {
    // Read back, so that the page shows what the controller now holds.
    WriteBack(
        [](stProfile& profile) {
            for (stTrigger& trigger : profile.trigger) {
                trigger.nDeadzoneMin = kRestoreMin;
                trigger.nDeadzoneMax = kRestoreMax;
                trigger.bMode = 0;
            }
        },
        true);
}
