#include "skinkit/button.h"

#include "attribute_values.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {

using skinkit::SameName;

CButtonUI::CButtonUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

LPCTSTR CButtonUI::GetClass() const {
    return L"ButtonUI";
}

LPVOID CButtonUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"Button")) return static_cast<CButtonUI*>(this);
    return CLabelUI::GetInterface(name);
}

UINT CButtonUI::GetControlFlags() const {
    return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0);
}

void CButtonUI::SetState(UINT state) {
    if (m_uButtonState == state) return;
    m_uButtonState = state;
    Invalidate();
}

bool CButtonUI::Activate() {
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, L"click");
    return true;
}

void CButtonUI::SetEnabled(bool enabled) {
    SetState(enabled ? (m_uButtonState & ~UISTATE_DISABLED) : (m_uButtonState | UISTATE_DISABLED));
    CControlUI::SetEnabled(enabled);
}

void CButtonUI::SetNormalImage(LPCTSTR image) {
    m_sNormalImage = image;
    Invalidate();
}

void CButtonUI::SetHotImage(LPCTSTR image) {
    m_sHotImage = image;
    Invalidate();
}

void CButtonUI::SetPushedImage(LPCTSTR image) {
    m_sPushedImage = image;
    Invalidate();
}

void CButtonUI::SetFocusedImage(LPCTSTR image) {
    m_sFocusedImage = image;
    Invalidate();
}

void CButtonUI::SetDisabledImage(LPCTSTR image) {
    m_sDisabledImage = image;
    Invalidate();
}

void CButtonUI::SetHotTextColor(DWORD color) {
    m_dwHotTextColor = color;
    Invalidate();
}

void CButtonUI::SetPushedTextColor(DWORD color) {
    m_dwPushedTextColor = color;
    Invalidate();
}

void CButtonUI::SetFocusedTextColor(DWORD color) {
    m_dwFocusedTextColor = color;
    Invalidate();
}

void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName) return;
    const std::wstring_view name(pstrName);
    const std::wstring_view value(pstrValue ? pstrValue : L"");
    if (SameName(name, L"normalimage")) SetNormalImage(pstrValue);
    else if (SameName(name, L"hotimage")) SetHotImage(pstrValue);
    else if (SameName(name, L"pushedimage")) SetPushedImage(pstrValue);
    else if (SameName(name, L"focusedimage")) SetFocusedImage(pstrValue);
    else if (SameName(name, L"disabledimage")) SetDisabledImage(pstrValue);
    else if (SameName(name, L"hottextcolor")) SetHotTextColor(skinkit::ParseColor(value));
    else if (SameName(name, L"pushedtextcolor")) SetPushedTextColor(skinkit::ParseColor(value));
    else if (SameName(name, L"focusedtextcolor")) SetFocusedTextColor(skinkit::ParseColor(value));
    else if (SameName(name, L"hotfont")) m_iHotFont = skinkit::ParseInt(value);
    else if (SameName(name, L"pushedfont")) m_iPushedFont = skinkit::ParseInt(value);
    else if (SameName(name, L"focusedfont")) m_iFocusedFont = skinkit::ParseInt(value);
    else CLabelUI::SetAttribute(pstrName, pstrValue);
}

UINT CButtonUI::EffectiveState() const {
    if (!IsEnabled()) return UISTATE_DISABLED;
    if (m_uButtonState & UISTATE_PUSHED) return UISTATE_PUSHED;
    if (m_uButtonState & UISTATE_HOT) return UISTATE_HOT;
    if (IsFocused()) return UISTATE_FOCUSED;
    return 0;
}

void CButtonUI::PaintStatusImage(HDC hDC) {
    const CDuiString* image = nullptr;
    switch (EffectiveState()) {
    case UISTATE_DISABLED: image = &m_sDisabledImage; break;
    case UISTATE_PUSHED: image = &m_sPushedImage; break;
    case UISTATE_HOT: image = &m_sHotImage; break;
    case UISTATE_FOCUSED: image = &m_sFocusedImage; break;
    default: break;
    }
    // A state without its own picture shows the normal one.
    if (image && !image->IsEmpty() && DrawImage(hDC, *image)) return;
    if (!m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage);
}

void CButtonUI::PaintText(HDC hDC) {
    const UINT state = EffectiveState();
    if (state == UISTATE_DISABLED) {
        CLabelUI::PaintText(hDC);
        return;
    }
    DWORD color = 0;
    int font = -1;
    if (state == UISTATE_PUSHED) {
        color = m_dwPushedTextColor;
        font = m_iPushedFont;
    } else if (state == UISTATE_HOT) {
        color = m_dwHotTextColor;
        font = m_iHotFont;
    } else if (state == UISTATE_FOCUSED) {
        color = m_dwFocusedTextColor;
        font = m_iFocusedFont;
    }
    if (color == 0) color = m_dwTextColor;
    if (color == 0 && m_pManager) color = m_pManager->GetDefaultFontColor();
    if (font < 0) font = m_iFont;
    DrawShownText(hDC, color, font);
}

} // namespace DuiLib
