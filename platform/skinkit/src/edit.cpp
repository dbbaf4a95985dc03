// The edit's state, attributes and painting; its input is in edit_input.cpp.
#include <algorithm>

#include "attribute_values.h"
#include "cairo_util.h"
#include "skinkit/dc.h"
#include "skinkit/edit.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {
namespace {

constexpr DWORD kSelectionColor = 0xFF3399FF;
constexpr DWORD kSelectedTextColor = 0xFFFFFFFF;

} // namespace

using skinkit::SameName;

CEditUI::CEditUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER;
}

LPCTSTR CEditUI::GetClass() const {
    return L"EditUI";
}

LPVOID CEditUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"Edit")) return static_cast<CEditUI*>(this);
    return CLabelUI::GetInterface(name);
}

UINT CEditUI::GetControlFlags() const {
    return IsEnabled() ? UIFLAG_SETCURSOR | UIFLAG_TABSTOP : 0;
}

void CEditUI::SetText(LPCTSTR text) {
    std::wstring value(text ? text : L"");
    if (value.size() > m_uMaxChar) value.resize(m_uMaxChar);
    CLabelUI::SetText(value.c_str());
    m_iCaret = m_iAnchor = m_sText.GetLength();
    Invalidate();
}

void CEditUI::SetSel(long start, long end) {
    const long length = m_sText.GetLength();
    if (end < 0 || end > length) end = length;
    if (start < 0) start = end;
    if (start > length) start = length;
    m_iAnchor = static_cast<int>(start);
    m_iCaret = static_cast<int>(end);
    Invalidate();
}

void CEditUI::SetReadOnly(bool readOnly) {
    m_bReadOnly = readOnly;
    Invalidate();
}

void CEditUI::SetMaxChar(UINT maxChar) {
    m_uMaxChar = maxChar;
    if (static_cast<UINT>(m_sText.GetLength()) > maxChar) SetText(m_sText);
}

void CEditUI::SetPasswordMode(bool password) {
    m_bPasswordMode = password;
    Invalidate();
}

void CEditUI::SetPasswordChar(TCHAR ch) {
    m_cPasswordChar = ch;
    Invalidate();
}

void CEditUI::SetTipValue(LPCTSTR text) {
    m_sTipValue = text;
    Invalidate();
}

void CEditUI::SetTipValueColor(DWORD color) {
    m_dwTipValueColor = color;
    Invalidate();
}

void CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName) return;
    const std::wstring_view name(pstrName);
    const std::wstring_view value(pstrValue ? pstrValue : L"");
    if (SameName(name, L"readonly")) SetReadOnly(skinkit::ParseBool(value));
    else if (SameName(name, L"password")) SetPasswordMode(skinkit::ParseBool(value));
    else if (SameName(name, L"passwordchar")) {
        if (!value.empty()) SetPasswordChar(value.front());
    } else if (SameName(name, L"maxchar")) SetMaxChar(static_cast<UINT>(std::max(0, skinkit::ParseInt(value))));
    else if (SameName(name, L"tipvalue")) SetTipValue(pstrValue);
    else if (SameName(name, L"tipvaluecolor")) SetTipValueColor(skinkit::ParseColor(value));
    else CLabelUI::SetAttribute(pstrName, pstrValue);
}

std::wstring CEditUI::DisplayText() const {
    if (m_bPasswordMode) return std::wstring(static_cast<size_t>(m_sText.GetLength()), m_cPasswordChar);
    return m_sText.str();
}

int CEditUI::TextWidth(const std::wstring& text) const {
    if (text.empty() || !m_pManager) return 0;
    RECT rc{0, 0, 0x7FFF, 0x7FFF};
    CRenderEngine::DrawText(m_pManager->GetPaintDC(), m_pManager, rc, text.c_str(), 0, m_iFont,
                            DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    return rc.right - rc.left;
}

RECT CEditUI::TextRect() const {
    const RECT pad = GetTextPadding();
    return RECT{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right,
                m_rcItem.bottom - pad.bottom};
}

int CEditUI::IndexAt(int x) const {
    const std::wstring shown = DisplayText();
    const int target = x - TextRect().left + m_iScrollX;
    // Widths grow with the prefix: find the first boundary at or past the point, then the nearer one.
    int lo = 0;
    int hi = static_cast<int>(shown.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (TextWidth(shown.substr(0, static_cast<size_t>(mid))) < target) lo = mid + 1;
        else hi = mid;
    }
    if (lo > 0) {
        const int before = TextWidth(shown.substr(0, static_cast<size_t>(lo - 1)));
        const int after = TextWidth(shown.substr(0, static_cast<size_t>(lo)));
        if (target - before < after - target) --lo;
    }
    return lo;
}

void CEditUI::PaintText(HDC hDC) {
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr) return;
    const RECT rc = TextRect();
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    const UINT style = (m_uTextStyle & ~(DT_CENTER | DT_RIGHT | DT_WORDBREAK)) | DT_SINGLELINE | DT_NOPREFIX;
    DWORD color;
    if (IsEnabled()) color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0);
    else color = m_dwDisabledTextColor ? m_dwDisabledTextColor : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0);

    cairo_save(cr);
    skinkit::ClipRect(cr, rc);
    if (m_sText.IsEmpty() && !IsFocused()) {
        if (!m_sTipValue.IsEmpty()) {
            RECT tip = rc;
            CRenderEngine::DrawText(hDC, m_pManager, tip, m_sTipValue, m_dwTipValueColor, m_iFont, style);
        }
        cairo_restore(cr);
        return;
    }
    const std::wstring shown = DisplayText();
    const int caretX = TextWidth(shown.substr(0, static_cast<size_t>(m_iCaret)));
    // Keep the caret inside the box: scroll the text just far enough.
    const int view = rc.right - rc.left - 1;
    if (caretX - m_iScrollX > view) m_iScrollX = caretX - view;
    if (caretX < m_iScrollX) m_iScrollX = caretX;
    if (m_iScrollX > 0 && TextWidth(shown) - m_iScrollX < view) m_iScrollX = std::max(0, TextWidth(shown) - view);

    const int origin = rc.left - m_iScrollX;
    RECT textRc{origin, rc.top, std::max<LONG>(rc.right, origin + TextWidth(shown) + 1), rc.bottom};
    if (!shown.empty()) CRenderEngine::DrawText(hDC, m_pManager, textRc, shown.c_str(), color, m_iFont, style);
    if (IsFocused() && m_iAnchor != m_iCaret) {
        const int from = std::min(m_iAnchor, m_iCaret);
        const int to = std::max(m_iAnchor, m_iCaret);
        const int left = origin + TextWidth(shown.substr(0, static_cast<size_t>(from)));
        const int right = origin + TextWidth(shown.substr(0, static_cast<size_t>(to)));
        const RECT band{left, rc.top, right, rc.bottom};
        CRenderEngine::DrawColor(hDC, band, kSelectionColor);
        // The selected characters again, light on the band.
        cairo_save(cr);
        skinkit::ClipRect(cr, band);
        RECT again = textRc;
        CRenderEngine::DrawText(hDC, m_pManager, again, shown.c_str(), kSelectedTextColor, m_iFont, style);
        cairo_restore(cr);
    }
    if (IsFocused() && !m_bReadOnly)
        CRenderEngine::DrawColor(hDC, RECT{origin + caretX, rc.top + 2, origin + caretX + 1, rc.bottom - 2}, color);
    cairo_restore(cr);
}

} // namespace DuiLib
