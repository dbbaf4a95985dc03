#include "controls/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace {

DWORD Channel(float x) {
    return static_cast<DWORD>(static_cast<int>(static_cast<double>(x) + 0.5)) & 0xFF;
}

} // namespace

COLORREF HSVtoRGB(float h, float s, float v) {
    const float V = v * 255;
    float r = V, g = V, b = V;
    if (s != 0) {
        const float hh = h / 60;
        const int i = static_cast<int>(hh);
        const float f = hh - i;
        const float p = (1 - s) * V;
        const float q = (1 - s * f) * V;
        const float t = (1 - (1 - f) * s) * V;
        switch (i) {
        case 0:
            r = V, g = t, b = p;
            break;
        case 1:
            r = q, g = V, b = p;
            break;
        case 2:
            r = p, g = V, b = t;
            break;
        case 3:
            r = p, g = q, b = V;
            break;
        case 4:
            r = t, g = p, b = V;
            break;
        case 5:
            r = V, g = p, b = q;
            break;
        default:
            r = g = b = 0;
            break;
        }
    }
    return Channel(r) | Channel(g) << 8 | Channel(b) << 16;
}

void RGBtoHSV(COLORREF color, float& hue, float& saturation, float& value) {
    const float r = (color & 0xFF) / 255.0f;
    const float g = ((color >> 8) & 0xFF) / 255.0f;
    const float b = ((color >> 16) & 0xFF) / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    value = max;
    saturation = max > 0 ? (max - min) / max : 0;
    hue = 0;
    const float d = max - min;
    if (d <= 0) return;
    if (r == max && g != max) hue = (g - b) / d;
    if (g == max && b != max) hue += (b - r) / d + 2;
    if (b == max && r != max) hue += (r - g) / d + 4;
    hue *= 60;
    if (hue < 0) hue += 360;
}
