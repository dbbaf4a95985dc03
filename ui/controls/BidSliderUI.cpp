#include "controls/BidSliderUI.h"

#include <skinkit/image.h>
#include <skinkit/paint_manager.h>
#include <skinkit/render.h>
#include <win32/input.h>
#include <win32/text.h>

#include <algorithm>

#include "controls/ControlText.h"
#include "controls/ImageDest.h"
#include "controls/SliderMath.h"

using namespace DuiLib;

using controls::SameName;

CBidSliderUI::CBidSliderUI() {
    m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

DuiLib::CControlUI* CBidSliderUI::CreateControl() {
    return new CBidSliderUI;
}

LPCTSTR CBidSliderUI::GetClass() const {
    return L"BidSliderUI";
}

LPVOID CBidSliderUI::GetInterface(LPCTSTR name) {
    if (SameName(name, L"BidSlider")) return this;
    return CProgressUI::GetInterface(name);
}

UINT CBidSliderUI::GetControlFlags() const {
    return IsEnabled() ? UIFLAG_SETCURSOR : 0;
}

void CBidSliderUI::SetLeftValue(int value) {
    if (m_uLeftState & UISTATE_CAPTURED) return;
    if (value != m_nLeftValue && value >= m_nMinCutoff && value <= m_nMax) {
        m_nLeftValue = value >= m_nRightValue - m_nMinInterval ? m_nRightValue - m_nMinInterval : value;
        Invalidate();
    }
    RefreshLeftText();
}

void CBidSliderUI::SetRightValue(int value) {
    if (m_uRightState & UISTATE_CAPTURED) return;
    if (value != m_nRightValue && value >= m_nMinCutoff && value <= m_nMax) {
        m_nRightValue = value <= m_nLeftValue + m_nMinInterval ? m_nLeftValue + m_nMinInterval : value;
        Invalidate();
    }
    RefreshRightText();
}

void CBidSliderUI::SetMinCutoff(int value) {
    // A cut-off below the range's minimum would let the setters take values outside the range.
    if (value < m_nMin) return;
    m_nMinCutoff = value;
    Invalidate();
}

void CBidSliderUI::SetMinimumInterval(int value) {
    m_nMinInterval = std::max(value, 0);
    Invalidate();
}

void CBidSliderUI::SetThumbImage(LPCTSTR image) {
    m_sThumbImage = image;
    Invalidate();
}

void CBidSliderUI::SetThumbHotImage(LPCTSTR image) {
    m_sThumbHotImage = image;
    Invalidate();
}

void CBidSliderUI::SetThumbPushedImage(LPCTSTR image) {
    m_sThumbPushedImage = image;
    Invalidate();
}

void CBidSliderUI::RefreshText(DuiLib::CDuiString& text, int value) {
    if (!m_bShowText) return;
    DuiLib::CDuiString now;
    now.Format(L"%d", value);
    if (now == text) return;
    text = now;
    Invalidate();
}

void CBidSliderUI::RefreshLeftText() {
    RefreshText(m_sLeftText, m_nLeftValue);
}

void CBidSliderUI::RefreshRightText() {
    RefreshText(m_sRightText, m_nRightValue);
}

void CBidSliderUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CProgressUI::SetPos(rc, bNeedInvalidate);
    SIZE image{0, 0};
    if (m_pManager) {
        const DuiLib::TDrawInfo* info = m_pManager->GetDrawInfo(m_sBkImage, L"");
        if (!info) info = m_pManager->GetDrawInfo(m_sForeImage, L"");
        if (info)
            image = SIZE{info->rcDest.right - info->rcDest.left, info->rcDest.bottom - info->rcDest.top};
    }
    const RECT& item = m_rcItem;
    if (m_bHorizontal) {
        m_rcTrack.left = item.left + (GetWidth() - image.cx) / 2;
        m_rcTrack.right = m_rcTrack.left + image.cx;
        m_rcTrack.top = item.top;
        m_rcTrack.bottom = item.bottom;
        m_rcLeftText = RECT{item.left, item.top, m_rcTrack.left, item.bottom};
        m_rcRightText = RECT{m_rcTrack.right, item.top, item.right, item.bottom};
    } else {
        m_rcTrack.left = item.left;
        m_rcTrack.right = item.right;
        m_rcTrack.top = item.top + (GetHeight() - image.cy) / 2;
        m_rcTrack.bottom = m_rcTrack.top + image.cy;
        m_rcLeftText = RECT{item.left, m_rcTrack.bottom, item.right, item.bottom};
        m_rcRightText = RECT{item.left, item.top, item.right, m_rcTrack.top};
    }
}

RECT CBidSliderUI::ThumbRect(int value) const {
    const int w = Scale(m_szThumb.cx), h = Scale(m_szThumb.cy);
    const long long range = static_cast<long long>(RangeMax()) - m_nMin;
    const long long done = static_cast<long long>(value) - m_nMin;
    const RECT& t = m_rcTrack;
    LONG x, y;
    if (m_bHorizontal) {
        x = static_cast<LONG>((t.right - t.left - w) * done / range + t.left);
        y = (t.bottom + t.top - h) / 2;
    } else {
        x = (t.right + t.left - w) / 2;
        y = static_cast<LONG>(t.bottom - h - (t.bottom - t.top - h) * done / range);
    }
    return RECT{x, y, x + w, y + h};
}

