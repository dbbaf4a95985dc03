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
