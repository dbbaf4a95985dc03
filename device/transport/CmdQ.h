#pragma once
// The send queue: commands wait here, first in first out, until the send thread takes them.
#include "transport/Cmd.h"

#include "Lock.h"

#include <deque>
#include <vector>

#include <windows.h>

class CCmdQ {
public:
    CCmdQ();
    ~CCmdQ();
    CCmdQ(const CCmdQ&) = delete;
    CCmdQ& operator=(const CCmdQ&) = delete;

    // Queues the command and signals the queue event after leaving the lock. A closed queue takes
    // nothing and returns false, so that no command waits for a send thread that has ended.
    bool Push(const CCmdPtr& cmd);
    // Takes the oldest command not yet completed, dropping the completed ones before it; resets the
    // event when that leaves the queue empty. False when there is none.
    bool Pop(CCmdPtr& cmd);
    HANDLE GetEvent() const { return m_hEvent; }

    // Opened by the start of the send thread, closed by its end, which takes what is left.
    void Open();
    std::vector<CCmdPtr> Close();

private:
    CLock m_lock;
    std::deque<CCmdPtr> m_queue;
    HANDLE m_hEvent;
    bool m_bOpen = false;
};
