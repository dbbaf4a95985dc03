#pragma once
// Hue, saturation and value to and from the system's RGB colours (red in the low byte).
#include <win32/types.h>

// Hue in degrees [0, 360), saturation and value in 0..1.
COLORREF HSVtoRGB(float hue, float saturation, float value);
void RGBtoHSV(COLORREF color, float& hue, float& saturation, float& value);
