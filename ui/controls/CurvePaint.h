#pragma once
// Drawing steps shared by the curve pictures.
#include <gdiplus.h>

#include <initializer_list>

#include "controls/CurveGeometry.h"

namespace curve {

// The two axes from the origin, `overshoot` pixels beyond the grid.
void PaintAxes(Gdiplus::Graphics& g, const Grid& grid, DWORD colour, float width, int overshoot);
// Both axes along the given lengths from the origin.
void PaintAxesOver(Gdiplus::Graphics& g, POINT origin, int right, int up, DWORD colour, float width);
// Every row line, then every column line, 1 pixel (times `scale`) wide.
void PaintGridLines(Gdiplus::Graphics& g, const Grid& grid, DWORD colour, float scale);
// One path through the points.
void DrawPolyline(Gdiplus::Graphics& g, std::initializer_list<POINT> points, DWORD colour, float width);

} // namespace curve
