#pragma once
// One pango layout for a text in a rectangle's size: built once and used both to measure
// (DT_CALCRECT) and to draw, so that measuring and drawing agree.
#include <pango/pangocairo.h>

#include <memory>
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
    // Draws inside rc (clipped to it; of the size the layout was made for) in an opaque colour;
    // markup colours override it.
    void Draw(cairo_t* cr, const RECT& rc, DWORD color) const;

private:
    PangoLayout* m_layout;
    UINT m_style;
    bool m_widthSet;
};

// The layout of a text drawn or measured in a rectangle of rc's size. Shaping is most of a repaint's
// cost and controls draw the same texts again and again, so plain texts' layouts are kept per thread
// (pango objects stay on the thread that made them), keyed by all that shapes them: the text, the
// font's description, the style, the size and the language. A change to any of them finds another
// layout. Markup texts are made anew each time: their spans name fonts by id, which may be redefined.
std::shared_ptr<const TextLayout> LayoutFor(cairo_t* cr, DuiLib::CPaintManagerUI* pm, const RECT& rc,
                                            std::wstring_view text, bool html, int font, UINT style);

} // namespace skinkit
