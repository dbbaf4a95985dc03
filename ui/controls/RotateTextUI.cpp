#include "controls/RotateTextUI.h"

#include <cairo.h>
#include <gdiplus.h>
#include <skinkit/dc.h>
#include <skinkit/paint_manager.h>
#include <skinkit/render.h>

#include <cmath>
#include <cwchar>

#include "controls/ControlText.h"

using namespace DuiLib;

CRotateTextUI::CRotateTextUI() {
    m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

DuiLib::CControlUI* CRotateTextUI::CreateControl() {
    return new CRotateTextUI;
}

LPCTSTR CRotateTextUI::GetClass() const {
    return L"RotateTextUI";
}

LPVOID CRotateTextUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"RotateText")) return this;
    return CLabelUI::GetInterface(name);
}

void CRotateTextUI::SetAngle(float degrees) {
    if (!std::isfinite(degrees) || degrees == m_fAngle) return;
    m_fAngle = degrees;
    Invalidate();
}

void CRotateTextUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (controls::SameName(name, L"angle"))
        SetAngle(value ? std::wcstof(value, nullptr) : 0.0f);
    else
        CLabelUI::SetAttribute(name, value);
}

RECT CRotateTextUI::GetTextBox() const {
    double turn = std::fmod(std::fabs(m_fAngle), 180.0);
    const bool across = turn > 45 && turn < 135;
    const LONG w = across ? GetHeight() : GetWidth(), h = across ? GetWidth() : GetHeight();
    return RECT{-w / 2, -h / 2, w - w / 2, h - h / 2};
}

void CRotateTextUI::PaintText(HDC hDC) {
    const DuiLib::CDuiString text = GetShownText();
    if (text.IsEmpty()) return;
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr) return;
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if (color == 0 && m_pManager)
        color = IsEnabled() ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor();

    // The turn about the centre, composed as the drawing layer composes its world transforms.
    Gdiplus::Graphics graphics(hDC);
    graphics.TranslateTransform(m_rcItem.left + GetWidth() / 2.0f, m_rcItem.top + GetHeight() / 2.0f);
    graphics.RotateTransform(m_fAngle);
    const Gdiplus::Transform t = graphics.GetTransform();

    RECT box = GetTextBox();
    const RECT pad = GetTextPadding();
    box = RECT{box.left + pad.left, box.top + pad.top, box.right - pad.right, box.bottom - pad.bottom};
    cairo_save(cr);
    cairo_matrix_t turn;
    cairo_matrix_init(&turn, t.m11, t.m12, t.m21, t.m22, t.dx, t.dy);
    cairo_transform(cr, &turn);
    if (m_bShowHtml) {
        int links = 0;
        DuiLib::CRenderEngine::DrawHtmlText(hDC, m_pManager, box, text, color, nullptr, nullptr, links,
                                            m_iFont, m_uTextStyle);
    } else {
        DuiLib::CRenderEngine::DrawText(hDC, m_pManager, box, text, color, m_iFont, m_uTextStyle);
    }
    cairo_restore(cr);
}
