#include "keymap/KeyButtonBase.h"

#include <skinkit/paint_manager.h>
#include <skinkit/render.h>

#include <cwchar>

#include "controls/CurveGeometry.h"
#include "controls/ImgContainerUI.h"
#include "keymap/KeyCodes.h"

namespace {

struct stPicture {
    std::wstring file;
    std::wstring resType;
    RECT corner{0, 0, 0, 0};
    int w = 0; // the "size" keyword, or the picture's pixel size when it has none
    int h = 0;
};

// False when the description is empty or names a picture the skin lacks.
bool LoadPicture(DuiLib::CPaintManagerUI* pm, const std::wstring& description, stPicture& out, bool sizeFromFile) {
    if (!pm || description.empty()) return false;
    const DuiLib::TDrawInfo* info = pm->GetDrawInfo(description.c_str(), nullptr);
    if (!info || info->sImageName.IsEmpty()) return false;
    const DuiLib::TImageInfo* image = pm->GetImageEx(info->sImageName.GetData());
    if (!image) return false;
    out.file = info->sImageName.GetData();
    out.resType = info->sResType.GetData();
    out.corner = info->rcCorner;
    if (sizeFromFile) {
        out.w = image->nX;
        out.h = image->nY;
    } else if (swscanf(info->sSize.GetData(), L"%d,%d", &out.w, &out.h) != 2) {
        out.w = out.h = 0;
    }
    return true;
}

std::wstring Describe(const std::wstring& file, const std::wstring& resType, RECT dest, RECT source,
                      RECT corner) {
    wchar_t text[1024];
    swprintf(text, 1024,
             L"res='%ls' restype='%ls' dest='%d,%d,%d,%d' source='%d,%d,%d,%d' corner='%d,%d,%d,%d'",
             file.c_str(), resType.c_str(), int(dest.left), int(dest.top), int(dest.right), int(dest.bottom),
             int(source.left), int(source.top), int(source.right), int(source.bottom), int(corner.left),
             int(corner.top), int(corner.right), int(corner.bottom));
    return text;
}

} // namespace

void CKeyButtonBaseUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    COptionUI::SetAttribute(name, value);
    using curve::SameName;
    if (SameName(name, L"defaultmap")) {
        int type = 0;
        std::vector<int> keys;
        if (ParseDefaultMap(value, type, keys)) SetKeymap(type, keys);
    } else if (SameName(name, L"plusimage")) {
        m_sPlusImage = value ? value : L"";
        Invalidate();
    } else if (SameName(name, L"nullimage")) {
        m_sNullImage = value ? value : L"";
        Invalidate();
    }
}

RECT KeyImagesRect(const RECT& item, int w, int h, int pw, int ph, int n) {
    const int width = w * n + pw * (n - 1);
    const int height = h > ph ? h : ph;
    const int left = (int(item.right - item.left) - width) / 2 + int(item.left);
    const int top = (int(item.bottom - item.top) - height) / 2 + int(item.top);
    return RECT{left, top, left + width, top + height};
}

std::vector<std::wstring> KeyPictureDescriptions(DuiLib::CPaintManagerUI* pm, const RECT& item,
                                                 const std::vector<int>& keys, const std::wstring& stripDescription,
                                                 const std::wstring& stripFile, const std::wstring& plusDescription,
                                                 const std::wstring& noneDescription) {
    std::vector<std::wstring> out;
    stPicture strip, plus;
    if (keys.empty() || !LoadPicture(pm, stripDescription, strip, false) ||
        !LoadPicture(pm, plusDescription, plus, true))
        return out;
    const std::wstring cells = stripFile.empty() ? strip.file : stripFile;
    const int w = strip.w, h = strip.h, pw = plus.w, ph = plus.h;
    const int n = int(keys.size());
    const RECT block = KeyImagesRect(item, w, h, pw, ph, n);
    const int bx = block.left - item.left, by = block.top - item.top;
    for (int i = 0; i < n; ++i) {
        const int k = keys[i];
        if (k < 0) {
            // "No key" takes its own cell, in the place of the key it stands for.
            stPicture none;
            if (!LoadPicture(pm, noneDescription, none, false)) continue;
            const RECT nb = KeyImagesRect(item, none.w, none.h, pw, ph, n);
            const int left = nb.left - item.left + (none.w + pw) * i, top = nb.top - item.top;
            out.push_back(Describe(none.file, none.resType, RECT{left, top, left + none.w, top + none.h},
                                   RECT{0, 0, none.w, none.h}, none.corner));
        } else {
            const int left = bx + (w + pw) * i;
            out.push_back(Describe(cells, strip.resType, RECT{left, by, left + w, by + h},
                                   RECT{k * w, 0, k * w + w, h}, strip.corner));
        }
        if (i + 1 < n) {
            // Centred on the cell row, one pixel low.
            const int left = bx + (w + pw) * i + w;
            const int top = by + (h - ph) / 2 + 1;
            out.push_back(Describe(plus.file, plus.resType, RECT{left, top, left + pw, top + ph},
                                   RECT{0, 0, pw, ph}, plus.corner));
        }
    }
    return out;
}

