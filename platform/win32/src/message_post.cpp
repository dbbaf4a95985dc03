// Posted messages: one FIFO per thread shared by all its windows, at most 10000 entries.
#include "time_internal.h"
#include "window_internal.h"

namespace platform::win32::detail {

MSG MakeMessageLocked(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(TickMilliseconds());
    m.pt = DesktopLocked().cursor;
    return m;
}

DWORD PostToQueueLocked(ThreadQueue& queue, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD bits) {
    if (!queue.alive) return ERROR_INVALID_THREAD_ID;
    if (queue.posted.size() >= kPostedLimit) return ERROR_NOT_ENOUGH_QUOTA;
    queue.posted.push_back(MakeMessageLocked(hwnd, msg, wParam, lParam));
    WakeLocked(queue, bits);
    return 0;
}

DWORD PostToWindowLocked(Window& window, UINT msg, WPARAM wParam, LPARAM lParam, DWORD bits) {
    if (window.state != Window::State::Alive || !window.queue->alive) return ERROR_INVALID_WINDOW_HANDLE;
    return PostToQueueLocked(*window.queue, window.handle, msg, wParam, lParam, bits);
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) return PostThreadMessageW(GetCurrentThreadId(), msg, wParam, lParam);
    if (IsRemoteHandle(hwnd)) return PostRemoteMessage(hwnd, msg, wParam, lParam);
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    DWORD error = w ? PostToWindowLocked(*w, msg, wParam, lParam) : ERROR_INVALID_WINDOW_HANDLE;
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The caller's own queue is made on its first post; another thread must have one already.
    if (threadId == GetCurrentThreadId()) CurrentQueue();
    std::lock_guard g(WaitMutex());
    auto queue = QueueOfThreadLocked(threadId);
    DWORD error = queue ? PostToQueueLocked(*queue, nullptr, msg, wParam, lParam) : ERROR_INVALID_THREAD_ID;
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    auto queue = CurrentQueue();
    std::lock_guard g(WaitMutex());
    queue->quit = true;
    queue->quitCode = exitCode;
    WakeLocked(*queue, QS_POSTMESSAGE);
}
