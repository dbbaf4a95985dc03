#include "skinkit/list.h"

#include "attribute_values.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {

bool TListInfoUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    using skinkit::SameName;
    if (!name) return false;
    const std::wstring_view v = value ? value : L"";
    if (SameName(name, L"itemfont")) nFont = skinkit::ParseInt(v);
    else if (SameName(name, L"itemtextcolor")) dwTextColor = skinkit::ParseColor(v);
    else if (SameName(name, L"itemselectedtextcolor")) dwSelectedTextColor = skinkit::ParseColor(v);
    else if (SameName(name, L"itemhotbkcolor")) dwHotBkColor = skinkit::ParseColor(v);
    else if (SameName(name, L"itemselectedbkcolor")) dwSelectedBkColor = skinkit::ParseColor(v);
    else if (SameName(name, L"itemtextpadding")) {
        RECT rc;
        if (skinkit::ParseRect(v, rc)) rcTextPadding = rc;
    } else if (SameName(name, L"itemalign")) {
        uTextStyle &= ~static_cast<UINT>(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (SameName(v, L"center")) uTextStyle |= DT_CENTER;
        else if (SameName(v, L"right")) uTextStyle |= DT_RIGHT;
    } else {
        return false;
    }
    return true;
}

IListOwnerUI* FindListOwner(const CControlUI* item) {
    CControlUI* parent = item ? item->GetParent() : nullptr;
    if (!parent) return nullptr;
    if (auto* owner = dynamic_cast<IListOwnerUI*>(parent)) return owner;
    return dynamic_cast<IListOwnerUI*>(parent->GetParent());
}

void DrawListItemText(HDC hDC, CControlUI* item, bool selected) {
    const CDuiString text = item->GetShownText();
    if (text.IsEmpty()) return;
    const TListInfoUI defaults;
    IListOwnerUI* owner = FindListOwner(item);
    const TListInfoUI& info = owner ? owner->GetListInfo() : defaults;
    CPaintManagerUI* pm = item->GetManager();
    DWORD color = selected && info.dwSelectedTextColor != 0 ? info.dwSelectedTextColor : info.dwTextColor;
    if (!item->IsEnabled() && pm) color = pm->GetDefaultDisabledColor();
    const RECT pad = pm ? pm->ScaleRect(info.rcTextPadding) : info.rcTextPadding;
    const RECT& pos = item->GetPos();
    RECT rc{pos.left + pad.left, pos.top + pad.top, pos.right - pad.right, pos.bottom - pad.bottom};
    CRenderEngine::DrawText(hDC, pm, rc, text, color, info.nFont, info.uTextStyle);
}

LPCTSTR CListUI::GetClass() const {
    return L"ListUI";
}

LPVOID CListUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"List")) return static_cast<CListUI*>(this);
    if (name && skinkit::SameName(name, L"IListOwner")) return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(name);
}

void CListUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (m_info.SetAttribute(name, value)) {
        Invalidate();
        return;
    }
    CVerticalLayoutUI::SetAttribute(name, value);
}

LPCTSTR CListLabelElementUI::GetClass() const {
    return L"ListLabelElementUI";
}

LPVOID CListLabelElementUI::GetInterface(LPCTSTR name) {
    if (name && (skinkit::SameName(name, L"ListLabelElement") || skinkit::SameName(name, L"ListItem"))) return this;
    return CControlUI::GetInterface(name);
}

SIZE CListLabelElementUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CControlUI::EstimateSize(szAvailable);
    if (size.cy <= 0) size.cy = Scale(kDefaultListItemHeight);
    return size;
}

void CListLabelElementUI::PaintText(HDC hDC) {
    const auto* container = dynamic_cast<const CContainerUI*>(GetParent());
    IListOwnerUI* owner = FindListOwner(this);
    DrawListItemText(hDC, this, owner && container && owner->IsSelectedItem(container->GetItemIndex(this)));
}

LPCTSTR CListContainerElementUI::GetClass() const {
    return L"ListContainerElementUI";
}

LPVOID CListContainerElementUI::GetInterface(LPCTSTR name) {
    if (name && (skinkit::SameName(name, L"ListContainerElement") || skinkit::SameName(name, L"ListItem")))
        return static_cast<CListContainerElementUI*>(this);
    return CHorizontalLayoutUI::GetInterface(name);
}

SIZE CListContainerElementUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CHorizontalLayoutUI::EstimateSize(szAvailable);
    if (size.cy <= 0) size.cy = Scale(kDefaultListItemHeight);
    return size;
}

} // namespace DuiLib
