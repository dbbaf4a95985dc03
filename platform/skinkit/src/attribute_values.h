#pragma once
// Parsers of attribute values: colours, rectangles, sizes, booleans, integers.
#include <string_view>

#include "win32/types.h"

namespace skinkit {

// Lengths and coordinates a skin may give, in either direction. Far beyond any screen, and small
// enough that sums and products of them in layout and text code stay within `int`.
constexpr int kMaxLength = 32767;
// Font sizes in pixels: glyphs are rasterised whole, so a size is kept to what a screen can show.
constexpr int kMaxFontSize = 1024;

// Blanks, an optional '#' (or "0x"), hexadecimal digits read as 0xAARRGGBB (six digits give alpha 0).
DWORD ParseColor(std::wstring_view text);
// Decimal integer after leading blanks; 0 when there is none.
int ParseInt(std::wstring_view text);
// ParseInt limited to ±kMaxLength: sizes, paddings, insets, font sizes.
int ParseLength(std::wstring_view text);
// Up to `count` comma-separated integers into `out`; returns how many were read.
int ParseInts(std::wstring_view text, int* out, int count);
// "l,t,r,b": false unless four numbers are present; each limited to ±kMaxLength.
bool ParseRect(std::wstring_view text, RECT& out);
// "cx,cy": false unless two numbers are present; each limited to ±kMaxLength.
bool ParseSize(std::wstring_view text, SIZE& out);
// "true" (any case) or a non-zero number.
bool ParseBool(std::wstring_view text);
// Case-blind equality of two names (attribute names, element names, keys).
bool SameName(std::wstring_view a, std::wstring_view b);

} // namespace skinkit
