// Painting of the base control: clip, then the hooks in their fixed order.
#include <memory>

#include "cairo_util.h"
#include "draw_info_parse.h"
#include "rect_util.h"
#include "skinkit/control.h"
#include "skinkit/dc.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT rc;
    if (!skinkit::Intersect(rc, rcPaint, m_rcItem)) return;
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr) return;
    cairo_save(cr);
    skinkit::ClipRect(cr, rc);
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintForeImage(hDC);
    PaintText(hDC);
    PaintBorder(hDC);
    cairo_restore(cr);
}

void CControlUI::PaintBkColor(HDC hDC) {
    const DWORD color = GetAdjustColor(m_dwBackColor);
    if (color == 0) return;
    if (m_cxyBorderRound.cx > 0 && m_cxyBorderRound.cy > 0)
        CRenderEngine::DrawRoundColor(hDC, m_rcItem, SIZE{Scale(m_cxyBorderRound.cx), Scale(m_cxyBorderRound.cy)},
                                      color);
    else
        CRenderEngine::DrawColor(hDC, m_rcItem, color);
}

void CControlUI::PaintBkImage(HDC hDC) {
    if (!m_sBkImage.IsEmpty()) DrawImage(hDC, m_sBkImage);
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintForeImage(HDC hDC) {
    if (!m_sForeImage.IsEmpty()) DrawImage(hDC, m_sForeImage);
}

void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC) {
    const DWORD color = GetAdjustColor(m_dwBorderColor);
    if (color == 0) return;
    const RECT& sides = m_rcBorderSize;
    if (sides.left > 0 || sides.top > 0 || sides.right > 0 || sides.bottom > 0) {
        const RECT scaled = m_pManager ? m_pManager->ScaleRect(sides) : sides;
        CRenderEngine::DrawSideBorders(hDC, m_rcItem, scaled, color, m_nBorderStyle);
    } else if (m_nBorderSize > 0) {
        CRenderEngine::DrawBorder(hDC, m_rcItem, Scale(m_nBorderSize),
                                  SIZE{Scale(m_cxyBorderRound.cx), Scale(m_cxyBorderRound.cy)}, color, m_nBorderStyle);
    }
}

bool CControlUI::DrawImage(HDC hDC, LPCTSTR description, LPCTSTR modifier) {
    if (!description || !*description) return false;
    if (m_pManager) {
        const TDrawInfo* info = m_pManager->GetDrawInfo(description, modifier);
        return info && CRenderEngine::DrawImageInfo(hDC, m_pManager, m_rcItem, m_rcItem, info);
    }
    TDrawInfo info;
    skinkit::ApplyImageDescription(description, info);
    if (modifier) skinkit::ApplyImageDescription(modifier, info);
    return CRenderEngine::DrawImageInfo(hDC, nullptr, m_rcItem, m_rcItem, &info);
}

} // namespace DuiLib
