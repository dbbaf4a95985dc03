// The window's fonts, default attribute lists and image descriptions.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "attribute_values.h"
#include "draw_info_parse.h"
#include "image_cache.h"
#include "resource_store.h"
#include "skinkit/button.h"
#include "skinkit/container.h"
#include "skinkit/font_registry.h"
#include "skinkit/option.h"
#include "skinkit/paint_manager.h"
#include "win32/errors.h"
#include "win32/text.h"

namespace DuiLib {
namespace {

std::wstring FoldName(LPCTSTR name) {
    std::wstring folded(name ? name : L"");
    for (wchar_t& c : folded) c = platform::win32::ToUpperInvariant(c);
    return folded;
}

} // namespace

const TFontInfo* CPaintManagerUI::AddFont(int id, LPCTSTR name, int size, bool bold, bool underline, bool italic,
                                          bool isDefault) {
    TFontInfo& info = m_fonts[id];
    info.sFontName = name;
    info.iSize = size > 0 ? std::min(size, skinkit::kMaxFontSize) : 12;
    info.bBold = bold;
    info.bUnderline = underline;
    info.bItalic = italic;
    if (isDefault) m_nDefaultFontId = id;
    Invalidate();
    return &info;
}

const TFontInfo* CPaintManagerUI::GetFont(int id) const {
    auto found = m_fonts.find(id);
    return found == m_fonts.end() ? GetDefaultFontInfo() : &found->second;
}

const TFontInfo* CPaintManagerUI::GetDefaultFontInfo() const {
    if (m_nDefaultFontId != -1) {
        auto found = m_fonts.find(m_nDefaultFontId);
        if (found != m_fonts.end()) return &found->second;
    }
    return &m_defaultFont;
}

CDuiString CPaintManagerUI::AddFontFile(LPCTSTR file) {
    auto bytes = skinkit::ResourceStore::Get().Read(file ? file : L"");
    if (!bytes) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CDuiString();
    }
    std::wstring family;
    if (!platform::gdi::AddPrivateFontData(bytes->data(), bytes->size(), &family)) return CDuiString();
    return CDuiString(family);
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR controlName, LPCTSTR list) {
    if (!controlName || !*controlName) return;
    m_defaultAttributes[FoldName(controlName)] = list;
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR controlName) const {
    auto found = m_defaultAttributes.find(FoldName(controlName));
    return found == m_defaultAttributes.end() ? nullptr : found->second.GetData();
}

const TDrawInfo* CPaintManagerUI::GetDrawInfo(LPCTSTR description, LPCTSTR modifier) {
    if (!description || !*description) return nullptr;
    std::wstring key(description);
    key += L'\x1';
    if (modifier) key += modifier;
    auto found = m_drawInfos.find(key);
    if (found != m_drawInfos.end()) return found->second.get();
    auto info = std::make_unique<TDrawInfo>();
    info->sDrawString = description;
    info->sDrawModify = modifier;
    skinkit::ApplyImageDescription(description, *info);
    if (modifier) skinkit::ApplyImageDescription(modifier, *info);
    const TDrawInfo* result = info.get();
    m_drawInfos.emplace(std::move(key), std::move(info));
    return result;
}

void CPaintManagerUI::PrefetchShownImages() {
    std::vector<std::pair<std::wstring, DWORD>> wanted;
    auto want = [&](const CDuiString& description) {
        if (const TDrawInfo* info = GetDrawInfo(description, nullptr); info && !info->sImageName.IsEmpty())
            wanted.emplace_back(info->sImageName.str(), info->dwMask);
    };
    std::function<void(CControlUI*)> visit = [&](CControlUI* control) {
        if (!control || !control->IsVisible()) return;
        want(control->GetBkImage());
        want(control->GetForeImage());
        if (auto* button = static_cast<CButtonUI*>(control->GetInterface(L"Button"))) {
            want(button->GetNormalImage());
            if (auto* option = static_cast<COptionUI*>(control->GetInterface(L"Option")); option && option->IsSelected())
                want(option->GetSelectedImage());
        }
        if (auto* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer")))
            for (int i = 0; i < container->GetCount(); ++i) visit(container->GetItemAt(i));
    };
    visit(m_pRoot);
    skinkit::PrefetchImages(wanted);
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR name, LPCTSTR, DWORD mask, bool) {
    if (!name || !*name) return nullptr;
    return skinkit::GetCachedImage(name, mask);
}

} // namespace DuiLib
