#pragma once
// The worker-thread base: one virtual body, run once per Start on a new thread.
#include <atomic>
#include <vector>

#include <windows.h>

class CThread {
public:
    CThread();
    // Stops without a time limit. A subclass whose LoopProcess uses the subclass's own members calls
    // Stop(INFINITE) in its own destructor, before those members go.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // True when a thread runs after the call; a running thread is left alone. False, and nothing
    // started, while a thread a timed-out Stop let go has not ended yet.
    bool Start();
    // Asks the loop to end (m_bExit), sleeps 10 ms, then waits up to `dwMilliseconds` (INFINITE
    // allowed) for the thread to end or LoopProcess to return. A thread still running then is let go
    // unforced: IsRunning is false from here on, but the object keeps hold of it and joins it in
    // Stop(INFINITE) and in the destructor, so that the object is never freed under a running thread.
    void Stop(DWORD dwMilliseconds);
    bool IsRunning();

    static DWORD WINAPI ThreadProc(LPVOID lpParam);

protected:
    // The thread body; a repeating worker loops until it sees m_bExit set.
    virtual void LoopProcess() = 0;

    std::atomic<bool> m_bExit;
    HANDLE m_hThread;
    DWORD m_dwThreadId;
    HANDLE m_hFinishedEvent;

private:
    void JoinReleased();
    std::vector<HANDLE> m_released; // threads a timed-out Stop let go
};
