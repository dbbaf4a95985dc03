// Lookups by name and the keyboard focus.
#include <algorithm>
#include <vector>

#include "control_tree.h"
#include "name_lookups.h"
#include "skinkit/dispatch.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {

CControlUI* CPaintManagerUI::LookUp(CControlUI* start, bool includeStart, LPCTSTR name) const {
    if (!start) return nullptr;
    if (!m_nameLookups) m_nameLookups = std::make_unique<TNameLookups>();
    TNameLookups& lookups = *m_nameLookups;
    if (lookups.generation != skinkit::TreeGeneration()) {
        lookups.found.clear();
        lookups.index.clear();
        lookups.indexed = false;
        lookups.rootWalks = 0;
        lookups.generation = skinkit::TreeGeneration();
    }
    TNameLookups::Key key{start, includeStart, name};
    if (auto kept = lookups.found.find(key); kept != lookups.found.end()) return kept->second;
    constexpr int kWalksBeforeIndex = 4;
    if (start == m_pRoot && includeStart && *name && (lookups.indexed || ++lookups.rootWalks >= kWalksBeforeIndex)) {
        if (!lookups.indexed) {
            skinkit::ForEachInTree(m_pRoot, [&lookups](CControlUI* c) {
                if (!c->GetName().IsEmpty()) lookups.index.emplace(c->GetName().GetData(), c);
            });
            lookups.indexed = true;
        }
        const auto indexed = lookups.index.find(name);
        return indexed == lookups.index.end() ? nullptr : indexed->second;
    }
    CControlUI* control = skinkit::FindInTree(start, includeStart, [name](CControlUI* c) { return c->GetName() == name; });
    lookups.found.emplace(std::move(key), control);
    return control;
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR name) const {
    if (!name) return nullptr;
    return LookUp(m_pRoot, true, name);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, LPCTSTR name) const {
    if (!parent) return FindControl(name);
    if (!name) return nullptr;
    return LookUp(parent, false, name);
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    CheckThread();
    if (control == m_pFocus) return;
    if (control && (control->GetManager() != this || !control->CanTakeFocus())) return;
    // Handlers of the focus notifications may remove either control; keep them alive until we return.
    CDispatchScope scope;
    if (CControlUI* old = m_pFocus) {
        m_pFocus = nullptr;
        old->m_bFocused = false;
        TEventUI event;
        event.Type = UIEVENT_KILLFOCUS;
        event.pSender = control;
        old->DoEvent(event);
        if (old->GetManager() == this) SendNotify(old, L"killfocus");
    }
    if (control && control->GetManager() == this && control->CanTakeFocus() && !m_pFocus) {
        m_pFocus = control;
        control->m_bFocused = true;
        TEventUI event;
        event.Type = UIEVENT_SETFOCUS;
        event.pSender = control;
        control->DoEvent(event);
        if (control->GetManager() == this) SendNotify(control, L"setfocus");
    }
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
    std::vector<CControlUI*> order;
    skinkit::ForEachInTree(m_pRoot, [&order](CControlUI* c) {
        if (c->CanTakeFocus()) order.push_back(c);
    });
    if (order.empty()) return false;
    const int n = static_cast<int>(order.size());
    auto at = std::find(order.begin(), order.end(), m_pFocus);
    int next;
    if (at == order.end()) next = forward ? 0 : n - 1;
    else next = (static_cast<int>(at - order.begin()) + (forward ? 1 : n - 1)) % n;
    SetFocus(order[static_cast<size_t>(next)]);
    return m_pFocus == order[static_cast<size_t>(next)];
}

} // namespace DuiLib
