#include "controls/JoystickCurveStrongerUI.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>

#include "controls/CurvePaint.h"

using namespace DuiLib;

namespace {

// A place relative to a free range of `range` percent starting at `lower`, rounded so that going
// there and back gives the value it started from.
int Relative(int value, int lower, int range) {
    return int(std::lround(double(value - lower) * 100.0 / double(range)));
}

int Absolute(int relative, int lower, int range) {
    return lower + int(std::lround(double(range) * double(relative) / 100.0));
}

} // namespace

CJoystickCurveStrongerUI::CJoystickCurveStrongerUI() : m_thumbAOld(m_thumbA), m_thumbBOld(m_thumbB) {}
CJoystickCurveStrongerUI::~CJoystickCurveStrongerUI() = default;

LPCTSTR CJoystickCurveStrongerUI::GetClass() const {
    return L"JoystickCurveStrongerUI";
}

LPVOID CJoystickCurveStrongerUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"JoystickCurveStronger")) return this;
    return CControlUI::GetInterface(name);
}

void CJoystickCurveStrongerUI::SetThumbValue(int nThumbType, int nValueX, int nValueY, bool bMsg) {
    // The relative records follow the values here; CalcValueOld makes them relative again.
    CJoystickCurveCustomUI::SetThumbValue(nThumbType, nValueX, nValueY, false);
    m_thumbAOld = m_thumbA;
    m_thumbBOld = m_thumbB;
    if (bMsg) Send(L"valuechanged");
}

std::pair<int, int> CJoystickCurveStrongerUI::GetRelativeValue(int nThumbType) const {
    const CurveThumb& old = nThumbType == 0 ? m_thumbAOld : m_thumbBOld;
    return {old.nValueX, old.nValueY};
}

void CJoystickCurveStrongerUI::CalcValueOld() {
    // A free range this narrow leaves no room to tell places apart: the thumbs go to fixed places.
    if (FreeY() <= 10) {
        m_thumbAOld.nValueY = 30;
        m_thumbBOld.nValueY = 70;
    } else {
        m_thumbAOld.nValueY = Relative(m_thumbA.nValueY, m_iBottomLimitLine, FreeY());
        m_thumbBOld.nValueY = Relative(m_thumbB.nValueY, m_iBottomLimitLine, FreeY());
    }
    if (FreeX() <= 10) {
        m_thumbAOld.nValueX = 30;
        m_thumbBOld.nValueX = 70;
    } else {
        m_thumbAOld.nValueX = Relative(m_thumbA.nValueX, m_iLeftLimitLine, FreeX());
        m_thumbBOld.nValueX = Relative(m_thumbB.nValueX, m_iLeftLimitLine, FreeX());
    }
    Invalidate();
}

void CJoystickCurveStrongerUI::ReCalcThumbPostion() {
    m_thumbA.nValueY = Absolute(m_thumbAOld.nValueY, m_iBottomLimitLine, FreeY());
    m_thumbA.nValueX = Absolute(m_thumbAOld.nValueX, m_iLeftLimitLine, FreeX());
    m_thumbB.nValueY = Absolute(m_thumbBOld.nValueY, m_iBottomLimitLine, FreeY());
    m_thumbB.nValueX = Absolute(m_thumbBOld.nValueX, m_iLeftLimitLine, FreeX());
    PlaceThumbs();
    Send(L"movevaluechanged", true);
}

void CJoystickCurveStrongerUI::SetTopLimitLine(int percent) {
    if (percent == m_iTopLimitLine) return;
    m_iTopLimitLine = percent;
    ReCalcThumbPostion();
    Invalidate();
}

void CJoystickCurveStrongerUI::SetBottomLimitLine(int percent) {
    if (percent == m_iBottomLimitLine) return;
    m_iBottomLimitLine = percent;
    ReCalcThumbPostion();
    Invalidate();
}

void CJoystickCurveStrongerUI::SetLeftLimitLine(int) {}
void CJoystickCurveStrongerUI::SetRightLimitLine(int) {}

void CJoystickCurveStrongerUI::ClampDrag(bool thumbA, int& x, int& y) const {
    CJoystickCurveCustomUI::ClampDrag(thumbA, x, y);
    // Where the bands overlap the lower limit wins.
    x = std::max(std::min(x, 100 - m_iRightLimitLine), m_iLeftLimitLine);
    y = std::max(std::min(y, 100 - m_iTopLimitLine), m_iBottomLimitLine);
}

void CJoystickCurveStrongerUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (curve::SameName(name, L"leftlimitline"))
        SetLeftLimitLine(curve::ParseInt(value));
    else if (curve::SameName(name, L"rightlimitline"))
        SetRightLimitLine(curve::ParseInt(value));
    else if (curve::SameName(name, L"toplimitline"))
        SetTopLimitLine(curve::ParseInt(value));
    else if (curve::SameName(name, L"bottomlimitline"))
        SetBottomLimitLine(curve::ParseInt(value));
    else if (curve::SameName(name, L"limitareacolorv") || curve::SameName(name, L"limitareacolorh")) {
        DWORD& target = curve::SameName(name, L"limitareacolorv") ? m_dwLimitColorV : m_dwLimitColorH;
        const DWORD colour = curve::ParseColor(value);
        if (colour != target) {
            target = colour;
            Invalidate();
        }
    } else
        CJoystickCurveCustomUI::SetAttribute(name, value);
}

void CJoystickCurveStrongerUI::PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) {
    const int ox = grid.origin.x, oy = grid.origin.y;
    const float w = float(grid.Width()), h = float(grid.Height());
    const int bottomH = int(float(m_iBottomLimitLine) / 100.0f * h);
    const int topH = int(float(m_iTopLimitLine) / 100.0f * h);
    const int leftW = int(float(m_iLeftLimitLine) / 100.0f * w);
    const int rightW = int(float(m_iRightLimitLine) / 100.0f * w);

    Gdiplus::SolidBrush vertical(Gdiplus::Color(GetAdjustColor(m_dwLimitColorV)));
    Gdiplus::SolidBrush horizontal(Gdiplus::Color(GetAdjustColor(m_dwLimitColorH)));
    const int gw = grid.Width(), gh = grid.Height();
    if (bottomH > 0) g.FillRectangle(&vertical, ox, oy - bottomH, gw, bottomH);
    if (topH > 0) g.FillRectangle(&vertical, ox, grid.Top(), gw, topH);
    if (leftW > 0) g.FillRectangle(&horizontal, ox, grid.Top(), leftW, gh);
    if (rightW > 0) g.FillRectangle(&horizontal, grid.Right() - rightW, grid.Top(), rightW, gh);

    const POINT start{ox + leftW, oy - bottomH};
    const POINT end{grid.Right() - rightW, grid.Top() + topH};
    PlaceThumbs();
    curve::DrawPolyline(g, {start, m_thumbA.pixel, m_thumbB.pixel, end}, GetAdjustColor(m_dwCurveColor),
                        PenWidth(2));
    PaintThumbs(g);
}
