#include "skinkit/slider.h"

#include <algorithm>
#include <cmath>

#include "attribute_values.h"
#include "skinkit/paint_manager.h"
#include "win32/input.h"
#include "win32/messages.h"
#include "win32/text.h"

namespace DuiLib {
namespace {

bool PtIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

} // namespace

using skinkit::SameName;

CSliderUI::CSliderUI() {
    m_uTextStyle = DT_SINGLELINE | DT_CENTER;
}

LPCTSTR CSliderUI::GetClass() const {
    return L"SliderUI";
}

LPVOID CSliderUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"Slider")) return static_cast<CSliderUI*>(this);
    return CProgressUI::GetInterface(name);
}

UINT CSliderUI::GetControlFlags() const {
    return IsEnabled() ? UIFLAG_SETCURSOR : 0;
}

void CSliderUI::SetEnabled(bool enabled) {
    CProgressUI::SetEnabled(enabled);
    if (!enabled) m_uButtonState = 0;
}

void CSliderUI::SetStep(int step) {
    m_nStep = step;
}

void CSliderUI::SetThumbSize(SIZE size) {
    m_szThumb = size;
    Invalidate();
}

void CSliderUI::SetThumbImage(LPCTSTR image) {
    m_sThumbImage = image;
    Invalidate();
}

void CSliderUI::SetThumbHotImage(LPCTSTR image) {
    m_sThumbHotImage = image;
    Invalidate();
}

void CSliderUI::SetThumbPushedImage(LPCTSTR image) {
    m_sThumbPushedImage = image;
    Invalidate();
}

RECT CSliderUI::GetThumbRect() const {
    const int w = Scale(m_szThumb.cx);
    const int h = Scale(m_szThumb.cy);
    const int max = m_nMax > m_nMin ? m_nMax : m_nMin + 1;
    const int value = m_nValue < m_nMin ? m_nMin : (m_nValue > max ? max : m_nValue);
    const long long done = static_cast<long long>(value) - m_nMin;
    const long long range = static_cast<long long>(max) - m_nMin;
    const int width = m_rcItem.right - m_rcItem.left;
    const int height = m_rcItem.bottom - m_rcItem.top;
    if (m_bHorizontal) {
        const LONG left = m_rcItem.left + static_cast<LONG>((width - w) * done / range);
        const LONG top = m_rcItem.top + (height - h) / 2;
        return RECT{left, top, left + w, top + h};
    }
    const LONG top = m_rcItem.bottom - h - static_cast<LONG>((height - h) * done / range);
    const LONG left = m_rcItem.left + (width - w) / 2;
    return RECT{left, top, left + w, top + h};
}

int CSliderUI::ValueAt(POINT pt) const {
    const int max = m_nMax > m_nMin ? m_nMax : m_nMin + 1;
    const double range = static_cast<double>(max) - m_nMin;
    double fraction;
    // The thumb's centre follows the pointer: the track it travels is the control less one thumb.
    if (m_bHorizontal) {
        const int w = Scale(m_szThumb.cx);
        const int travel = (m_rcItem.right - m_rcItem.left) - w;
        fraction = travel > 0 ? (pt.x - m_rcItem.left - w / 2.0) / travel : 0.0;
    } else {
        const int h = Scale(m_szThumb.cy);
        const int travel = (m_rcItem.bottom - m_rcItem.top) - h;
        fraction = travel > 0 ? (m_rcItem.bottom - pt.y - h / 2.0) / travel : 0.0;
    }
    fraction = std::clamp(fraction, 0.0, 1.0);
    const long long value = m_nMin + std::llround(range * fraction);
    return static_cast<int>(std::clamp<long long>(value, m_nMin, m_nMax > m_nMin ? m_nMax : m_nMin));
}

void CSliderUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName) return;
    const std::wstring_view name(pstrName);
    const std::wstring_view value(pstrValue ? pstrValue : L"");
    SIZE size{0, 0};
    if (SameName(name, L"step")) SetStep(skinkit::ParseLength(value));
    else if (SameName(name, L"sendmove")) SetSendMove(skinkit::ParseBool(value));
    else if (SameName(name, L"thumbsize")) {
        if (skinkit::ParseSize(value, size)) SetThumbSize(size);
    } else if (SameName(name, L"thumbimage")) SetThumbImage(pstrValue);
    else if (SameName(name, L"thumbhotimage")) SetThumbHotImage(pstrValue);
    else if (SameName(name, L"thumbpushedimage")) SetThumbPushedImage(pstrValue);
    else CProgressUI::SetAttribute(pstrName, pstrValue);
}

void CSliderUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && IsMouseEvent(event.Type)) { // the parent takes what this one does not
        if (m_pParent) m_pParent->DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (!IsEnabled()) return;
        // A press on the track moves the thumb there first; either way the thumb is captured.
        if (!PtIn(GetThumbRect(), event.ptMouse)) CProgressUI::SetValue(ValueAt(event.ptMouse));
        m_uButtonState |= UISTATE_CAPTURED;
        Invalidate();
        if (event.Type == UIEVENT_BUTTONDOWN) NotifyRichEvent(event);
        return;
    case UIEVENT_BUTTONUP:
        if (!(m_uButtonState & UISTATE_CAPTURED)) return;
        m_uButtonState &= ~UISTATE_CAPTURED;
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, L"valuechanged");
        return;
    case UIEVENT_MOUSEMOVE: {
        if (m_uButtonState & UISTATE_CAPTURED) {
            CProgressUI::SetValue(ValueAt(event.ptMouse));
            if (m_bSendMove && m_pManager) m_pManager->SendNotify(this, L"movevaluechanged");
            if (!(m_uButtonState & UISTATE_CAPTURED)) return; // a handler ended the drag
        }
        const UINT hot = IsEnabled() && PtIn(GetThumbRect(), event.ptMouse) ? UISTATE_HOT : 0;
        if ((m_uButtonState & UISTATE_HOT) != hot) {
            m_uButtonState = (m_uButtonState & ~UISTATE_HOT) | hot;
            Invalidate();
        }
        return;
    }
    case UIEVENT_MOUSELEAVE:
        if (m_uButtonState & UISTATE_HOT) {
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
        }
        NotifyRichEvent(event);
        return;
    case UIEVENT_SCROLLWHEEL: {
        if (!IsEnabled()) return;
        const int max = m_nMax > m_nMin ? m_nMax : m_nMin;
        const int delta = GET_WHEEL_DELTA_WPARAM(event.wParam) > 0 ? m_nStep : -m_nStep;
        const int value = std::clamp(m_nValue + delta, m_nMin, max);
        if (value == m_nValue) return;
        CProgressUI::SetValue(value);
        if (m_pManager) m_pManager->SendNotify(this, L"valuechanged");
        return;
    }
    case UIEVENT_SETCURSOR:
        ::SetCursor(LoadCursorW(nullptr, PtIn(GetThumbRect(), event.ptMouse) ? IDC_HAND : IDC_ARROW));
        return;
    default:
        break;
    }
    CProgressUI::DoEvent(event);
}

void CSliderUI::PaintForeImage(HDC hDC) {
    CProgressUI::PaintForeImage(hDC);
    PaintThumb(hDC);
}

void CSliderUI::PaintThumb(HDC hDC) {
    RECT rc = GetThumbRect();
    const int scale = m_pManager ? m_pManager->GetDpiScale() : 100;
    rc = RECT{MulDiv(rc.left - m_rcItem.left, 100, scale), MulDiv(rc.top - m_rcItem.top, 100, scale),
              MulDiv(rc.right - m_rcItem.left, 100, scale), MulDiv(rc.bottom - m_rcItem.top, 100, scale)};
    CDuiString modifier;
    modifier.Format(L"dest='%d,%d,%d,%d'", rc.left, rc.top, rc.right, rc.bottom);
    if ((m_uButtonState & UISTATE_CAPTURED) && !m_sThumbPushedImage.IsEmpty() &&
        DrawImage(hDC, m_sThumbPushedImage, modifier))
        return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sThumbHotImage.IsEmpty() && DrawImage(hDC, m_sThumbHotImage, modifier))
        return;
    if (!m_sThumbImage.IsEmpty()) DrawImage(hDC, m_sThumbImage, modifier);
}

} // namespace DuiLib