void CBidSliderUI::SetEnabled(bool enabled) {
    CProgressUI::SetEnabled(enabled);
    if (!IsEnabled()) m_uLeftState = m_uRightState = 0;
}

void CBidSliderUI::DragLeft(POINT pt) {
    const int w = m_szThumb.cx, h = m_szThumb.cy;
    const RECT& t = m_rcTrack;
    const int max = RangeMax();
    int value;
    if (m_bHorizontal) {
        value = pt.x <= t.left + w / 2
                    ? m_nMin
                    : controls::ValueAlong(m_nMin, max, pt.x - t.left - w / 2, t.right - t.left - w);
        value = std::max(value, m_nMinCutoff);
    } else {
        if (pt.y < 0) return;
        value = pt.y >= t.bottom - h / 2
                    ? m_nMin
                    : controls::ValueAlong(m_nMin, max, t.bottom - pt.y - h / 2, t.bottom - t.top - h);
    }
    value = std::min(value, m_nRightValue);
    if (value >= m_nRightValue - m_nMinInterval) value = m_nRightValue - m_nMinInterval;
    m_nLeftValue = value;
}

void CBidSliderUI::DragRight(POINT pt) {
    const int w = m_szThumb.cx, h = m_szThumb.cy;
    const RECT& t = m_rcTrack;
    const int max = RangeMax();
    int value;
    if (m_bHorizontal) {
        if (pt.x < 0) return;
        value = pt.x >= t.right - w / 2
                    ? m_nMax
                    : controls::ValueAlong(m_nMin, max, pt.x - t.left - w / 2, t.right - t.left - w);
    } else {
        if (pt.y < 0) return;
        value = pt.y <= t.top + h / 2
                    ? m_nMax
                    : controls::ValueAlong(m_nMin, max, t.bottom - pt.y - h / 2, t.bottom - t.top - h);
    }
    value = std::max(value, m_nLeftValue);
    if (value <= m_nLeftValue + m_nMinInterval) value = m_nLeftValue + m_nMinInterval;
    m_nRightValue = value;
}

void CBidSliderUI::DoEvent(DuiLib::TEventUI& event) {
    if (!IsMouseEnabled() && DuiLib::IsMouseEvent(event.Type)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CProgressUI::DoEvent(event);
        return;
    }
    const bool enabled = IsEnabled();
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (!enabled) break;
        if (controls::PtIn(GetLeftThumbRect(), event.ptMouse)) m_uLeftState |= UISTATE_CAPTURED;
        if (controls::PtIn(GetRightThumbRect(), event.ptMouse)) m_uRightState |= UISTATE_CAPTURED;
        return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_RBUTTONUP:
        if (!enabled) break;
        m_uLeftState &= ~UISTATE_CAPTURED;
        m_uRightState &= ~UISTATE_CAPTURED;
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, L"valuechanged");
        return;
    case UIEVENT_CONTEXTMENU:
        return;
    case UIEVENT_MOUSEMOVE:
        if (m_uLeftState & UISTATE_CAPTURED) {
            DragLeft(event.ptMouse);
            if (m_nLeftValue < m_nRightValue) m_uRightState &= ~UISTATE_CAPTURED;
            if (m_bSendMove) {
                RefreshLeftText();
                if (m_pManager) m_pManager->SendNotify(this, L"movevaluechanged");
            }
            Invalidate();
        }
        if (m_uRightState & UISTATE_CAPTURED) {
            DragRight(event.ptMouse);
            if (m_nRightValue > m_nLeftValue) m_uLeftState &= ~UISTATE_CAPTURED;
            if (m_bSendMove) {
                RefreshRightText();
                if (m_pManager) m_pManager->SendNotify(this, L"movevaluechanged");
            }
            Invalidate();
        }
        m_uLeftState = (m_uLeftState & ~UISTATE_HOT) |
                       (IsEnabled() && controls::PtIn(GetLeftThumbRect(), event.ptMouse) ? UISTATE_HOT : 0);
        m_uRightState = (m_uRightState & ~UISTATE_HOT) |
                        (IsEnabled() && controls::PtIn(GetRightThumbRect(), event.ptMouse) ? UISTATE_HOT : 0);
        Invalidate();
        return;
    case UIEVENT_SETCURSOR:
        if (enabled && (controls::PtIn(GetLeftThumbRect(), event.ptMouse) ||
                        controls::PtIn(GetRightThumbRect(), event.ptMouse))) {
            ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return;
        }
        break;
    case UIEVENT_MOUSELEAVE:
        if (enabled) {
            m_uLeftState &= ~UISTATE_HOT;
            m_uRightState &= ~UISTATE_HOT;
            Invalidate();
        }
        break;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CBidSliderUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    SIZE size{0, 0};
    if (SameName(name, L"thumbimage"))
        SetThumbImage(value);
    else if (SameName(name, L"thumbhotimage"))
        SetThumbHotImage(value);
    else if (SameName(name, L"thumbpushedimage"))
        SetThumbPushedImage(value);
    else if (SameName(name, L"thumbsize")) {
        if (controls::ParseSize(value, size)) SetThumbSize(size.cx, size.cy);
    } else if (SameName(name, L"step"))
        SetStep(controls::ParseInt(value));
    else if (SameName(name, L"sendmove"))
        SetSendMove(SameName(value, L"true"));
    else if (SameName(name, L"leftvalue"))
        SetLeftValue(controls::ParseInt(value));
    else if (SameName(name, L"rightvalue"))
        SetRightValue(controls::ParseInt(value));
    else if (SameName(name, L"mincutoff"))
        SetMinCutoff(controls::ParseInt(value));
    else if (SameName(name, L"MinimumInterval"))
        SetMinimumInterval(controls::ParseInt(value));
    else
        CProgressUI::SetAttribute(name, value);
}

