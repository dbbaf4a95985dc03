// The pump's routing: the page named by the routing name first, then the pump's own map chain, where an
// entry naming the sender wins at once and otherwise the last entry for the type alone does.
#include "skinkit/notify_pump.h"

#include "skinkit/control.h"
#include "win32/errors.h"

namespace DuiLib {

const TNotifyMapEntry CNotifyPump::s_notifyEntries[] = {
    {L"", L"", kNotifySigEnd, nullptr},
};

const TNotifyMap CNotifyPump::s_notifyMap = {nullptr, &CNotifyPump::s_notifyEntries[0]};

const TNotifyMap* CNotifyPump::GetMessageMap() const {
    return &s_notifyMap;
}

bool CNotifyPump::AddVirtualWnd(LPCTSTR name, CNotifyPump* page) {
    if (!name || !*name || !page || GetVirtualWnd(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    m_pages.emplace_back(CDuiString(name), page);
    return true;
}

bool CNotifyPump::RemoveVirtualWnd(LPCTSTR name) {
    if (!name) return false;
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->first.CompareNoCase(name) == 0) {
            m_pages.erase(it);
            return true;
        }
    }
    return false;
}

CNotifyPump* CNotifyPump::GetVirtualWnd(LPCTSTR name) const {
    if (!name) return nullptr;
    for (const auto& [pageName, page] : m_pages)
        if (pageName.CompareNoCase(name) == 0) return page;
    return nullptr;
}

void CNotifyPump::Dispatch(TNotifyUI& msg) {
    // The page is looked up afresh and called by value: handlers may change the registrations.
    if (!msg.sVirtualWnd.IsEmpty()) {
        if (CNotifyPump* page = GetVirtualWnd(msg.sVirtualWnd); page && page->LoopDispatch(msg)) return;
    }
    LoopDispatch(msg);
}

bool CNotifyPump::LoopDispatch(TNotifyUI& msg) {
    for (const TNotifyMap* map = GetMessageMap(); map; map = map->pBaseMap) {
        const TNotifyMapEntry* chosen = nullptr;
        for (const TNotifyMapEntry* entry = map->pEntries; entry && entry->nSig != kNotifySigEnd; ++entry) {
            if (msg.sType != entry->sType) continue;
            if (entry->sControlName && *entry->sControlName) {
                if (msg.pSender && msg.pSender->GetName() == entry->sControlName) {
                    chosen = entry;
                    break;
                }
                continue;
            }
            chosen = entry;
        }
        if (chosen) {
            (this->*chosen->pfn)(msg);
            return true;
        }
    }
    return false;
}

} // namespace DuiLib
