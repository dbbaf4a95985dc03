#include "controls/TwoWaySliderUI.h"

#include <skinkit/paint_manager.h>
#include <skinkit/render.h>
#include <win32/messages.h>
#include <win32/text.h>

#include <algorithm>

#include "controls/ControlText.h"
#include "controls/SliderMath.h"

using namespace DuiLib;

DuiLib::CControlUI* CTwoWaySliderUI::CreateControl() {
    return new CTwoWaySliderUI;
}

LPCTSTR CTwoWaySliderUI::GetClass() const {
    return L"TwoWaySliderUI";
}

LPVOID CTwoWaySliderUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"TwoWaySlider")) return this;
    return CSliderUI::GetInterface(name);
}

int CTwoWaySliderUI::Slidable(int value) const {
    const int low = std::max(m_nMinSlid, m_nMin);
    const int high = std::min(m_nMaxSlid, std::max(m_nMax, m_nMin));
    return low <= high ? std::clamp(value, low, high) : m_nValue;
}

void CTwoWaySliderUI::SetSlideValue(int value, bool notify) {
    if (value < m_nMinSlid || value > m_nMaxSlid || value == m_nValue) return;
    if (m_uButtonState & UISTATE_CAPTURED) return; // the user's drag wins
    const int before = m_nValue;
    CSliderUI::SetValue(value);
    if (notify && m_nValue != before && m_pManager) m_pManager->SendNotify(this, L"valuechanged");
}

void CTwoWaySliderUI::SetMinSlidValue(int value) {
    if (value == m_nMinSlid) return;
    m_nMinSlid = value;
    Invalidate();
}

void CTwoWaySliderUI::SetMaxSlidValue(int value) {
    if (value == m_nMaxSlid) return;
    m_nMaxSlid = value;
    Invalidate();
}

void CTwoWaySliderUI::DoEvent(DuiLib::TEventUI& event) {
    if (!IsMouseEnabled() && DuiLib::IsMouseEvent(event.Type)) {
        if (m_pParent) m_pParent->DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (!IsEnabled()) return;
        if (!controls::PtIn(GetThumbRect(), event.ptMouse))
            CSliderUI::SetValue(Slidable(ValueAt(event.ptMouse)));
        m_uButtonState |= UISTATE_CAPTURED;
        Invalidate();
        return;
    case UIEVENT_MOUSEMOVE:
        if (m_uButtonState & UISTATE_CAPTURED) {
            CSliderUI::SetValue(Slidable(ValueAt(event.ptMouse)));
            if (m_bSendMove && m_pManager) m_pManager->SendNotify(this, L"movevaluechanged");
            return;
        }
        break;
    case UIEVENT_BUTTONUP:
        if (!(m_uButtonState & UISTATE_CAPTURED)) return;
        m_uButtonState &= ~UISTATE_CAPTURED;
        CSliderUI::SetValue(Slidable(ValueAt(event.ptMouse)));
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, L"valuechanged");
        return;
    case UIEVENT_SCROLLWHEEL: {
        if (!IsEnabled()) return;
        const int step = GET_WHEEL_DELTA_WPARAM(event.wParam) > 0 ? m_nStep : -m_nStep;
        const int value = Slidable(m_nValue + step);
        if (value == m_nValue) return;
        CSliderUI::SetValue(value);
        if (m_pManager) m_pManager->SendNotify(this, L"valuechanged");
        return;
    }
    default:
        break;
    }
    CSliderUI::DoEvent(event);
}

void CTwoWaySliderUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (controls::SameName(name, L"minslidvalue"))
        SetMinSlidValue(controls::ParseInt(value));
    else if (controls::SameName(name, L"maxslidvalue"))
        SetMaxSlidValue(controls::ParseInt(value));
    else
        CSliderUI::SetAttribute(name, value);
}

RECT CTwoWaySliderUI::BandRect() const {
    const int max = m_nMax > m_nMin ? m_nMax : m_nMin + 1;
    const long long range = static_cast<long long>(max) - m_nMin;
    const int zero = std::clamp(0, m_nMin, max), value = std::clamp(m_nValue, m_nMin, max);
    const int low = std::min(zero, value), high = std::max(zero, value);
    const int w = GetWidth(), h = GetHeight();
    if (m_bHorizontal)
        return RECT{static_cast<LONG>(w * (low - m_nMin) / range), 0,
                    static_cast<LONG>(w * (high - m_nMin) / range), h};
    return RECT{0, static_cast<LONG>(h * (max - high) / range), w,
                static_cast<LONG>(h * (max - low) / range)};
}

void CTwoWaySliderUI::PaintStatusImage(HDC hDC) {
    if (m_dwForeColor == 0) return;
    const RECT band = BandRect();
    DuiLib::CRenderEngine::DrawColor(hDC,
                                     RECT{m_rcItem.left + band.left, m_rcItem.top + band.top,
                                          m_rcItem.left + band.right, m_rcItem.top + band.bottom},
                                     m_dwForeColor);
}

void CTwoWaySliderUI::PaintForeImage(HDC hDC) {
    const RECT band = BandRect();
    if (!m_sForeImage.IsEmpty() && band.right > band.left && band.bottom > band.top) {
        const int scale = m_pManager ? m_pManager->GetDpiScale() : 100;
        m_sForeImageModify.Format(L"dest='%d,%d,%d,%d'", MulDiv(band.left, 100, scale),
                                  MulDiv(band.top, 100, scale), MulDiv(band.right, 100, scale),
                                  MulDiv(band.bottom, 100, scale));
        DrawImage(hDC, m_sForeImage, m_sForeImageModify);
    }
    PaintThumb(hDC);
}
