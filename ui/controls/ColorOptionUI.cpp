#include "controls/ColorOptionUI.h"

#include <gdiplus.h>

#include <algorithm>

#include "controls/ColorSpace.h"
#include "controls/ControlText.h"

using namespace DuiLib;

namespace {

// Hue turned and value lowered as the option's shades need: hue kept in [0, 360), value in 0..1.
DWORD Shade(DWORD color, float hueTurn, float valueDrop) {
    float h = 0, s = 0, v = 0;
    RGBtoHSV(color, h, s, v);
    h += hueTurn;
    while (h >= 360)
        h -= 360;
    v = std::clamp(v - valueDrop, 0.0f, 1.0f);
    return HSVtoRGB(h, s, v) | 0xFF000000;
}

} // namespace

DuiLib::CControlUI* CColorOptionUI::CreateControl() {
    return new CColorOptionUI;
}

LPCTSTR CColorOptionUI::GetClass() const {
    return L"ColorOptionUI";
}

LPVOID CColorOptionUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"ColorOption")) return this;
    return COptionUI::GetInterface(name);
}

void CColorOptionUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    m_rcPaint = RECT{std::max(rcPaint.left, m_rcItem.left), std::max(rcPaint.top, m_rcItem.top),
                     std::min(rcPaint.right, m_rcItem.right), std::min(rcPaint.bottom, m_rcItem.bottom)};
    COptionUI::DoPaint(hDC, rcPaint);
}

void CColorOptionUI::PaintBkColor(HDC hDC) {
    const DWORD color = GetAdjustColor(m_dwBackColor);
    const Gdiplus::REAL R = static_cast<Gdiplus::REAL>(m_cxyBorderRound.cx), H = R / 2;
    const Gdiplus::REAL L = static_cast<Gdiplus::REAL>(m_rcItem.left),
                        T = static_cast<Gdiplus::REAL>(m_rcItem.top);
    const Gdiplus::REAL W = static_cast<Gdiplus::REAL>(GetWidth()),
                        Ht = static_cast<Gdiplus::REAL>(GetHeight());
    Gdiplus::Graphics graphics(hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    path.AddLine(L + H, T, L + W - H, T);
    path.AddArc(L + W - R, T, R, R, 270, 90);
    path.AddLine(L + W, T + H, L + W, T + Ht - H);
    path.AddArc(L + W - R, T + Ht - R, R, R, 0, 90);
    path.AddLine(L + W - H, T + Ht, L + H, T + Ht);
    path.AddArc(L, T + Ht - R, R, R, 90, 90);
    path.AddLine(L, T + Ht - H, L, T + H);
    path.AddArc(L, T, R, R, 180, 90);
    path.CloseFigure();
    Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
    Gdiplus::Pen pen(Gdiplus::Color(color), 2.0f);
    graphics.FillPath(&brush, &path);
    graphics.DrawPath(&pen, &path);
    graphics.FillRectangle(&brush, static_cast<INT>(m_rcPaint.left), static_cast<INT>(m_rcPaint.top),
                           static_cast<INT>(m_rcPaint.right - m_rcPaint.left - 1),
                           static_cast<INT>(m_rcPaint.bottom - m_rcPaint.top - 1));
}

DWORD CColorOptionUI::GetTickColor() const {
    return Shade(m_dwBackColor, 180, 0.1f);
}

void CColorOptionUI::PaintText(HDC hDC) {
    m_sText = L"\u221A";
    m_dwTextColor = GetTickColor();
    // A selected option keeps the skin's selected-text colour only when the skin gives one.
    if (m_bSelected && IsEnabled() && m_dwSelectedTextColor == 0) {
        DrawShownText(hDC, m_dwTextColor, m_iSelectedFont >= 0 ? m_iSelectedFont : m_iFont);
        return;
    }
    COptionUI::PaintText(hDC);
}

void CColorOptionUI::PaintBorder(HDC hDC) {
    const DWORD color = GetAdjustColor(m_dwBackColor);
    if (color == 0) return;
    m_dwBorderColor2 = Shade(color, 0, 0.1f);
    const INT E = m_cxyBorderRound.cx / 2, D = 2 * E;
    const INT L = m_rcItem.left - 1, T = m_rcItem.top - 1, W = GetWidth(), Ht = GetHeight();
    Gdiplus::GraphicsPath path;
    path.AddLine(L + E, T, L + W - E, T);
    path.AddArc(L + W - D, T, D, D, 270, 90);
    path.AddLine(L + W, T + E, L + W, T + Ht - E);
    path.AddArc(L + W - D, T + Ht - D, D, D, 0, 90);
    path.AddLine(L + W - E, T + Ht, L + E, T + Ht);
    path.AddArc(L, T + Ht - D, D, D, 90, 90);
    path.AddLine(L, T + Ht - E, L, T + E);
    path.AddArc(L, T, D, D, 180, 90);
    Gdiplus::Graphics graphics(hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(Gdiplus::Color(m_dwBorderColor2), static_cast<Gdiplus::REAL>(m_nBorderSize));
    pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(m_nBorderStyle));
    graphics.DrawPath(&pen, &path);
}