void CBidSliderUI::PaintForeImage(HDC hDC) {
    // The values are put in order for drawing only; what the page set stays as it is.
    const int max = RangeMax();
    int left = std::min(m_nLeftValue, m_nRightValue);
    left = std::max(left, m_nMin);
    const int right = std::min(std::max(m_nRightValue, left), max);
    const long long range = static_cast<long long>(max) - m_nMin;
    const int trackW = m_rcTrack.right - m_rcTrack.left, trackH = m_rcTrack.bottom - m_rcTrack.top;
    const int scale = m_pManager ? m_pManager->GetDpiScale() : 100;
    const DuiLib::TDrawInfo* info =
        m_pManager && !m_sForeImage.IsEmpty() ? m_pManager->GetDrawInfo(m_sForeImage, L"") : nullptr;
    if (info) {
        const RECT& d = info->rcDest;
        RECT dest;
        if (m_bHorizontal) {
            const int shift = m_rcTrack.left - m_rcItem.left;
            const int bandLeft =
                static_cast<int>(static_cast<float>((left - m_nMin) * 1LL * trackW) / range) + 1 + shift;
            const int bandRight =
                static_cast<int>(static_cast<float>((right - m_nMin) * 1LL * trackW) / range) + shift;
            const int width = MulDiv(bandRight - bandLeft, 100, scale);
            dest.left = MulDiv(bandLeft, 100, scale);
            dest.top = MulDiv(d.top, 100, scale);
            dest.right = dest.left + width - 1;
            dest.bottom = MulDiv(d.bottom, 100, scale);
        } else {
            const int shift = m_rcTrack.top - m_rcItem.top;
            const int bandTop =
                static_cast<int>(static_cast<float>(trackH * 1LL * (max - right)) / range) + 1 + shift;
            const int bandBottom =
                static_cast<int>(static_cast<float>(trackH * 1LL * (max - left)) / range) + shift;
            const int height = MulDiv(bandBottom - bandTop, 100, scale);
            dest.left = MulDiv(d.left, 100, scale);
            dest.top = MulDiv(bandTop, 100, scale);
            dest.right = MulDiv(d.right, 100, scale);
            dest.bottom = dest.top + height - 1;
        }
        m_sForeImageModify.Format(L"dest='%d,%d,%d,%d'", dest.left, dest.top, dest.right, dest.bottom);
        if (!m_bStretchForeImage) {
            DuiLib::CDuiString source;
            source.Format(L" source='%d,%d,%d,%d'", info->rcSource.left, info->rcSource.top,
                          info->rcSource.right, info->rcSource.bottom);
            m_sForeImageModify += source;
        }
        DrawImage(hDC, m_sForeImage, m_sForeImageModify);
    }
    PaintThumb(hDC, ThumbRect(left), m_uLeftState);
    PaintThumb(hDC, ThumbRect(right), m_uRightState);
}

void CBidSliderUI::PaintThumb(HDC hDC, const RECT& thumb, UINT state) {
    const int scale = m_pManager ? m_pManager->GetDpiScale() : 100;
    m_sImageModify = controls::DestModifier(thumb, m_rcItem, scale);
    if ((state & UISTATE_CAPTURED) && !m_sThumbPushedImage.IsEmpty())
        DrawImage(hDC, m_sThumbPushedImage, m_sImageModify);
    else if ((state & UISTATE_HOT) && !m_sThumbHotImage.IsEmpty())
        DrawImage(hDC, m_sThumbHotImage, m_sImageModify);
    if (!m_sThumbImage.IsEmpty()) DrawImage(hDC, m_sThumbImage, m_sImageModify);
}

void CBidSliderUI::PaintText(HDC hDC) {
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if (color == 0 && m_pManager)
        color = IsEnabled() ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor();
    auto draw = [&](const DuiLib::CDuiString& text, RECT rc) {
        if (text.IsEmpty()) return;
        if (m_bShowHtml) {
            int links = 0;
            DuiLib::CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, text, color, nullptr, nullptr, links,
                                                m_iFont, m_uTextStyle);
        } else {
            DuiLib::CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, m_iFont, m_uTextStyle);
        }
    };
    draw(m_sLeftText, m_rcLeftText);
    draw(m_sRightText, m_rcRightText);
}
