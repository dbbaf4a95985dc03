#include "controls/JoystickCurvePresetUI.h"

#include <gdiplus.h>
#include <skinkit/paint_manager.h>

#include "controls/CurvePaint.h"

using namespace DuiLib;

CJoystickCurveSpecificUI::CJoystickCurveSpecificUI() = default;
CJoystickCurveSpecificUI::~CJoystickCurveSpecificUI() = default;

LPCTSTR CJoystickCurveSpecificUI::GetClass() const {
    return L"JoystickCurveSpecificUI";
}

LPVOID CJoystickCurveSpecificUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"JoystickCurveSpecific")) return this;
    return CControlUI::GetInterface(name);
}

void CJoystickCurveSpecificUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    m_ptOrigin = POINT{m_rcItem.left + 1, m_rcItem.bottom - 1};
}

curve::Grid CJoystickCurveSpecificUI::GridNow() const {
    return curve::Grid{m_ptOrigin, Scale(m_nGridLength), m_nGridNumX, m_nGridNumY};
}

void CJoystickCurveSpecificUI::SetFixedPoint(int type, int x, int y) {
    if (type == 0) {
        m_fixedAX = x;
        m_fixedAY = y;
    } else {
        m_fixedBX = x;
        m_fixedBY = y;
        m_floatX = x;
    }
    Invalidate();
}

std::pair<int, int> CJoystickCurveSpecificUI::GetFixedPointCoordPos(int type) const {
    return type == 0 ? std::pair{m_fixedAX, m_fixedAY} : std::pair{m_fixedBX, m_fixedBY};
}

void CJoystickCurveSpecificUI::SetFloatPointValueY(int value) {
    if (value < 0 || value > 100) return;
    m_floatY = value;
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, L"movevaluechanged", WPARAM(curve::PackPoint(m_fixedAX, m_fixedAY)),
                               curve::PackPoint(m_floatX, m_floatY));
    Invalidate();
}

void CJoystickCurveSpecificUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    int x = 0, y = 0;
    DWORD* colour = nullptr;
    if (curve::SameName(name, L"gridlen"))
        m_nGridLength = curve::ParseInt(value);
    else if (curve::SameName(name, L"gridnumx"))
        m_nGridNumX = curve::ParseInt(value);
    else if (curve::SameName(name, L"gridnumy"))
        m_nGridNumY = curve::ParseInt(value);
    else if (curve::SameName(name, L"floatpointvaluey"))
        SetFloatPointValueY(curve::ParseInt(value));
    else if (curve::SameName(name, L"floatrangey")) {
        m_nFloatRange = curve::ParseInt(value);
        Invalidate();
    } else if (curve::SameName(name, L"fixedpointAcoordpos")) {
        if (curve::ParsePoint(value, x, y)) SetFixedPoint(0, x, y);
    } else if (curve::SameName(name, L"fixedpointBcoordpos")) {
        if (curve::ParsePoint(value, x, y)) SetFixedPoint(1, x, y);
    } else if (curve::SameName(name, L"coordlinecolor"))
        colour = &m_dwAxisColor;
    else if (curve::SameName(name, L"gridlinecolor"))
        colour = &m_dwGridColor;
    else if (curve::SameName(name, L"baselinecolor"))
        colour = &m_dwBaselineColor;
    else if (curve::SameName(name, L"curvecolor"))
        colour = &m_dwCurveColor;
    else
        CControlUI::SetAttribute(name, value);
    if (colour != nullptr) {
        *colour = curve::ParseColor(value);
        Invalidate();
    }
}

SIZE CJoystickCurveSpecificUI::EstimateSize(SIZE szAvailable) {
    return curve::EstimateFixedSize(*this, szAvailable);
}

void CJoystickCurveSpecificUI::PaintForeImage(HDC hDC) {
    CControlUI::PaintForeImage(hDC);
    Gdiplus::Graphics g(hDC);
    if (g.GetLastStatus() != Gdiplus::Ok) return;
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const curve::Grid grid = GridNow();
    const float scale = curve::ScaleFactor(*this);
    curve::PaintAxes(g, grid, GetAdjustColor(m_dwAxisColor), 2 * scale, Scale(8));
    curve::PaintGridLines(g, grid, GetAdjustColor(m_dwGridColor), scale);

    const POINT a = curve::PercentToPixel(grid, m_fixedAX, m_fixedAY);
    const POINT b = curve::PercentToPixel(grid, m_fixedBX, m_fixedBY);
    const POINT f = curve::PercentToPixel(grid, m_floatX, m_floatY);
    const POINT end{grid.Right(), grid.Top()};
    curve::DrawPolyline(g, {grid.origin, a, b, end}, GetAdjustColor(m_dwBaselineColor), 2 * scale);
    curve::DrawPolyline(g, {grid.origin, a, f, end}, GetAdjustColor(m_dwCurveColor), 2 * scale);
}
