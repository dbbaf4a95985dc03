#include "skinkit/richedit.h"

#include <algorithm>

#include "attribute_values.h"
#include "cairo_util.h"
#include "skinkit/dc.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {

using skinkit::SameName;

CRichEditUI::CRichEditUI() {
    EnableScrollBar(true, false);
}

LPCTSTR CRichEditUI::GetClass() const {
    return L"RichEditUI";
}

LPVOID CRichEditUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"RichEdit")) return static_cast<CRichEditUI*>(this);
    return CContainerUI::GetInterface(name);
}

void CRichEditUI::SetText(LPCTSTR text) {
    CContainerUI::SetText(text);
    NeedUpdate(); // the wrapped height decides the scroll bar
}

void CRichEditUI::SetRich(bool rich) {
    if (m_bRich == rich) return;
    m_bRich = rich;
    NeedUpdate();
}

void CRichEditUI::SetTextColor(DWORD color) {
    m_dwTextColor = color;
    Invalidate();
}

void CRichEditUI::SetFont(int id) {
    m_iFont = id;
    NeedUpdate();
}

RECT CRichEditUI::GetTextPadding() const {
    return m_pManager ? m_pManager->ScaleRect(m_rcTextPadding) : m_rcTextPadding;
}

void CRichEditUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    NeedUpdate();
}

UINT CRichEditUI::TextStyle(bool measure) const {
    return DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | (measure ? DT_CALCRECT : 0);
}

int CRichEditUI::MeasureHeight(int width) {
    if (m_sText.IsEmpty() || !m_pManager || width <= 0) return 0;
    RECT rc{0, 0, width, 0x7FFF};
    HDC dc = m_pManager->GetPaintDC();
    if (m_bRich) {
        int links = 0;
        CRenderEngine::DrawHtmlText(dc, m_pManager, rc, m_sText, 0, nullptr, nullptr, links, m_iFont, TextStyle(true));
    } else {
        CRenderEngine::DrawText(dc, m_pManager, rc, m_sText, 0, m_iFont, TextStyle(true));
    }
    return rc.bottom - rc.top;
}

void CRichEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    RECT inner = GetInnerRect();
    const RECT pad = GetTextPadding();
    inner.left += pad.left;
    inner.top += pad.top;
    inner.right = std::max(inner.left, inner.right - pad.right);
    inner.bottom = std::max(inner.top, inner.bottom - pad.bottom);
    // Wrapped to the full width first; when that needs the bar, wrapped again beside it.
    SIZE extent{inner.right - inner.left, MeasureHeight(inner.right - inner.left)};
    RECT view = ScrollViewRect(inner, extent);
    if (view.right != inner.right) extent.cy = MeasureHeight(view.right - view.left);
    view = ScrollViewRect(inner, extent);
    const SIZE offset = UpdateScrollBars(extent, inner);
    m_nTextHeight = extent.cy;
    m_rcView = view;
    m_nScrollY = offset.cy;
}

void CRichEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName) return;
    const std::wstring_view name(pstrName);
    const std::wstring_view value(pstrValue ? pstrValue : L"");
    RECT rc;
    if (SameName(name, L"rich")) SetRich(skinkit::ParseBool(value));
    else if (SameName(name, L"textcolor")) SetTextColor(skinkit::ParseColor(value));
    else if (SameName(name, L"font")) SetFont(skinkit::ParseInt(value));
    else if (SameName(name, L"textpadding")) {
        if (skinkit::ParseRect(value, rc)) SetTextPadding(rc);
    } else CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CRichEditUI::PaintText(HDC hDC) {
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr || m_sText.IsEmpty() || m_rcView.right <= m_rcView.left || m_rcView.bottom <= m_rcView.top) return;
    DWORD color = IsEnabled() ? m_dwTextColor : 0;
    if (color == 0 && m_pManager)
        color = IsEnabled() ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor();
    RECT rc{m_rcView.left, m_rcView.top - m_nScrollY, m_rcView.right,
            m_rcView.top - m_nScrollY + std::max<LONG>(m_nTextHeight, m_rcView.bottom - m_rcView.top)};
    cairo_save(cr);
    skinkit::ClipRect(cr, m_rcView);
    if (m_bRich) {
        int links = 0;
        CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, m_sText, color, nullptr, nullptr, links, m_iFont,
                                    TextStyle(false));
    } else {
        CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, TextStyle(false));
    }
    cairo_restore(cr);
}

} // namespace DuiLib
