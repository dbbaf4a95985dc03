#include "controls/ImgContainerUI.h"

#include "controls/CurveGeometry.h"

using namespace DuiLib;

CImgContainerUI::CImgContainerUI() = default;
CImgContainerUI::~CImgContainerUI() = default;

LPCTSTR CImgContainerUI::GetClass() const {
    return L"ImgContainerUI";
}

LPVOID CImgContainerUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"ImgContainer")) return this;
    return CContainerUI::GetInterface(name);
}

void CImgContainerUI::SetShowNormal(bool showNormal) {
    if (showNormal == m_bShowNormal) return;
    m_bShowNormal = showNormal;
    Invalidate();
}

void CImgContainerUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (curve::SameName(name, L"shownormal"))
        SetShowNormal(curve::IsTrue(value));
    else
        CContainerUI::SetAttribute(name, value);
}

void CImgContainerUI::PaintBkImage(HDC hDC) {
    if (m_bShowNormal) CContainerUI::PaintBkImage(hDC);
}

void CImgContainerUI::PaintForeImage(HDC hDC) {
    if (!m_bShowNormal) CContainerUI::PaintForeImage(hDC);
}
