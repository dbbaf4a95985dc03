#include "controls/DigitalBox.h"

#include <algorithm>

#include "controls/TwoWaySliderUI.h"
#include "core/ControlLookup.h"

namespace {
constexpr LPCTSTR kSliderName = L"twowayslider_Digital";
}

SKIN_BEGIN_NOTIFY_MAP(CDigitalBox, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"valuechanged", OnValueChanged)
SKIN_ON_NOTIFY(L"movevaluechanged", OnValueChanged)
SKIN_ON_NOTIFY(L"mouseenter", OnIgnore)
SKIN_ON_NOTIFY(L"mouseleave", OnIgnore)
SKIN_ON_NOTIFY(L"selectchanged", OnIgnore)
SKIN_END_NOTIFY_MAP()

CDigitalBox::CDigitalBox(const std::wstring& tip, LPCTSTR title, int value, int minimum, int maximum)
    : m_strTip(tip), m_sTitle(title ? title : L""), m_nValue(value), m_nMinimum(minimum), m_nMaximum(maximum) {
    m_nResult = kDigitalBoxCancelled;
}

int CDigitalBox::ShowDigitalBox(HWND owner, const std::wstring& tip, LPCTSTR title, int value, int minimum,
                                int maximum, int, int) {
    CDigitalBox box(tip, title, value, minimum, maximum);
    box.RunModal(owner);
    return box.m_nResult;
}

void CDigitalBox::InitWindow() {
    SetControlText(L"labelTitle", m_sTitle);
    if (DuiLib::CControlUI* tip = FindSkinControl(m_PaintManager, L"richeditTipText")) tip->SetText(m_strTip.c_str());
    for (LPCTSTR name : {L"closebtn", L"btnOK", L"btnCancel", L"hlButtons", L"controlButtonsLeft", L"controlButtonsRight"})
        FindSkinControl(m_PaintManager, name);
    m_pSlider = FindSkinControlAs<CTwoWaySliderUI>(m_PaintManager, kSliderName);
    if (m_pSlider) {
        // The range first: a value is only taken inside it.
        m_pSlider->SetMinValue(m_nMinimum);
        m_pSlider->SetMaxValue(m_nMaximum);
        m_pSlider->SetSlideValue(m_nValue, false);
        // A value the slider refused leaves the layout's, which must still lie in the range asked for.
        const int kept = m_pSlider->GetValue();
        const int inRange = std::clamp(kept, m_nMinimum, std::max(m_nMinimum, m_nMaximum));
        if (kept != inRange) m_pSlider->SetSlideValue(inRange, false);
        m_PaintManager.SendNotify(m_pSlider, L"movevaluechanged", 0, 0, true);
    }
    SetWindowTextW(m_hWnd, L"Prompt");
}

void CDigitalBox::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    CenterWindow();
}

void CDigitalBox::OnValueChanged(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender || msg.pSender->GetName() != kSliderName || !m_pSlider) return;
    DuiLib::CControlUI* display = m_PaintManager.FindControl(m_pSlider->GetUserData());
    if (!display) return;
    DuiLib::CDuiString number;
    number.Format(L"%d", m_pSlider->GetValue());
    display->SetText(number);
}

void CDigitalBox::Step(DuiLib::CControlUI* button, int direction) {
    const DuiLib::CDuiString target = button->GetUserData();
    if (target.Find(L"twowayslider") < 0) return;
    auto* slider = dynamic_cast<CTwoWaySliderUI*>(m_PaintManager.FindControl(target));
    if (!slider) return;
    const long long v = slider->GetValue(), step = slider->GetStep();
    const long long next = v + direction * step;
    if (direction < 0 ? next < slider->GetMinValue() : next > slider->GetMaxValue()) return;
    slider->SetSlideValue(static_cast<int>(next), false);
    m_PaintManager.SendNotify(slider, L"valuechanged", 0, 0, true);
}

void CDigitalBox::OnClick(DuiLib::TNotifyUI& msg) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    if (name == L"btnOK") return Finish(m_pSlider ? m_pSlider->GetValue() : m_nResult);
    if (name == L"btnCancel") return Finish(kDigitalBoxCancelled);
    if (name == L"btn_minus") Step(msg.pSender, -1);
    if (name == L"btn_plus") Step(msg.pSender, +1);
    CModalDialog::OnClick(msg);
}

LRESULT CDigitalBox::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = TRUE;
    FitClientToTip(m_strTip, 100);
    return 0;
}
