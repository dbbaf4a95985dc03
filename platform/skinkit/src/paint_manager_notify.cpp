// Notifications: sent to the window's notifiers inside the call that caused them, or posted as one
// queued message each, in order with everything else posted to the thread.
#include <algorithm>
#include <vector>

#include "skinkit/dispatch.h"
#include "skinkit/paint_manager.h"
#include "win32/misc.h"

namespace DuiLib {
namespace {

CDuiString RoutingNameOf(CControlUI* sender) {
    for (CControlUI* c = sender; c; c = c->GetParent())
        if (!c->GetVirtualWnd().IsEmpty()) return c->GetVirtualWnd();
    return CDuiString();
}

bool Contains(const std::vector<IMessageFilterUI*>& filters, IMessageFilterUI* filter) {
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

bool AddTo(std::vector<IMessageFilterUI*>& filters, IMessageFilterUI* filter) {
    if (!filter || Contains(filters, filter)) return false;
    filters.push_back(filter);
    return true;
}

bool RemoveFrom(std::vector<IMessageFilterUI*>& filters, IMessageFilterUI* filter) {
    auto found = std::find(filters.begin(), filters.end(), filter);
    if (found == filters.end()) return false;
    filters.erase(found);
    return true;
}

} // namespace

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    if (!notifier || std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) return false;
    m_notifiers.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    auto found = std::find(m_notifiers.begin(), m_notifiers.end(), notifier);
    if (found == m_notifiers.end()) return false;
    m_notifiers.erase(found);
    return true;
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
    return AddTo(m_preMessageFilters, filter);
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
    return RemoveFrom(m_preMessageFilters, filter);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
    return AddTo(m_messageFilters, filter);
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
    return RemoveFrom(m_messageFilters, filter);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool bAsync) {
    CheckThread();
    msg.dwTimestamp = GetTickCount();
    msg.ptMouse = m_ptLastMousePos;
    msg.sVirtualWnd = RoutingNameOf(msg.pSender);
    if (!bAsync) {
        DeliverNotify(msg);
        return;
    }
    if (!m_hWndPaint) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    const UINT_PTR seq = m_nextNotifySeq++;
    m_postedNotify.push_back(TQueuedNotify{seq, msg});
    // The message carries the entry's number: an entry dropped meanwhile leaves its message empty
    // instead of letting a later notification jump the queue.
    if (!PostMessageW(m_hWndPaint, WM_APP_DUILIB_NOTIFY, seq, 0)) {
        const DWORD error = GetLastError();
        std::erase_if(m_postedNotify, [seq](const TQueuedNotify& q) { return q.seq == seq; });
        SetLastError(error);
    }
}

void CPaintManagerUI::SendNotify(CControlUI* sender, LPCTSTR type, WPARAM wParam, LPARAM lParam, bool bAsync) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, bAsync);
}

void CPaintManagerUI::DeliverNotify(TNotifyUI& msg) {
    CDispatchScope scope;
    std::shared_ptr<bool> alive = m_alive;
    // Handlers may add or remove notifiers, or destroy the window: walk a copy, skip the ones removed
    // meanwhile, stop when the manager itself is gone.
    const std::vector<INotifyUI*> snapshot = m_notifiers;
    for (INotifyUI* notifier : snapshot) {
        if (!*alive) return;
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) continue;
        notifier->Notify(msg);
    }
}

void CPaintManagerUI::DeliverPosted(UINT_PTR seq) {
    auto found = std::find_if(m_postedNotify.begin(), m_postedNotify.end(),
                              [seq](const TQueuedNotify& q) { return q.seq == seq; });
    if (found == m_postedNotify.end()) return; // its sender was removed
    TNotifyUI msg = found->msg;
    m_postedNotify.erase(found);
    DeliverNotify(msg);
}

} // namespace DuiLib