RECT CKeyButtonBaseUI::CalcKeyImagesRect(int w, int h, int pw, int ph, int n) const {
    return KeyImagesRect(m_rcItem, w, h, pw, ph, n);
}

std::vector<std::wstring> CKeyButtonBaseUI::KeyPictureDescriptions(const std::vector<int>& keys,
                                                                   bool remapped) const {
    std::wstring selectedFile;
    stPicture selected;
    if (remapped && LoadPicture(m_pManager, m_sSelectedImage.GetData(), selected, false)) selectedFile = selected.file;
    return ::KeyPictureDescriptions(m_pManager, m_rcItem, keys, m_sNormalImage.GetData(), selectedFile, m_sPlusImage,
                                    m_sNullImage);
}

void CKeyButtonBaseUI::PaintKeyPictures(HDC hDC, const std::vector<int>& keys, bool remapped) {
    for (const std::wstring& description : KeyPictureDescriptions(keys, remapped))
        DrawImage(hDC, description.c_str());
}

void CKeyButtonBaseUI::PaintBindingText(HDC hDC, const DuiLib::CDuiString& selectedText, bool remapped,
                                        bool highlight) {
    if (!m_bSelected) {
        if (!remapped) {
            COptionUI::PaintText(hDC);
            return;
        }
        // The kit's state colours, all of them the selected colour for this paint.
        const DWORD colour = GetSelectedTextColor();
        const DWORD saved[] = {m_dwTextColor, m_dwHotTextColor, m_dwPushedTextColor, m_dwFocusedTextColor};
        m_dwTextColor = m_dwHotTextColor = m_dwPushedTextColor = m_dwFocusedTextColor = colour;
        COptionUI::PaintText(hDC);
        m_dwTextColor = saved[0];
        m_dwHotTextColor = saved[1];
        m_dwPushedTextColor = saved[2];
        m_dwFocusedTextColor = saved[3];
        return;
    }
    DWORD colour = m_dwTextColor;
    if ((remapped || highlight) && m_dwSelectedTextColor != 0) colour = m_dwSelectedTextColor;
    if (colour == 0 && m_pManager) colour = m_pManager->GetDefaultFontColor();
    const int font = m_iSelectedFont >= 0 ? m_iSelectedFont : m_iFont;
    if (selectedText.IsEmpty()) return;
    const RECT pad = GetTextPadding();
    RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right,
            m_rcItem.bottom - pad.bottom};
    if (m_bShowHtml) {
        int links = 0;
        DuiLib::CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, selectedText, colour, nullptr, nullptr, links, font,
                                            m_uTextStyle);
    } else {
        DuiLib::CRenderEngine::DrawText(hDC, m_pManager, rc, selectedText, colour, font, m_uTextStyle);
    }
}

DuiLib::COptionUI* CKeyButtonBaseUI::TurboCheckBox() const {
    if (!m_pManager || m_sUserData.IsEmpty()) return nullptr;
    return dynamic_cast<DuiLib::COptionUI*>(m_pManager->FindControl(m_sUserData.GetData()));
}

DuiLib::CControlUI* CKeyButtonBaseUI::TurboContainer() const {
    DuiLib::COptionUI* box = TurboCheckBox();
    return box ? box->GetParent() : nullptr;
}

void CKeyButtonBaseUI::ShowTurboFor(int ownKey) {
    DuiLib::CControlUI* container = TurboContainer();
    if (!container) return;
    container->SetVisible(IsTurboSupportedKey(ownKey));
    NeedParentUpdate();
}

void CKeyButtonBaseUI::ResetTurboFor(int ownKey) {
    DuiLib::COptionUI* box = TurboCheckBox();
    if (!box || !box->GetParent()) return;
    box->Selected(false, false);
    box->GetParent()->SetVisible(IsTurboSupportedKey(ownKey));
}

void CKeyButtonBaseUI::ShowKeyPictureNormal(bool normal) {
    if (!m_pManager || !m_pParent || !m_pParent->GetParent()) return;
    auto* picture = dynamic_cast<CImgContainerUI*>(
        m_pManager->FindSubControlByName(m_pParent->GetParent(), L"ImgContainerKeyPicture"));
    if (picture) picture->SetShowNormal(normal);
}
