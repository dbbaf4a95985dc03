#pragma once
// Drawing primitives of the kit over the DC's cairo context: colours, borders, images and text.
#include <vector>

#include "skinkit/duistring.h"
#include "skinkit/image.h"

namespace DuiLib {

class CPaintManagerUI;

// One text drawing call as seen by a recorder (tests check what controls paint without pixels).
struct TTextDrawRecord {
    RECT rc{0, 0, 0, 0};
    CDuiString sText;
    DWORD dwColor = 0;
    int iFont = -1;
    UINT uStyle = 0;
    bool bHtml = false;
};

class ITextDrawRecorder {
public:
    virtual ~ITextDrawRecorder() = default;
    virtual void OnDrawText(const TTextDrawRecord& record) = 0;
};

class CRenderEngine {
public:
    // Fills rc with an ARGB colour (alpha honoured; alpha 0 draws nothing).
    static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
    // Fills a rectangle with corners rounded as ellipses of width round.cx and height round.cy.
    static void DrawRoundColor(HDC hDC, const RECT& rc, SIZE round, DWORD color);
    // A border of `size` pixels inside rc, optionally rounded, in a dash style (0 solid … 4).
    static void DrawBorder(HDC hDC, const RECT& rc, int size, SIZE round, DWORD color, int style);
    // Per-side border widths inside rc.
    static void DrawSideBorders(HDC hDC, const RECT& rc, const RECT& sizes, DWORD color, int style);
    // Draws a parsed description relative to rcItem, limited to rcPaint. False when the picture is
    // missing or undecodable.
    static bool DrawImageInfo(HDC hDC, CPaintManagerUI* pm, const RECT& rcItem, const RECT& rcPaint,
                              const TDrawInfo* info);
    // Draws one frame of a decoded picture from the source rectangle into the destination one.
    static void DrawImageFrame(HDC hDC, const TImageInfo* image, int frame, const RECT& rcDest,
                               const RECT& rcSource, const RECT& rcCorner, BYTE fade = 255, bool hole = false,
                               bool tiledX = false, bool tiledY = false);

    // Text in rc with a window font and DT_* style. With DT_CALCRECT nothing is drawn and rc's right
    // and bottom are set to the measured extent of exactly the layout drawing would use. A colour of 0
    // uses the window's default font colour; text colours are drawn opaque.
    static void DrawText(HDC hDC, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, int font, UINT style);
    // The same with the kit's markup: <b> <i> <u> <c #RRGGBB|#AARRGGBB> <f id> <n> <p>; other tags are
    // dropped. No links exist in this markup, so linkCount is set to 0.
    static void DrawHtmlText(HDC hDC, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, RECT* linkRects,
                             CDuiString* linkTexts, int& linkCount, int font, UINT style);

    // Records every DrawText/DrawHtmlText that draws (not measures), besides drawing. Null stops.
    static void SetTextRecorder(ITextDrawRecorder* recorder);
};

} // namespace DuiLib
