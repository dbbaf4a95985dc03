#include "controls/DeadzoneDisc.h"

#include <gdiplus.h>

#include <algorithm>

using namespace DuiLib;

void CDeadzoneDiscUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    m_ptCenter = curve::CentreOf(m_rcItem);
}

SIZE CDeadzoneDiscUI::EstimateSize(SIZE szAvailable) {
    return curve::EstimateFixedSize(*this, szAvailable);
}

void CDeadzoneDiscUI::SetMin(int value) {
    m_nMin = value;
    Invalidate();
}

void CDeadzoneDiscUI::SetMax(int value) {
    m_nMax = value;
    Invalidate();
}

void CDeadzoneDiscUI::SetCenterRadius(int value) {
    if (value <= 0) return;
    m_nCenterRadius = value;
    Invalidate();
}

void CDeadzoneDiscUI::SetCircleRadius(int value) {
    // Radii are in layout pixels, like the fixed size they are checked against.
    const int limit = std::max(m_cxyFixed.cx / 2, m_cxyFixed.cy / 2);
    if (value < 1 || value > limit) return;
    m_nCircleRadius = value;
    Invalidate();
}

void CDeadzoneDiscUI::RepairRange() {
    if (m_nMax <= m_nMin) m_nMax = m_nMin + 1;
}

int CDeadzoneDiscUI::InnerRadius(int magnitude) const {
    return int(float((magnitude - m_nMin) * m_nCircleRadius) / float(m_nMax - m_nMin));
}

float CDeadzoneDiscUI::Scaled(float value) const {
    return value * curve::ScaleFactor(*this);
}

void CDeadzoneDiscUI::FillCircle(Gdiplus::Graphics& g, int radius, DWORD colour) {
    Gdiplus::SolidBrush brush(Gdiplus::Color(GetAdjustColor(colour)));
    const float r = Scaled(float(radius));
    g.FillEllipse(&brush, float(m_ptCenter.x) - r, float(m_ptCenter.y) - r, 2 * r, 2 * r);
}

void CDeadzoneDiscUI::DrawCircle(Gdiplus::Graphics& g, double radius, DWORD colour, float width) {
    Gdiplus::Pen pen(Gdiplus::Color(GetAdjustColor(colour)), Scaled(width));
    const float r = Scaled(float(radius));
    g.DrawEllipse(&pen, float(m_ptCenter.x) - r, float(m_ptCenter.y) - r, 2 * r, 2 * r);
}

void CDeadzoneDiscUI::PaintForeImage(HDC hDC) {
    CControlUI::PaintForeImage(hDC);
    Gdiplus::Graphics g(hDC);
    if (g.GetLastStatus() != Gdiplus::Ok) return;
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    PaintTravelDisc(g);
    RepairRange();
    PaintZones(g);
    PaintCentreDot(g);
}

void CDeadzoneDiscUI::PaintTravelDisc(Gdiplus::Graphics& g) {
    FillCircle(g, m_nCircleRadius, m_dwCircleColor);
}

void CDeadzoneDiscUI::PaintCentreDot(Gdiplus::Graphics& g) {
    FillCircle(g, m_nCenterRadius, m_dwCenterColor);
}

bool CDeadzoneDiscUI::SetColorAttribute(LPCTSTR name, LPCTSTR value) {
    DWORD* target = nullptr;
    if (curve::SameName(name, L"circlecolor"))
        target = &m_dwCircleColor;
    else if (curve::SameName(name, L"centercolor"))
        target = &m_dwCenterColor;
    else if (curve::SameName(name, L"deadzonecolor"))
        target = &m_dwDeadZoneColor;
    else if (curve::SameName(name, L"deadzonecirclecolor"))
        target = &m_dwDeadZoneCircleColor;
    else if (curve::SameName(name, L"compensationcolor"))
        target = &m_dwCompensationColor;
    if (target == nullptr) return false;
    *target = curve::ParseColor(value);
    Invalidate();
    return true;
}

void CDeadzoneDiscUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (curve::SameName(name, L"centerradius"))
        SetCenterRadius(curve::ParseInt(value));
    else if (curve::SameName(name, L"circleradius"))
        SetCircleRadius(curve::ParseInt(value));
    else if (curve::SameName(name, L"min"))
        SetMin(curve::ParseInt(value));
    else if (curve::SameName(name, L"max"))
        SetMax(curve::ParseInt(value));
    else if (!SetColorAttribute(name, value))
        CControlUI::SetAttribute(name, value);
}
