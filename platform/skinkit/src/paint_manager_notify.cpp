// Notifications sent to the window's notifiers, inside the call that caused them.
#include <algorithm>
#include <vector>

#include "skinkit/dispatch.h"
#include "skinkit/paint_manager.h"
#include "win32/misc.h"

namespace DuiLib {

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

void CPaintManagerUI::SendNotify(TNotifyUI& msg) {
    CheckThread();
    msg.dwTimestamp = GetTickCount();
    msg.sVirtualWnd.Empty();
    for (CControlUI* c = msg.pSender; c; c = c->GetParent()) {
        if (!c->GetVirtualWnd().IsEmpty()) {
            msg.sVirtualWnd = c->GetVirtualWnd();
            break;
        }
    }
    CDispatchScope scope;
    // Handlers may add or remove notifiers: walk a copy and skip the ones removed meanwhile.
    const std::vector<INotifyUI*> snapshot = m_notifiers;
    for (INotifyUI* notifier : snapshot) {
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) continue;
        notifier->Notify(msg);
    }
}

void CPaintManagerUI::SendNotify(CControlUI* sender, LPCTSTR type, WPARAM wParam, LPARAM lParam) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg);
}

} // namespace DuiLib
