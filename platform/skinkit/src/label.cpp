#include "skinkit/label.h"

#include "attribute_values.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {

using skinkit::SameName;

CLabelUI::CLabelUI() = default;

LPCTSTR CLabelUI::GetClass() const {
    return L"LabelUI";
}

LPVOID CLabelUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"Label")) return static_cast<CLabelUI*>(this);
    return CControlUI::GetInterface(name);
}

void CLabelUI::SetTextColor(DWORD color) {
    m_dwTextColor = color;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD color) {
    m_dwDisabledTextColor = color;
    Invalidate();
}

void CLabelUI::SetFont(int id) {
    m_iFont = id;
    Invalidate();
}

void CLabelUI::SetTextStyle(UINT style) {
    m_uTextStyle = style;
    Invalidate();
}

RECT CLabelUI::GetTextPadding() const {
    return m_pManager ? m_pManager->ScaleRect(m_rcTextPadding) : m_rcTextPadding;
}

void CLabelUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    Invalidate();
}

void CLabelUI::SetShowHtml(bool showHtml) {
    m_bShowHtml = showHtml;
    Invalidate();
}

void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName) return;
    const std::wstring_view name(pstrName);
    const std::wstring_view value(pstrValue ? pstrValue : L"");
    RECT rc;
    if (SameName(name, L"textcolor")) SetTextColor(skinkit::ParseColor(value));
    else if (SameName(name, L"disabledtextcolor")) SetDisabledTextColor(skinkit::ParseColor(value));
    else if (SameName(name, L"font")) SetFont(skinkit::ParseInt(value));
    else if (SameName(name, L"align")) {
        UINT style = m_uTextStyle & ~(DT_CENTER | DT_RIGHT);
        if (SameName(value, L"center")) style |= DT_CENTER;
        else if (SameName(value, L"right")) style |= DT_RIGHT;
        SetTextStyle(style);
    } else if (SameName(name, L"valign")) {
        UINT style = m_uTextStyle & ~(DT_VCENTER | DT_BOTTOM);
        if (SameName(value, L"vcenter") || SameName(value, L"center")) style |= DT_VCENTER;
        else if (SameName(value, L"bottom")) style |= DT_BOTTOM;
        SetTextStyle(style);
    } else if (SameName(name, L"textpadding")) {
        if (skinkit::ParseRect(value, rc)) SetTextPadding(rc);
    } else if (SameName(name, L"showhtml")) SetShowHtml(skinkit::ParseBool(value));
    else if (SameName(name, L"multiline")) {
        if (skinkit::ParseBool(value)) SetTextStyle((m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK);
        else SetTextStyle((m_uTextStyle & ~DT_WORDBREAK) | DT_SINGLELINE);
    } else if (SameName(name, L"endellipsis")) {
        if (skinkit::ParseBool(value)) SetTextStyle(m_uTextStyle | DT_END_ELLIPSIS);
        else SetTextStyle(m_uTextStyle & ~DT_END_ELLIPSIS);
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

void CLabelUI::PaintText(HDC hDC) {
    DWORD color;
    if (IsEnabled()) {
        color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0);
    } else {
        color = m_dwDisabledTextColor ? m_dwDisabledTextColor : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0);
    }
    DrawShownText(hDC, color, m_iFont);
}

void CLabelUI::DrawShownText(HDC hDC, DWORD color, int font) {
    const CDuiString text = GetShownText();
    if (text.IsEmpty()) return;
    const RECT pad = GetTextPadding();
    RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
    if (m_bShowHtml) {
        int links = 0;
        CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, text, color, nullptr, nullptr, links, font, m_uTextStyle);
    } else {
        CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, font, m_uTextStyle);
    }
}

CTextUI::CTextUI() {
    m_uTextStyle = DT_WORDBREAK;
}

LPCTSTR CTextUI::GetClass() const {
    return L"TextUI";
}

LPVOID CTextUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"Text")) return static_cast<CTextUI*>(this);
    return CLabelUI::GetInterface(name);
}

} // namespace DuiLib
