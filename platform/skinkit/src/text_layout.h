#pragma once
// One pango layout for a text in a rectangle: built once and used both to measure (DT_CALCRECT) and
// to draw, so that measuring and drawing agree.
#include <pango/pangocairo.h>

#include <string_view>

#include "win32/types.h"

namespace DuiLib {
class CPaintManagerUI;
}

namespace skinkit {

class TextLayout {
public:
    TextLayout(cairo_t* cr, DuiLib::CPaintManagerUI* pm, const RECT& rc, std::wstring_view text, bool html, int font,
               UINT style);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Logical extent in pixels.
    SIZE Size() const;
    // Draws inside rc (clipped to it) in an opaque colour; markup colours override it.
    void Draw(cairo_t* cr, DWORD color) const;

private:
    PangoLayout* m_layout;
    RECT m_rc;
    UINT m_style;
    bool m_widthSet;
};

} // namespace skinkit
