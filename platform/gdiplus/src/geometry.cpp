#include "geometry.h"

#include <algorithm>

namespace Gdiplus::detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Cosine and sine of an angle in degrees; quarter turns give exact values so that arcs meet the
// straight sides of rounded shapes without a hair-line join.
void CosSin(double degrees, double& c, double& s) {
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360.0;
    if (turn == 0) {
        c = 1;
        s = 0;
        return;
    }
    if (turn == 90) {
        c = 0;
        s = 1;
        return;
    }
    if (turn == 180) {
        c = -1;
        s = 0;
        return;
    }
    if (turn == 270) {
        c = 0;
        s = -1;
        return;
    }
    c = std::cos(degrees * kPi / 180.0);
    s = std::sin(degrees * kPi / 180.0);
}

struct Ellipse {
    double cx, cy, rx, ry;
    explicit Ellipse(const RectF& box)
        : cx(double(box.X) + box.Width / 2.0), cy(double(box.Y) + box.Height / 2.0), rx(box.Width / 2.0),
          ry(box.Height / 2.0) {}
};

} // namespace

PointF EllipsePoint(const RectF& box, double degrees) {
    const Ellipse e(box);
    double c, s;
    CosSin(degrees, c, s);
    return PointF(REAL(e.cx + e.rx * c), REAL(e.cy + e.ry * s));
}

std::vector<BezierPiece> ArcPieces(const RectF& box, double start, double sweep) {
    std::vector<BezierPiece> pieces;
    if (sweep == 0) return pieces;
    const Ellipse e(box);
    const int count = std::max(1, int(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
    const double step = sweep / count;
    // Control points lie along the tangents at k = 4/3·tan(span/4) of the parametric derivative.
    const double k = 4.0 / 3.0 * std::tan(step * kPi / 180.0 / 4.0);
    double a = start;
    double ca, sa;
    CosSin(a, ca, sa);
    for (int i = 0; i < count; ++i) {
        const double b = (i + 1 == count) ? start + sweep : a + step;
        double cb, sb;
        CosSin(b, cb, sb);
        BezierPiece piece;
        piece.control1 =
            PointF(REAL(e.cx + e.rx * ca - k * e.rx * sa), REAL(e.cy + e.ry * sa + k * e.ry * ca));
        piece.control2 =
            PointF(REAL(e.cx + e.rx * cb + k * e.rx * sb), REAL(e.cy + e.ry * sb - k * e.ry * cb));
        piece.to = PointF(REAL(e.cx + e.rx * cb), REAL(e.cy + e.ry * sb));
        pieces.push_back(piece);
        a = b;
        ca = cb;
        sa = sb;
    }
    return pieces;
}

} // namespace Gdiplus::detail
