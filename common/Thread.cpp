#include <chrono>

#include "Thread.h"

CThread::CThread() : m_bExit(true), m_hThread(nullptr), m_dwThreadId(0) {
    m_hFinishedEvent = CreateEventW(nullptr, FALSE, TRUE, nullptr);
}

CThread::~CThread() {
    Stop(INFINITE);
    if (m_hFinishedEvent) {
        CloseHandle(m_hFinishedEvent);
        m_hFinishedEvent = nullptr;
    }
}

bool CThread::Start() {
    if (IsRunning()) return true;
    if (m_hThread) {
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    for (auto it = m_released.begin(); it != m_released.end();) {
        if (WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
            CloseHandle(*it);
            it = m_released.erase(it);
        } else {
            ++it;
        }
    }
    // A thread a timed-out Stop let go still reads m_bExit: clearing it would wake that loop beside
    // the new one, two bodies at once on one object.
    if (!m_released.empty()) return false;
    m_bExit = false;
    m_hThread = CreateThread(nullptr, 0, &CThread::ThreadProc, this, 0, &m_dwThreadId);
    if (!m_hThread) m_bExit = true;
    ResetEvent(m_hFinishedEvent);
    return m_hThread != nullptr;
}

void CThread::Stop(DWORD dwMilliseconds) {
    using Clock = std::chrono::steady_clock;
    m_bExit = true;
    Sleep(10);
    if (m_hThread) {
        auto start = Clock::now();
        HANDLE objects[2] = {m_hThread, m_hFinishedEvent};
        WaitForMultipleObjects(2, objects, FALSE, dwMilliseconds);
        // Woken by the event, the thread is just leaving its routine: wait for its end in the time
        // left, so that nothing of it runs on once Stop has returned.
        DWORD left = dwMilliseconds;
        if (dwMilliseconds != INFINITE) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            left = spent >= dwMilliseconds ? 0 : dwMilliseconds - static_cast<DWORD>(spent);
        }
        if (WaitForSingleObject(m_hThread, left) == WAIT_OBJECT_0)
            CloseHandle(m_hThread);
        else
            m_released.push_back(m_hThread);
        m_hThread = nullptr;
    }
    if (dwMilliseconds == INFINITE) JoinReleased();
}

bool CThread::IsRunning() { return m_hThread && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT; }

DWORD WINAPI CThread::ThreadProc(LPVOID lpParam) {
    auto* self = static_cast<CThread*>(lpParam);
    if (self) {
        self->LoopProcess();
        SetEvent(self->m_hFinishedEvent);
    }
    return 0;
}

void CThread::JoinReleased() {
    for (HANDLE h : m_released) {
        WaitForSingleObject(h, INFINITE);
        CloseHandle(h);
    }
    m_released.clear();
}
