#include "controls/CurvePaint.h"

#include <vector>

namespace curve {

void PaintAxesOver(Gdiplus::Graphics& g, POINT origin, int right, int up, DWORD colour, float width) {
    Gdiplus::Pen axis(Gdiplus::Color(colour), width);
    g.DrawLine(&axis, int(origin.x), int(origin.y), int(origin.x + right), int(origin.y));
    g.DrawLine(&axis, int(origin.x), int(origin.y), int(origin.x), int(origin.y - up));
}

void PaintAxes(Gdiplus::Graphics& g, const Grid& grid, DWORD colour, float width, int overshoot) {
    PaintAxesOver(g, grid.origin, grid.Width() + overshoot, grid.Height() + overshoot, colour, width);
}

void PaintGridLines(Gdiplus::Graphics& g, const Grid& grid, DWORD colour, float scale) {
    Gdiplus::Pen line(Gdiplus::Color(colour), scale);
    const int ox = grid.origin.x, oy = grid.origin.y;
    for (int i = 0; i <= grid.numY; ++i)
        g.DrawLine(&line, ox, oy - i * grid.cell, grid.Right(), oy - i * grid.cell);
    for (int j = 0; j <= grid.numX; ++j)
        g.DrawLine(&line, ox + j * grid.cell, oy, ox + j * grid.cell, grid.Top());
}

void DrawPolyline(Gdiplus::Graphics& g, std::initializer_list<POINT> points, DWORD colour, float width) {
    const std::vector<POINT> p(points);
    Gdiplus::GraphicsPath path;
    for (size_t i = 1; i < p.size(); ++i)
        path.AddLine(int(p[i - 1].x), int(p[i - 1].y), int(p[i].x), int(p[i].y));
    Gdiplus::Pen pen(Gdiplus::Color(colour), width);
    g.DrawPath(&pen, &path);
}

} // namespace curve

void CCurvePictureUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (curve::SameName(name, L"gridlen"))
        m_nGridLength = curve::ParseInt(value);
    else if (curve::SameName(name, L"gridnumx"))
        m_nGridNumX = curve::ParseInt(value);
    else if (curve::SameName(name, L"gridnumy"))
        m_nGridNumY = curve::ParseInt(value);
    else if (curve::SameName(name, L"coordlinecolor"))
        SetColour(m_dwAxisColor, value);
    else if (curve::SameName(name, L"gridlinecolor"))
        SetColour(m_dwGridColor, value);
    else if (curve::SameName(name, L"curvecolor"))
        SetColour(m_dwCurveColor, value);
    else
        CControlUI::SetAttribute(name, value);
}

void CCurvePictureUI::SetColour(DWORD& colour, LPCTSTR value) {
    colour = curve::ParseColor(value);
    Invalidate();
}

SIZE CCurvePictureUI::EstimateSize(SIZE szAvailable) {
    return curve::EstimateFixedSize(*this, szAvailable);
}

curve::Grid CCurvePictureUI::GridNow() const {
    return curve::Grid{m_ptOrigin, Scale(m_nGridLength), m_nGridNumX, m_nGridNumY};
}

float CCurvePictureUI::PenWidth(float width) const {
    return width * curve::ScaleFactor(*this);
}

void CCurvePictureUI::PaintAxesAndGrid(Gdiplus::Graphics& g, const curve::Grid& grid) {
    curve::PaintAxes(g, grid, GetAdjustColor(m_dwAxisColor), PenWidth(2), Scale(8));
    curve::PaintGridLines(g, grid, GetAdjustColor(m_dwGridColor), PenWidth(1));
}

void CCurvePictureUI::PaintForeImage(HDC hDC) {
    CControlUI::PaintForeImage(hDC);
    Gdiplus::Graphics g(hDC);
    if (g.GetLastStatus() != Gdiplus::Ok) return;
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const curve::Grid grid = GridNow();
    PaintAxesAndGrid(g, grid);
    PaintCurve(g, grid);
}
