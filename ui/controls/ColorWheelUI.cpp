#include "controls/ColorWheelUI.h"

#include <gdiplus.h>
#include <skinkit/image.h>
#include <skinkit/paint_manager.h>
#include <win32/input.h>

#include <cmath>
#include <cwchar>

#include "controls/ColorSpace.h"
#include "controls/ControlText.h"

using namespace DuiLib;

namespace {

// The value of pi the wheel's geometry is defined with.
constexpr double kPi = 3.141592627;

bool PtIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

} // namespace

DuiLib::CControlUI* CColorWheelUI::CreateControl() {
    return new CColorWheelUI;
}

LPCTSTR CColorWheelUI::GetClass() const {
    return L"ColorWheelUI";
}

LPVOID CColorWheelUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"ColorWheel")) return this;
    return CControlUI::GetInterface(name);
}

UINT CColorWheelUI::GetControlFlags() const {
    return IsEnabled() ? UIFLAG_SETCURSOR : 0;
}

void CColorWheelUI::SetCircleImage(LPCTSTR image) {
    if (m_sCircleImage == (image ? image : L"")) return;
    m_sCircleImage = image;
    MeasureWheel();
    NeedUpdate();
}

void CColorWheelUI::MeasureWheel() {
    if (!m_pManager) return;
    if (const DuiLib::TDrawInfo* info = m_pManager->GetDrawInfo(m_sCircleImage, L"")) {
        if (const DuiLib::TImageInfo* picture =
                m_pManager->GetImageEx(info->sImageName, info->sResType, info->dwMask))
            m_szWheel = SIZE{picture->nX, picture->nY};
    }
}

void CColorWheelUI::SetManager(DuiLib::CPaintManagerUI* pm, DuiLib::CControlUI* parent, bool init) {
    CControlUI::SetManager(pm, parent, init);
    if (pm && m_szWheel.cx == 0) MeasureWheel();
}

void CColorWheelUI::SetSelectorColor(DWORD argb) {
    if (m_dwSelectorColor == argb) return;
    m_dwSelectorColor = argb;
    Invalidate();
}

DWORD CColorWheelUI::GetColor() const {
    const COLORREF rgb = HSVtoRGB(static_cast<float>(m_nHue), m_nSaturation / 100.0f, m_nValue / 100.0f);
    return 0xFF000000 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

double CColorWheelUI::Distance(POINT pt) const {
    const double dx = pt.x - m_ptCentre.x, dy = pt.y - m_ptCentre.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

bool CColorWheelUI::IsInCircle(POINT pt) const {
    // Without a wheel image the radius is 0; only the centre itself would count, and it is refused so
    // that a wheel with no picture takes no picks.
    if (m_szWheel.cx <= 0) return false;
    return Distance(pt) - m_szWheel.cx / 2.0 <= 0.00001;
}

int CColorWheelUI::HueAt(POINT pt) const {
    const int dx = pt.x - m_ptCentre.x, dy = pt.y - m_ptCentre.y;
    float a = 0;
    if (dx != 0) {
        const float b = static_cast<float>(std::atan(static_cast<float>(dy) / dx) / kPi * 180);
        if (b < 0) {
            if (dx < 0 && dy > 0)
                a = 180 - b;
            else if (dx > 0 && dy < 0)
                a = -b;
        } else if (b > 0) {
            if (dx < 0 && dy < 0)
                a = 180 - b;
            else if (dx > 0 && dy > 0)
                a = 360 - b;
        } else {
            a = dx > 0 ? 0 : 180;
        }
    } else {
        a = dy > 0 ? 270 : dy < 0 ? 90 : 0;
    }
    if (a > 360) a = 360;
    // A full turn is hue 0 again, so every pick stays in 0–359.
    const int hue = static_cast<int>(a);
    return hue >= 360 ? 0 : hue;
}

void CColorWheelUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    m_ptCentre = POINT{m_rcItem.left + GetWidth() / 2, m_rcItem.top + GetHeight() / 2};
    const double radius = m_nSaturation / 100.0 * (m_szWheel.cx / 2);
    const double angle = m_nHue / 180.0 * kPi;
    m_ptSelector.x = static_cast<LONG>(static_cast<float>(m_ptCentre.x + std::cos(angle) * radius));
    m_ptSelector.y = static_cast<LONG>(static_cast<float>(m_ptCentre.y - std::sin(angle) * radius));
}

RECT CColorWheelUI::GetThumbRect() const {
    const int w = Scale(m_szSelector.cx), h = Scale(m_szSelector.cy);
    const LONG left = m_ptSelector.x - w / 2, top = m_ptSelector.y - h / 2;
    return RECT{left, top, left + w, top + h};
}

void CColorWheelUI::DoEvent(DuiLib::TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        if (IsInCircle(event.ptMouse)) {
            const int saturation =
                static_cast<int>(std::ceil(Distance(event.ptMouse) / (m_szWheel.cx / 2.0) * 100));
            m_nSaturation = saturation > 100 ? 100 : saturation;
            m_nHue = HueAt(event.ptMouse);
            m_ptSelector = event.ptMouse;
            m_uButtonState |= UISTATE_PUSHED;
        }
        ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
        Invalidate();
        return;
    case UIEVENT_BUTTONUP:
        if ((m_uButtonState & UISTATE_PUSHED) && IsEnabled() && m_pManager)
            m_pManager->SendNotify(this, L"colorchanged", GetColor(), 0);
        m_uButtonState &= ~UISTATE_PUSHED;
        Invalidate();
        return;
    case UIEVENT_MOUSEMOVE:
        if ((m_uButtonState & UISTATE_PUSHED) && IsInCircle(event.ptMouse)) {
            const int saturation = static_cast<int>(Distance(event.ptMouse) / (m_szWheel.cx / 2.0) * 100);
            m_nSaturation = saturation > 100 ? 100 : saturation;
            m_nHue = HueAt(event.ptMouse);
            m_ptSelector = event.ptMouse;
        }
        Invalidate();
        return;
    case UIEVENT_SETCURSOR:
        if (IsEnabled() && PtIn(GetThumbRect(), event.ptMouse)) {
            ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return;
        }
        break;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CColorWheelUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (name && std::wcscmp(name, L"circleimage") == 0) {
        SetCircleImage(value);
    } else if (controls::SameName(name, L"thumbsize")) {
        controls::ParseSize(value, m_szSelector);
    } else if (controls::SameName(name, L"selectorcolor")) {
        SetSelectorColor(controls::ParseColor(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CColorWheelUI::PaintForeImage(HDC hDC) {
    PaintSelector(hDC);
}

void CColorWheelUI::PaintSelector(HDC hDC) {
    if (!DrawImage(hDC, m_sCircleImage)) return;
    const RECT rc = GetThumbRect();
    Gdiplus::Graphics graphics(hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::Pen pen(Gdiplus::Color(m_dwSelectorColor), 2.0f);
    graphics.DrawEllipse(&pen, static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                         static_cast<INT>(rc.right - rc.left), static_cast<INT>(rc.bottom - rc.top));
}
