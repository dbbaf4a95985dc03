// The menu layout's controls: its root list and its items, whose inner items form submenus.
#include <algorithm>

#include "attribute_values.h"
#include "skinkit/menu.h"
#include "skinkit/render.h"

namespace DuiLib {

LPCTSTR CMenuUI::GetClass() const {
    return L"MenuUI";
}

LPVOID CMenuUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"Menu")) return static_cast<CMenuUI*>(this);
    return CListUI::GetInterface(name);
}

std::vector<CControlUI*> CMenuUI::ReleaseItems() {
    std::vector<CControlUI*> items;
    items.swap(m_items);
    for (CControlUI* item : items) item->SetManager(nullptr, nullptr, false);
    NeedUpdate();
    return items;
}

LPCTSTR CMenuElementUI::GetClass() const {
    return L"MenuElementUI";
}

LPVOID CMenuElementUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"MenuElement")) return static_cast<CMenuElementUI*>(this);
    return CListContainerElementUI::GetInterface(name);
}

bool CMenuElementUI::AddAt(CControlUI* control, int index) {
    if (!CListContainerElementUI::AddAt(control, index)) return false;
    // A submenu item lives here but shows only in the submenu's window.
    if (dynamic_cast<CMenuElementUI*>(control)) control->SetInternVisible(false);
    return true;
}

bool CMenuElementUI::HasSubMenu() const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [](CControlUI* c) { return dynamic_cast<CMenuElementUI*>(c) != nullptr; });
}

CMenuWnd* CMenuElementUI::GetMenuWnd() const {
    for (CControlUI* c = GetParent(); c; c = c->GetParent())
        if (auto* menu = dynamic_cast<CMenuUI*>(c)) return menu->GetMenuWnd();
    return nullptr;
}

std::vector<CMenuElementUI::TSubItem> CMenuElementUI::TakeSubItems() {
    std::vector<TSubItem> taken;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (dynamic_cast<CMenuElementUI*>(m_items[static_cast<size_t>(i)])) taken.push_back({i, m_items[static_cast<size_t>(i)]});
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) m_items.erase(m_items.begin() + it->index);
    for (const TSubItem& sub : taken) {
        sub.item->SetManager(nullptr, nullptr, false);
        sub.item->SetInternVisible(true);
    }
    NeedUpdate();
    return taken;
}

void CMenuElementUI::ReturnSubItems(const std::vector<TSubItem>& items) {
    for (const TSubItem& sub : items) {
        const int index = std::clamp(sub.index, 0, static_cast<int>(m_items.size()));
        m_items.insert(m_items.begin() + index, sub.item);
        sub.item->SetInternVisible(false);
        sub.item->SetManager(m_pManager, this, true);
    }
    NeedUpdate();
}

void CMenuElementUI::DoEvent(TEventUI& event) {
    CMenuWnd* window = GetMenuWnd();
    switch (event.Type) {
    case UIEVENT_MOUSEENTER:
        if (window && IsEnabled()) window->SetHot(this, true);
        break;
    case UIEVENT_BUTTONUP: {
        const RECT& rc = m_rcItem;
        const POINT pt = event.ptMouse;
        if (window && pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom) window->Choose(this);
        return;
    }
    default:
        break;
    }
    CListContainerElementUI::DoEvent(event);
}

void CMenuElementUI::PaintBkColor(HDC hDC) {
    CListContainerElementUI::PaintBkColor(hDC);
    CMenuWnd* window = GetMenuWnd();
    IListOwnerUI* owner = FindListOwner(this);
    if (window && owner && window->GetHot() == this) CRenderEngine::DrawColor(hDC, m_rcItem, owner->GetListInfo().dwHotBkColor);
}

void CMenuElementUI::PaintText(HDC hDC) {
    DrawListItemText(hDC, this, false);
}

} // namespace DuiLib
