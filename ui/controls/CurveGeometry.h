#pragma once
// Geometry and attribute text shared by the curve and dead-zone pictures: the percent grid with its
// origin at the bottom left, the packing of a point into a notification parameter, the "x,y" point
// text and the kit's colour text.
#include <skinkit/control.h>

#include <utility>

namespace curve {

// A grid of square cells whose origin is its bottom left corner, in window pixels.
struct Grid {
    POINT origin{0, 0};
    int cell = 9;
    int numX = 30;
    int numY = 22;

    int Width() const { return cell * numX; }
    int Height() const { return cell * numY; }
    int Right() const { return origin.x + Width(); }
    int Top() const { return origin.y - Height(); }
};

// Percent (0..100 on both axes, y up) to the pixel it falls on; values outside 0..100 fall outside.
POINT PercentToPixel(const Grid& grid, int valueX, int valueY);
// A pixel to percent, truncated toward zero and not clamped; an empty axis gives 0 on that axis.
std::pair<int, int> PixelToPercent(const Grid& grid, POINT pixel);

// The square of side `diameter` around a thumb's centre, for drawing and hit-testing.
RECT ThumbRect(POINT centre, int diameter);
// Inside the rectangle, the right and bottom edges excluded.
bool PointIn(const RECT& rc, POINT pt);

// A point as a notification parameter: y in the high 16 bits, x in the low 16 bits.
LPARAM PackPoint(int x, int y);
// The inverse, for receivers: x from the low and y from the high 16 bits, each signed.
std::pair<int, int> UnpackPoint(LPARAM packed);

// "x,y": a decimal integer, one separator character, a decimal integer. False when either is missing.
bool ParsePoint(LPCTSTR text, int& x, int& y);
// Leading blanks skipped, one optional '#', hexadecimal digits read as 0xAARRGGBB.
DWORD ParseColor(LPCTSTR text);
// A decimal integer; 0 for text that does not start with one.
int ParseInt(LPCTSTR text);
// "true" in any letter case.
bool IsTrue(LPCTSTR text);
// Attribute names compare without regard to case.
bool SameName(LPCTSTR a, LPCTSTR b);

// The fixed size when both the width and the height are fixed, else the kit's estimate.
SIZE EstimateFixedSize(DuiLib::CControlUI& control, SIZE available);

// The centre of a rectangle with integer halves.
POINT CentreOf(const RECT& rc);

// The window's DPI scale as a factor (1 at 100 %).
float ScaleFactor(const DuiLib::CControlUI& control);

} // namespace curve
