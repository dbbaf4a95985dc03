#include "controls/LeftTextButtonUI.h"

#include <skinkit/paint_manager.h>
#include <win32/text.h>

#include "controls/ControlText.h"
#include "controls/ImageDest.h"

using namespace DuiLib;

CLeftTextButtonUI::CLeftTextButtonUI() {
    m_uTextStyle = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
}

DuiLib::CControlUI* CLeftTextButtonUI::CreateControl() {
    return new CLeftTextButtonUI;
}

LPCTSTR CLeftTextButtonUI::GetClass() const {
    return L"LeftTextButtonUI";
}

LPVOID CLeftTextButtonUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"LeftTextButton")) return this;
    return CButtonUI::GetInterface(name);
}

void CLeftTextButtonUI::SetIconImage(LPCTSTR image) {
    m_sIconImage = image;
    Invalidate();
}

void CLeftTextButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (controls::SameName(name, L"iconimage")) {
        SetIconImage(value);
    } else if (controls::SameName(name, L"iconsize")) {
        if (controls::ParseSize(value, m_szIcon)) Invalidate();
    } else {
        CButtonUI::SetAttribute(name, value);
        // "align" may only choose the vertical placement: the text always starts at the left.
        if (controls::SameName(name, L"align")) m_uTextStyle &= ~(DT_CENTER | DT_RIGHT);
    }
}

RECT CLeftTextButtonUI::GetIconRect() const {
    const int w = Scale(m_szIcon.cx), h = Scale(m_szIcon.cy);
    if (w <= 0 || h <= 0) return RECT{0, 0, 0, 0};
    const RECT pad = GetTextPadding();
    const LONG right = m_rcItem.right - pad.right;
    const LONG top = m_rcItem.top + (GetHeight() - h) / 2;
    return RECT{right - w, top, right, top + h};
}

void CLeftTextButtonUI::PaintForeImage(HDC hDC) {
    CButtonUI::PaintForeImage(hDC);
    const RECT icon = GetIconRect();
    if (m_sIconImage.IsEmpty() || icon.right <= icon.left) return;
    const int scale = m_pManager ? m_pManager->GetDpiScale() : 100;
    DrawImage(hDC, m_sIconImage, controls::DestModifier(icon, m_rcItem, scale));
}

void CLeftTextButtonUI::PaintText(HDC hDC) {
    // The text stops where the icon begins.
    const RECT icon = GetIconRect();
    const RECT saved = m_rcTextPadding;
    if (icon.right > icon.left)
        m_rcTextPadding.right =
            MulDiv(m_rcItem.right - icon.left, 100, m_pManager ? m_pManager->GetDpiScale() : 100);
    CButtonUI::PaintText(hDC);
    m_rcTextPadding = saved;
}
