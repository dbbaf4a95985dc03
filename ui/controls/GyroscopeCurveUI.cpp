#include "controls/GyroscopeCurveUI.h"

#include <gdiplus.h>

#include "controls/CurvePaint.h"

using namespace DuiLib;

CGyroscopeCurveUI::CGyroscopeCurveUI() = default;
CGyroscopeCurveUI::~CGyroscopeCurveUI() = default;

LPCTSTR CGyroscopeCurveUI::GetClass() const {
    return L"GyroscopeCurveUI";
}

LPVOID CGyroscopeCurveUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"GyroscopeCurve")) return this;
    return CControlUI::GetInterface(name);
}

void CGyroscopeCurveUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    m_ptOrigin = POINT{m_rcItem.left, m_rcItem.bottom};
}

curve::Grid CGyroscopeCurveUI::GridNow() const {
    return curve::Grid{m_ptOrigin, Scale(m_nGridLength), m_nGridNumX, m_nGridNumY};
}

void CGyroscopeCurveUI::SetMoveResp(int value) {
    m_nMoveResp = value;
    Invalidate();
}

void CGyroscopeCurveUI::SetDeadZoneComp(int value) {
    m_nDeadZoneComp = value;
    Invalidate();
}

void CGyroscopeCurveUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    DWORD* colour = nullptr;
    if (curve::SameName(name, L"gridlen"))
        m_nGridLength = curve::ParseInt(value);
    else if (curve::SameName(name, L"gridnumx"))
        m_nGridNumX = curve::ParseInt(value);
    else if (curve::SameName(name, L"gridnumy"))
        m_nGridNumY = curve::ParseInt(value);
    else if (curve::SameName(name, L"moveresp"))
        SetMoveResp(curve::ParseInt(value));
    else if (curve::SameName(name, L"deadzonecomp"))
        SetDeadZoneComp(curve::ParseInt(value));
    else if (curve::SameName(name, L"coordlinecolor"))
        colour = &m_dwAxisColor;
    else if (curve::SameName(name, L"gridlinecolor"))
        colour = &m_dwGridColor;
    else if (curve::SameName(name, L"curvecolor"))
        colour = &m_dwCurveColor;
    else if (curve::SameName(name, L"deadzonecolor"))
        colour = &m_dwDeadZoneColor;
    else
        CControlUI::SetAttribute(name, value);
    if (colour != nullptr) {
        *colour = curve::ParseColor(value);
        Invalidate();
    }
}

SIZE CGyroscopeCurveUI::EstimateSize(SIZE szAvailable) {
    return curve::EstimateFixedSize(*this, szAvailable);
}

void CGyroscopeCurveUI::PaintForeImage(HDC hDC) {
    CControlUI::PaintForeImage(hDC);
    Gdiplus::Graphics g(hDC);
    if (g.GetLastStatus() != Gdiplus::Ok) return;
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const curve::Grid grid = GridNow();
    const float scale = curve::ScaleFactor(*this);
    const int ox = grid.origin.x, oy = grid.origin.y;
    // The axes run along the control's edges over its whole size, not only the grid's.
    curve::PaintAxesOver(g, grid.origin, GetWidth(), GetHeight(), GetAdjustColor(m_dwAxisColor), 2 * scale);
    curve::PaintGridLines(g, grid, GetAdjustColor(m_dwGridColor), scale);

    const double h = grid.Height();
    const int y0 = int(oy - m_nDeadZoneComp * (h * 0.4 / 100));
    // The bend is in pixels of the default grid; a scaled window scales it with the grid.
    const double u = (100 - m_nMoveResp) * double(scale);
    const Gdiplus::Point p0(ox, y0), p3(grid.Right(), grid.Top());
    Gdiplus::Point p1, p2;
    if (m_nMoveResp <= 100) {
        p1 = Gdiplus::Point(ox, int(y0 - 1.5 * u));
        p2 = Gdiplus::Point(int(grid.Right() - 1.5 * u), grid.Top());
    } else {
        p1 = Gdiplus::Point(int(ox - 1.2 * u), y0);
        p2 = p3;
    }
    Gdiplus::Pen pen(Gdiplus::Color(GetAdjustColor(m_dwCurveColor)), 2 * scale);
    g.DrawBezier(&pen, p0, p1, p2, p3);

    if (m_nDeadZoneComp > 0) {
        Gdiplus::SolidBrush band(Gdiplus::Color(GetAdjustColor(m_dwDeadZoneColor)));
        g.FillRectangle(&band, ox, y0, grid.Right() - ox, oy - y0);
    }
}
