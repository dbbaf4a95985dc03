#include "controls/ProgressButtonUI.h"

#include <skinkit/paint_manager.h>
#include <skinkit/render.h>

#include <algorithm>
#include <cwchar>

#include "controls/ControlText.h"

using namespace DuiLib;

DuiLib::CControlUI* CProgressButtonUI::CreateControl() {
    return new CProgressButtonUI;
}

LPCTSTR CProgressButtonUI::GetClass() const {
    return L"ProgressButtonUI";
}

LPVOID CProgressButtonUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"ProgressButton")) return this;
    return CButtonUI::GetInterface(name);
}

void CProgressButtonUI::SetMinValue(int value) {
    m_nMin = value;
    Invalidate();
}

void CProgressButtonUI::SetMaxValue(int value) {
    m_nMax = value;
    Invalidate();
}

void CProgressButtonUI::SetValue(int value) {
    value = std::clamp(value, m_nMin, std::max(m_nMin, m_nMax));
    if (value == m_nValue) return;
    m_nValue = value;
    Invalidate();
}

void CProgressButtonUI::SetProgressColor(DWORD color) {
    if (color == m_dwProgressColor) return;
    m_dwProgressColor = color;
    Invalidate();
}

void CProgressButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    using controls::SameName;
    if (SameName(name, L"min"))
        SetMinValue(controls::ParseInt(value));
    else if (SameName(name, L"max"))
        SetMaxValue(controls::ParseInt(value));
    else if (SameName(name, L"value"))
        SetValue(controls::ParseInt(value));
    else if (SameName(name, L"progresscolor"))
        SetProgressColor(controls::ParseColor(value));
    else if (SameName(name, L"progressimage")) {
        m_sProgressImage = value;
        Invalidate();
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

RECT CProgressButtonUI::GetProgressRect() const {
    RECT rc = m_rcItem;
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    // An empty range shows nothing covered rather than dividing by it.
    const long long done = range > 0 ? static_cast<long long>(m_nValue) - m_nMin : 0;
    rc.right = rc.left + static_cast<LONG>(range > 0 ? GetWidth() * done / range : 0);
    return rc;
}

void CProgressButtonUI::PaintStatusImage(HDC hDC) {
    CButtonUI::PaintStatusImage(hDC);
    const RECT rc = GetProgressRect();
    if (rc.right <= rc.left) return;
    if (m_dwProgressColor != 0) DuiLib::CRenderEngine::DrawColor(hDC, rc, m_dwProgressColor);
    if (!m_sProgressImage.IsEmpty()) {
        DuiLib::CDuiString modifier;
        modifier.Format(L"dest='0,0,%d,%d'", rc.right - rc.left, rc.bottom - rc.top);
        DrawImage(hDC, m_sProgressImage, modifier);
    }
}
