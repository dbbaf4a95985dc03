#include "controls/AutoSizeUI.h"

#include <skinkit/paint_manager.h>
#include <skinkit/render.h>

#include <algorithm>
#include <cmath>

#include "controls/ControlText.h"

using namespace DuiLib;

namespace {

constexpr int kAuto = -2;

// The content of a flow layout: the children's sizes added along `horizontal` (or down) and the
// largest across, with their padding, the gaps between them and the layout's own padding.
SIZE EstimateContent(DuiLib::CContainerUI& layout, SIZE available, bool horizontal, const RECT& ownPadding) {
    int count = 0, along = 0, across = 0;
    for (int i = 0; i < layout.GetCount(); ++i) {
        DuiLib::CControlUI* child = layout.GetItemAt(i);
        if (!child->IsVisible() || child->IsFloat()) continue;
        ++count;
        SIZE s = child->EstimateSize(available);
        if (s.cx < child->GetMinWidth()) s.cx = child->GetMinWidth();
        if (child->GetMaxWidth() >= 0 && s.cx > child->GetMaxWidth()) s.cx = child->GetMaxWidth();
        if (s.cy < child->GetMinHeight()) s.cy = child->GetMinHeight();
        if (s.cy > child->GetMaxHeight()) s.cy = child->GetMaxHeight();
        const RECT p = child->GetPadding();
        const int width = s.cx + p.left + p.right, height = s.cy + p.top + p.bottom;
        along += horizontal ? width : height;
        across = std::max(across, horizontal ? height : width);
    }
    if (count >= 2) along += (count - 1) * layout.GetChildPadding();
    SIZE content = horizontal ? SIZE{along, across} : SIZE{across, along};
    content.cx += ownPadding.left + ownPadding.right;
    content.cy += ownPadding.top + ownPadding.bottom;
    return content;
}

// Both layouts alike. The content is estimated afresh each time: a child's text or size may have
// changed since (a language switch re-lays out every window), so nothing is cached.
SIZE EstimateLayout(DuiLib::CContainerUI& layout, SIZE fixed, const RECT& storedPadding, SIZE available,
                    bool horizontal) {
    const bool autoWidth = layout.GetFixedWidth() == kAuto, autoHeight = layout.GetFixedHeight() == kAuto;
    if (!autoWidth && !autoHeight) return fixed;
    const RECT pad = layout.GetPadding();
    const SIZE inner{available.cx - pad.left - pad.right, available.cy - pad.top - pad.bottom};
    const SIZE content = EstimateContent(layout, inner, horizontal, storedPadding);
    if (autoWidth) fixed.cx = content.cx;
    if (autoHeight) fixed.cy = content.cy;
    return fixed;
}

} // namespace

DuiLib::CControlUI* CAutoSizeHorizontalLayoutUI::CreateControl() {
    return new CAutoSizeHorizontalLayoutUI;
}

LPCTSTR CAutoSizeHorizontalLayoutUI::GetClass() const {
    return L"AutoSizeHorizontalLayoutUI";
}

LPVOID CAutoSizeHorizontalLayoutUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"AutoSizeHorizontalLayout")) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

SIZE CAutoSizeHorizontalLayoutUI::EstimateSize(SIZE szAvailable) {
    return EstimateLayout(*this, m_cxyFixed, m_rcPadding, szAvailable, true);
}

DuiLib::CControlUI* CAutoSizeVerticalLayoutUI::CreateControl() {
    return new CAutoSizeVerticalLayoutUI;
}

LPCTSTR CAutoSizeVerticalLayoutUI::GetClass() const {
    return L"AutoSizeVerticalLayoutUI";
}

LPVOID CAutoSizeVerticalLayoutUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"AutoSizeVerticalLayout")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

SIZE CAutoSizeVerticalLayoutUI::EstimateSize(SIZE szAvailable) {
    return EstimateLayout(*this, m_cxyFixed, m_rcPadding, szAvailable, false);
}

DuiLib::CControlUI* CAutoSizeTextUI::CreateControl() {
    return new CAutoSizeTextUI;
}

LPCTSTR CAutoSizeTextUI::GetClass() const {
    return L"AutoSizeTextUI";
}

LPVOID CAutoSizeTextUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"AutoSizeText")) return this;
    return CControlUI::GetInterface(name);
}

void CAutoSizeTextUI::SetText(LPCTSTR text) {
    if (m_sText == (text ? text : L"")) return;
    CTextUI::SetText(text);
    NeedParentUpdate();
}

SIZE CAutoSizeTextUI::EstimateSize(SIZE szAvailable) {
    if (!m_pManager) return CControlUI::EstimateSize(szAvailable);
    // What is shown is measured, so a language text is measured in the current language.
    const DuiLib::CDuiString text = GetShownText();
    const RECT pad = GetTextPadding();
    RECT rc{pad.left, 0, 9999 - pad.right, 9999};
    const UINT style = m_uTextStyle | DT_CALCRECT;
    HDC dc = m_pManager->GetPaintDC();
    if (m_bShowHtml) {
        int links = 0;
        DuiLib::CRenderEngine::DrawHtmlText(dc, m_pManager, rc, text, m_dwTextColor, nullptr, nullptr, links,
                                            m_iFont, style);
    } else {
        DuiLib::CRenderEngine::DrawText(dc, m_pManager, rc, text, m_dwTextColor, m_iFont, style);
    }
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    m_cxyFixed.cx = w + pad.left + pad.right;
    m_cxyFixed.cy = h + pad.top + pad.bottom;
    if (szAvailable.cx < m_cxyFixed.cx) {
        const int room = szAvailable.cx - pad.left - pad.right;
        // No room beside the padding: one line, as wide as what is available.
        const int lines = room > 0 ? static_cast<int>(std::ceil(static_cast<float>(w) / room)) : 1;
        m_cxyFixed.cy = h * lines + pad.top + pad.bottom;
        m_cxyFixed.cx = std::max<LONG>(szAvailable.cx, 0);
    }
    return CControlUI::EstimateSize(szAvailable);
}
