#pragma once
// Value types, status codes and enumerations of the 2-D drawing layer.
#include "win32/types.h"

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    Win32Error = 7,
    WrongState = 8,
    UnsupportedGdiplusVersion = 17,
};

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
};

enum LineJoin {
    LineJoinMiter = 0,
    LineJoinBevel = 1,
    LineJoinRound = 2,
    LineJoinMiterClipped = 3,
};

// Alternate is the even-odd rule.
enum FillMode {
    FillModeAlternate = 0,
    FillModeWinding = 1,
};

enum BrushType {
    BrushTypeSolidColor = 0,
};

// A straight (not premultiplied) 0xAARRGGBB colour.
class Color {
public:
    Color() : m_argb(0xFF000000) {} // opaque black
    Color(ARGB argb) : m_argb(argb) {}

    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    BYTE GetA() const { return BYTE(m_argb >> 24); }
    BYTE GetR() const { return BYTE(m_argb >> 16); }
    BYTE GetG() const { return BYTE(m_argb >> 8); }
    BYTE GetB() const { return BYTE(m_argb); }

private:
    ARGB m_argb;
};

struct Point {
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    INT X;
    INT Y;
};

struct PointF {
    PointF() : X(0), Y(0) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    PointF(const Point& p) : X(REAL(p.X)), Y(REAL(p.Y)) {}
    REAL X;
    REAL Y;
};

struct Rect {
    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    INT X;
    INT Y;
    INT Width;
    INT Height;
};

struct RectF {
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    RectF(const Rect& r) : X(REAL(r.X)), Y(REAL(r.Y)), Width(REAL(r.Width)), Height(REAL(r.Height)) {}
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};

// An affine world transform: a point (x, y) maps to (m11 x + m21 y + dx, m12 x + m22 y + dy).
struct Transform {
    REAL m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    PointF Apply(const PointF& p) const {
        return PointF(m11 * p.X + m21 * p.Y + dx, m12 * p.X + m22 * p.Y + dy);
    }
    bool IsIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
};

} // namespace Gdiplus
