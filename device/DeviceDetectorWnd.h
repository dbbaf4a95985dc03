#pragma once
// The device-detector thread: a hidden window of its own that receives the system's device-change
// notifications for USB devices and hands each to the event handler on this thread, after the start-up
// task.
#include <atomic>
#include <functional>

#include <windows.h>

#include "IDevice.h" // IDeviceEventHandler
#include "Thread.h"

class CDeviceDetectorWnd : public CThread {
public:
    CDeviceDetectorWnd();
    // Shutdown, then the thread base.
    ~CDeviceDetectorWnd() override;
    CDeviceDetectorWnd(const CDeviceDetectorWnd&) = delete;
    CDeviceDetectorWnd& operator=(const CDeviceDetectorWnd&) = delete;

    // Set before Start; the handler must outlive the thread.
    void SetEventHandler(IDeviceEventHandler* handler) { m_pEventHandler = handler; }
    // Set before Start: runs on the thread once its window and registration are ready, before the first
    // notification is handled (those arriving meanwhile wait for it). Not run when the thread is asked
    // to end first.
    void SetStartupTask(std::function<void()> task) { m_startupTask = std::move(task); }

    // Waits until a started thread has its window and notification registration (or gave up), so that
    // no arrival after this call is missed.
    void WaitReady();

    // Ends the thread and waits for it to end, whatever it was doing: stops the notifications, sends the
    // window WM_CLOSE (the calling thread meanwhile handles what the detector sends it) and joins. A
    // thread that was never started, or ended already, is only joined. Safe to call more than once.
    void Shutdown();

protected:
    void LoopProcess() override;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::atomic<HWND> m_hWnd{nullptr};
    IDeviceEventHandler* m_pEventHandler = nullptr;
    std::function<void()> m_startupTask;
    std::atomic<HDEVNOTIFY> m_hDevNotify{nullptr};
    // Set once the thread has its window and registration, or has given up on them.
    HANDLE m_hReady;
};
