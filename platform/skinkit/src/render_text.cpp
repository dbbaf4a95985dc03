// Text drawing and measuring of the kit.
#include "skinkit/dc.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"
#include "text_layout.h"

namespace DuiLib {
namespace {

ITextDrawRecorder* g_recorder = nullptr;

void DrawOrMeasure(HDC hDC, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, int font, UINT style,
                   bool html) {
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr || !text) return;
    const auto layout = skinkit::LayoutFor(cr, pm, rc, text, html, font, style);
    if (style & DT_CALCRECT) {
        const SIZE size = layout->Size();
        rc.right = rc.left + size.cx;
        rc.bottom = rc.top + size.cy;
        return;
    }
    if (color == 0 && pm) color = pm->GetDefaultFontColor();
    if (g_recorder) {
        TTextDrawRecord record;
        record.rc = rc;
        record.sText = text;
        record.dwColor = color;
        record.iFont = font;
        record.uStyle = style;
        record.bHtml = html;
        g_recorder->OnDrawText(record);
    }
    if (!*text || rc.right <= rc.left || rc.bottom <= rc.top) return;
    layout->Draw(cr, rc, color);
}

} // namespace

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, int font, UINT style) {
    DrawOrMeasure(hDC, pm, rc, text, color, font, style, false);
}

void CRenderEngine::DrawHtmlText(HDC hDC, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, RECT*, CDuiString*,
                                 int& linkCount, int font, UINT style) {
    linkCount = 0;
    DrawOrMeasure(hDC, pm, rc, text, color, font, style, true);
}

void CRenderEngine::SetTextRecorder(ITextDrawRecorder* recorder) {
    g_recorder = recorder;
}

} // namespace DuiLib
