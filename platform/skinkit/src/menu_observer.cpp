// The menu observer and its receivers.
#include <algorithm>

#include "skinkit/menu.h"

namespace DuiLib {

MenuMenuReceiverImplBase::~MenuMenuReceiverImplBase() {
    std::erase(CMenuWnd::GetGlobalContextMenuObserver().m_receivers, this);
}

void MenuObserverImpl::AddReceiver(MenuMenuReceiverImplBase* receiver) {
    if (!receiver || std::find(m_receivers.begin(), m_receivers.end(), receiver) != m_receivers.end()) return;
    m_receivers.push_back(receiver);
    receiver->AddObserver(this);
}

void MenuObserverImpl::RemoveReceiver(MenuMenuReceiverImplBase* receiver) {
    auto found = std::find(m_receivers.begin(), m_receivers.end(), receiver);
    if (found == m_receivers.end()) return;
    m_receivers.erase(found);
    receiver->RemoveObserver();
}

void MenuObserverImpl::Broadcast(ContextMenuParam param) {
    const std::vector<MenuMenuReceiverImplBase*> snapshot = m_receivers;
    for (MenuMenuReceiverImplBase* receiver : snapshot) {
        if (std::find(m_receivers.begin(), m_receivers.end(), receiver) == m_receivers.end()) continue;
        receiver->Receive(param);
    }
}

} // namespace DuiLib
