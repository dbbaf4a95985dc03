#pragma once
// GDI's text measurement over pango: the extent of a text drawn on one line in the default font of
// the window whose paint manager owns the DC (CPaintManagerUI::GetPaintDC or a window's back buffer).
#include "win32/types.h"

// Width and height of the first `count` characters (-1 or more than the text: all of it) of `text`.
// A line break is measured as a blank, as GDI draws it as one glyph; an empty text has the font's
// line height and width 0. FALSE (ERROR_INVALID_PARAMETER) without a text or size, or for a DC no
// paint manager owns.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size);
