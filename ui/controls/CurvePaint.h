#pragma once
// Drawing shared by the curve pictures: the grid picture they derive from, and its drawing steps.
#include <gdiplus.h>
#include <skinkit/control.h>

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

// A curve picture on a percent grid: the grid's attributes (cell length and counts, axis, grid-line and
// curve colours), its geometry through the window's DPI scale, and the anti-aliased painting of the axes
// and grid lines under what each picture draws.
class CCurvePictureUI : public DuiLib::CControlUI {
public:
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void PaintForeImage(HDC hDC) override;

    // The grid as drawn now: its origin, and cells through the window's DPI scale.
    curve::Grid GridNow() const;

protected:
    // The axes 8 pixels beyond the grid, then the grid lines.
    virtual void PaintAxesAndGrid(Gdiplus::Graphics& g, const curve::Grid& grid);
    // Everything the picture shows above the grid.
    virtual void PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) = 0;
    // A pen width through the window's DPI scale.
    float PenWidth(float width) const;
    // A colour attribute's value, shown at once.
    void SetColour(DWORD& colour, LPCTSTR value);

    int m_nGridLength = 9;
    int m_nGridNumX = 30;
    int m_nGridNumY = 22;
    DWORD m_dwAxisColor = 0xFFE3E3E3;
    DWORD m_dwGridColor = 0xFFDEDEDE;
    DWORD m_dwCurveColor = 0xFFFC5800;
    POINT m_ptOrigin{0, 0}; // the grid's bottom left corner, placed by each picture's SetPos
};
