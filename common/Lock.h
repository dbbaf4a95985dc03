#pragma once
// One critical section. The holder may enter again and leaves as often as it entered.
#include <windows.h>

class CLock {
public:
    CLock();
    ~CLock();
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    void Lock();
    void Unlock();

private:
    CRITICAL_SECTION m_cs;
};
