#include "transport/CmdQ.h"

#include "Log.h"

CCmdQ::CCmdQ() : m_hEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) { CScopeLog trace("CCmdQ::CCmdQ"); }

CCmdQ::~CCmdQ() {
    CScopeLog trace("CCmdQ::~CCmdQ");
    if (m_hEvent) CloseHandle(m_hEvent);
}

bool CCmdQ::Push(const CCmdPtr& cmd) {
    CScopeLog trace("CCmdQ::Push");
    m_lock.Lock();
    const bool open = m_bOpen;
    if (open) m_queue.push_back(cmd);
    m_lock.Unlock();
    if (open) SetEvent(m_hEvent);
    return open;
}

bool CCmdQ::Pop(CCmdPtr& cmd) {
    m_lock.Lock();
    // A command its sender gave up on (timed out or cancelled while it waited) is dropped unwritten.
    bool taken = false;
    while (!taken && !m_queue.empty()) {
        CCmdPtr front = std::move(m_queue.front());
        m_queue.pop_front();
        if (front->IsCompleted()) continue;
        cmd = std::move(front);
        taken = true;
    }
    if (m_queue.empty()) ResetEvent(m_hEvent);
    m_lock.Unlock();
    return taken;
}

void CCmdQ::Open() {
    m_lock.Lock();
    m_bOpen = true;
    m_lock.Unlock();
}

std::vector<CCmdPtr> CCmdQ::Close() {
    m_lock.Lock();
    m_bOpen = false;
    std::vector<CCmdPtr> left(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
    m_queue.clear();
    ResetEvent(m_hEvent);
    m_lock.Unlock();
    return left;
}
