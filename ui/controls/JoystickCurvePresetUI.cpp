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
    if (curve::SameName(name, L"floatpointvaluey"))
        SetFloatPointValueY(curve::ParseInt(value));
    else if (curve::SameName(name, L"floatrangey")) {
        m_nFloatRange = curve::ParseInt(value);
        Invalidate();
    } else if (curve::SameName(name, L"fixedpointAcoordpos")) {
        if (curve::ParsePoint(value, x, y)) SetFixedPoint(0, x, y);
    } else if (curve::SameName(name, L"fixedpointBcoordpos")) {
        if (curve::ParsePoint(value, x, y)) SetFixedPoint(1, x, y);
    } else if (curve::SameName(name, L"baselinecolor"))
        SetColour(m_dwBaselineColor, value);
    else
        CCurvePictureUI::SetAttribute(name, value);
}

void CJoystickCurveSpecificUI::PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) {
    const POINT a = curve::PercentToPixel(grid, m_fixedAX, m_fixedAY);
    const POINT b = curve::PercentToPixel(grid, m_fixedBX, m_fixedBY);
    const POINT f = curve::PercentToPixel(grid, m_floatX, m_floatY);
    const POINT end{grid.Right(), grid.Top()};
    curve::DrawPolyline(g, {grid.origin, a, b, end}, GetAdjustColor(m_dwBaselineColor), PenWidth(2));
    curve::DrawPolyline(g, {grid.origin, a, f, end}, GetAdjustColor(m_dwCurveColor), PenWidth(2));
}
