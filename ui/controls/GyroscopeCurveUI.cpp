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

void CGyroscopeCurveUI::SetMoveResp(int value) {
    m_nMoveResp = value;
    Invalidate();
}

void CGyroscopeCurveUI::SetDeadZoneComp(int value) {
    m_nDeadZoneComp = value;
    Invalidate();
}

void CGyroscopeCurveUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (curve::SameName(name, L"moveresp"))
        SetMoveResp(curve::ParseInt(value));
    else if (curve::SameName(name, L"deadzonecomp"))
        SetDeadZoneComp(curve::ParseInt(value));
    else if (curve::SameName(name, L"deadzonecolor"))
        SetColour(m_dwDeadZoneColor, value);
    else
        CCurvePictureUI::SetAttribute(name, value);
}

void CGyroscopeCurveUI::PaintAxesAndGrid(Gdiplus::Graphics& g, const curve::Grid& grid) {
    curve::PaintAxesOver(g, grid.origin, GetWidth(), GetHeight(), GetAdjustColor(m_dwAxisColor), PenWidth(2));
    curve::PaintGridLines(g, grid, GetAdjustColor(m_dwGridColor), PenWidth(1));
}

void CGyroscopeCurveUI::PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) {
    const int ox = grid.origin.x, oy = grid.origin.y;
    const double h = grid.Height();
    const int y0 = int(oy - m_nDeadZoneComp * (h * 0.4 / 100));
    // The bend is in pixels of the default grid; a scaled window scales it with the grid.
    const double u = (100 - m_nMoveResp) * double(curve::ScaleFactor(*this));
    const Gdiplus::Point p0(ox, y0), p3(grid.Right(), grid.Top());
    Gdiplus::Point p1, p2;
    if (m_nMoveResp <= 100) {
        p1 = Gdiplus::Point(ox, int(y0 - 1.5 * u));
        p2 = Gdiplus::Point(int(grid.Right() - 1.5 * u), grid.Top());
    } else {
        p1 = Gdiplus::Point(int(ox - 1.2 * u), y0);
        p2 = p3;
    }
    Gdiplus::Pen pen(Gdiplus::Color(GetAdjustColor(m_dwCurveColor)), PenWidth(2));
    g.DrawBezier(&pen, p0, p1, p2, p3);

    if (m_nDeadZoneComp > 0) {
        Gdiplus::SolidBrush band(Gdiplus::Color(GetAdjustColor(m_dwDeadZoneColor)));
        g.FillRectangle(&band, ox, y0, grid.Right() - ox, oy - y0);
    }
}
