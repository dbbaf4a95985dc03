#include "skinkit/progress.h"

#include "attribute_values.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"
#include "win32/errors.h"
#include "win32/text.h"

namespace DuiLib {

using skinkit::SameName;

CProgressUI::CProgressUI() {
    m_uTextStyle = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
}

LPCTSTR CProgressUI::GetClass() const {
    return L"ProgressUI";
}

LPVOID CProgressUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"Progress")) return static_cast<CProgressUI*>(this);
    return CLabelUI::GetInterface(name);
}

void CProgressUI::SetHorizontal(bool horizontal) {
    m_bHorizontal = horizontal;
    Invalidate();
}

void CProgressUI::SetStretchForeImage(bool stretch) {
    m_bStretchForeImage = stretch;
    Invalidate();
}

void CProgressUI::SetShowText(bool show) {
    m_bShowText = show;
    Invalidate();
}

// The range is stored as given; painting treats a maximum not above the minimum as min + 1.
void CProgressUI::SetMinValue(int value) {
    m_nMin = value;
    Invalidate();
}

void CProgressUI::SetMaxValue(int value) {
    m_nMax = value;
    Invalidate();
}

void CProgressUI::SetValue(int value) {
    if (value < m_nMin || value > m_nMax) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    if (value == m_nValue) return;
    m_nValue = value;
    Invalidate();
}

void CProgressUI::SetForeColor(DWORD color) {
    m_dwForeColor = color;
    Invalidate();
}

void CProgressUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName) return;
    const std::wstring_view name(pstrName);
    const std::wstring_view value(pstrValue ? pstrValue : L"");
    if (SameName(name, L"hor")) SetHorizontal(skinkit::ParseBool(value));
    else if (SameName(name, L"isstretchfore")) SetStretchForeImage(skinkit::ParseBool(value));
    else if (SameName(name, L"showtext")) SetShowText(skinkit::ParseBool(value));
    else if (SameName(name, L"min")) SetMinValue(skinkit::ParseInt(value));
    else if (SameName(name, L"max")) SetMaxValue(skinkit::ParseInt(value));
    else if (SameName(name, L"value")) SetValue(skinkit::ParseInt(value));
    else if (SameName(name, L"forecolor")) SetForeColor(skinkit::ParseColor(value));
    else CLabelUI::SetAttribute(pstrName, pstrValue);
}

RECT CProgressUI::ValueRect() const {
    const int width = m_rcItem.right - m_rcItem.left;
    const int height = m_rcItem.bottom - m_rcItem.top;
    const int max = m_nMax > m_nMin ? m_nMax : m_nMin + 1;
    const int value = m_nValue < m_nMin ? m_nMin : (m_nValue > max ? max : m_nValue);
    const long long done = static_cast<long long>(value) - m_nMin;
    const long long range = static_cast<long long>(max) - m_nMin;
    if (m_bHorizontal) return RECT{0, 0, static_cast<LONG>(width * done / range), height};
    return RECT{0, static_cast<LONG>(height - height * done / range), width, height};
}

void CProgressUI::PaintStatusImage(HDC hDC) {
    const DWORD color = GetAdjustColor(m_dwForeColor);
    if (color == 0) return;
    const RECT part = ValueRect();
    if (part.right <= part.left || part.bottom <= part.top) return;
    CRenderEngine::DrawColor(hDC,
                             RECT{m_rcItem.left + part.left, m_rcItem.top + part.top, m_rcItem.left + part.right,
                                  m_rcItem.top + part.bottom},
                             color);
}

void CProgressUI::PaintForeImage(HDC hDC) {
    if (m_sForeImage.IsEmpty()) return;
    RECT part = ValueRect();
    if (part.right <= part.left || part.bottom <= part.top) return;
    // Image destinations are unscaled: convert back from window pixels.
    const int scale = m_pManager ? m_pManager->GetDpiScale() : 100;
    part = RECT{MulDiv(part.left, 100, scale), MulDiv(part.top, 100, scale), MulDiv(part.right, 100, scale),
                MulDiv(part.bottom, 100, scale)};
    // The picture's own destination keeps the cross-axis extent it gives.
    const TDrawInfo* info = m_pManager ? m_pManager->GetDrawInfo(m_sForeImage, nullptr) : nullptr;
    if (info && info->bHasDest) {
        if (m_bHorizontal) {
            part.top = info->rcDest.top;
            part.bottom = info->rcDest.bottom;
        } else {
            part.left = info->rcDest.left;
            part.right = info->rcDest.right;
        }
    }
    m_sForeImageModify.Format(L"dest='%d,%d,%d,%d'", part.left, part.top, part.right, part.bottom);
    // Unstretched, the picture is cut where the value ends instead of squeezed into the part.
    if (!m_bStretchForeImage) {
        CDuiString source;
        source.Format(L" source='%d,%d,%d,%d'", part.left, part.top, part.right, part.bottom);
        m_sForeImageModify += source;
    }
    DrawImage(hDC, m_sForeImage, m_sForeImageModify);
}

void CProgressUI::PaintText(HDC hDC) {
    if (m_bShowText) CLabelUI::PaintText(hDC);
}

} // namespace DuiLib
