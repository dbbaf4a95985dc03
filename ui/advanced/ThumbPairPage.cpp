#include "advanced/ThumbPairPage.h"

#include <skinkit/paint_manager.h>

#include <algorithm>

#include "Log.h"
#include "WindowMessages.h"
#include "controls/BidSliderUI.h"
#include "controls/TriggerDeadzoneUI.h"
#include "web/StoredConfigs.h"
#include "win32/format.h"
#include "win32/text.h"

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

SKIN_BEGIN_NOTIFY_MAP(CThumbPairPage, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_ON_NOTIFY(L"valuechanged", OnValueChanged)
SKIN_ON_NOTIFY(L"movevaluechanged", OnValueChangedMove)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChangedNotify)
SKIN_ON_NOTIFY(L"textchanged", OnNothing)
SKIN_ON_NOTIFY(L"killfocus", OnKillFocus)
SKIN_END_NOTIFY_MAP()

CThumbPairPage::CThumbPairPage(std::string className, std::array<stPair, 2> pairs, int percentOf)
    : m_className(std::move(className)), m_pairs(std::move(pairs)), m_percentOf(std::max(percentOf, 1)) {}

CBidSliderUI* CThumbPairPage::Slider(int pair) {
    return FindPageControlAs<CBidSliderUI>(m_pairs[pair].slider);
}

LRESULT CThumbPairPage::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    if (uMsg == WM_DeviceLastConfigReport) OnDeviceLastConfigReport(wParam, lParam);
    if (uMsg == WM_PageSwitch) OnPageSwitch();
    return 0;
}

void CThumbPairPage::OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam) {
    CScopeLog trace(Trace("OnDeviceLastConfigReport"));
    stProfile profile;
    if (TakeReportedProfile(m_className, wParam, lParam, profile)) LoadProfile(&profile);
}

void CThumbPairPage::LoadProfile(const stProfile* profile) {
    if (!profile) return;
    m_bLoading = true;
    FillOthers(*profile);
    for (int p = 0; p < 2; ++p) {
        const stPair& n = m_pairs[p];
        CBidSliderUI* slider = Slider(p);
        if (!slider) continue;
        int low = 0, high = 0;
        ReadPair(*profile, p, low, high);
        const int interval = slider->GetMinimumInterval();
        advanced::FitPair(slider->GetMinValue(), slider->GetMaxValue(), interval, low, high);
        advanced::SetThumbs(*slider, low, high);
        m_pPaintManager->SendNotify(slider, L"movevaluechanged", 0, 0, true);
        // Each edit admits what keeps the interval to the other stored value.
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

void CThumbPairPage::OnValueChangedMove(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnValueChangedMove"));
    LogNotify("OnValueChangedMove", msg, false);
    for (int p = 0; p < 2; ++p)
        if (SenderIs(msg, m_pairs[p].slider)) return ShowPair(p);
}

void CThumbPairPage::ShowPair(int pair) {
    const stPair& n = m_pairs[pair];
    CBidSliderUI* slider = Slider(pair);
    if (!slider) return;
    const int values[2] = {slider->GetLeftValue(), slider->GetRightValue()};
    for (int b = 0; b < 2; ++b) {
        SetControlText(n.edit[b], std::to_wstring(values[b]));
        SetControlAttribute(n.edit[b], L"iOriginalValue", std::to_wstring(values[b]), true);
    }
    SetControlText(n.label, platform::win32::FormatW(L"%d - %d", values[0], values[1]));
    if (auto* picture = FindPageControlAs<CTriggerDeadzoneUI>(n.picture)) {
        const auto percent = [&](int v) { return std::clamp(int(v * 100.0 / m_percentOf), 0, 100); };
        picture->SetActiveStartValue(percent(values[0]));
        picture->SetActiveEndValue(percent(values[1]));
    }
}

void CThumbPairPage::OnValueChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnValueChanged"));
    LogNotify("OnValueChanged", msg, false);
    for (int p = 0; p < 2; ++p) {
        if (!SenderIs(msg, m_pairs[p].slider)) continue;
        WritePair(p);
        SetControlVisible(m_pairs[p].save[0], false);
        SetControlVisible(m_pairs[p].save[1], false);
        return;
    }
}

void CThumbPairPage::WritePair(int pair) {
    CBidSliderUI* slider = Slider(pair);
    if (!slider || m_bLoading) return;
    const int low = slider->GetLeftValue(), high = slider->GetRightValue();
    WriteBack([&](stProfile& profile) { StorePair(profile, pair, low, high); }, true);
}

void CThumbPairPage::OnClick(DuiLib::TNotifyUI& msg) {
    if (OnOtherClick(msg)) return;
    for (int p = 0; p < 2; ++p)
        for (int b = 0; b < 2; ++b)
            if (SenderIs(msg, m_pairs[p].save[b])) return CommitEdit(p, b);
}

void CThumbPairPage::CommitEdit(int pair, int bound) {
    const stPair& n = m_pairs[pair];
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
    if (CBidSliderUI* slider = Slider(pair)) {
        const int interval = slider->GetMinimumInterval();
        int low = slider->GetLeftValue(), high = slider->GetRightValue();
        // The other thumb stays; the edited one gives way where the pair would break the interval.
        if (bound == 0) low = std::min(value, high - interval);
        else high = std::max(value, low + interval);
        advanced::FitPair(slider->GetMinValue(), slider->GetMaxValue(), interval, low, high);
        advanced::SetThumbs(*slider, low, high);
        m_pPaintManager->SendNotify(slider, L"movevaluechanged", 0, 0, true);
        m_pPaintManager->SendNotify(slider, L"valuechanged", 0, 0, true);
    }
    SetControlVisible(n.save[bound], false);
}

void CThumbPairPage::OnKillFocus(DuiLib::TNotifyUI& msg) {
    for (int p = 0; p < 2; ++p)
        for (int b = 0; b < 2; ++b) {
            const stPair& n = m_pairs[p];
            if (!SenderIs(msg, n.edit[b])) continue;
            const std::wstring stored = GetControlCustomAttribute(n.edit[b], L"iOriginalValue");
            if (wcscasecmp(advanced::Trim(GetControlText(n.edit[b])).c_str(), stored.c_str()) == 0) return;
            if (DuiLib::CControlUI* save = FindPageControl(n.save[b]))
                m_pPaintManager->SendNotify(save, L"click", 0, 0, true);
            return;
        }
}
