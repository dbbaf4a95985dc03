// Retrieval: sent messages run first, then posts, input, the quit flag, paint and timers, in that order.
#include "time_internal.h"
#include "win32/sync.h"
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

constexpr DWORD kHostObjectPoll = 10; // a host's pump does not see kernel-object signals: look again

// Builds the filter; false for a window that does not exist or belongs to another thread.
bool MakeFilterLocked(HWND hwnd, const ThreadQueue& queue, UINT min, UINT max, MessageFilter* filter) {
    filter->min = min;
    filter->max = max;
    if (hwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
        filter->threadOnly = true;
        return true;
    }
    if (!hwnd) return true;
    auto w = WindowLocked(hwnd);
    if (!w || w->queue.get() != &queue) return false;
    filter->hwnd = hwnd;
    return true;
}

bool TakePaintLocked(const ThreadQueue& queue, const MessageFilter& filter, MSG* out) {
    if (!filter.Accepts(WM_PAINT)) return false;
    for (auto& w : WindowsLocked()) {
        if (w->queue.get() != &queue || !w->hasUpdate || !IsVisibleLocked(*w)) continue;
        if (!MatchesWindowLocked(filter, w->handle)) continue;
        *out = MakeMessageLocked(w->handle, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

// One look at the queue in retrieval order; runs the incoming sends first.
bool TakeMessageLocked(Lock& lock, ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG* out) {
    RunSentLocked(lock, queue);
    for (auto it = queue.posted.begin(); it != queue.posted.end();) {
        if (it->hwnd && !WindowLocked(it->hwnd)) { // its window has been destroyed
            it = queue.posted.erase(it);
            continue;
        }
        if (MatchesWindowLocked(filter, it->hwnd) && filter.Accepts(it->message)) {
            *out = *it;
            if (remove) queue.posted.erase(it);
            return true;
        }
        ++it;
    }
    for (auto it = queue.input.begin(); it != queue.input.end();) {
        auto w = WindowLocked(it->msg.hwnd);
        if (!w || !AcceptsInputLocked(*w)) { // a disabled window receives no input
            it = queue.input.erase(it);
            continue;
        }
        if (MatchesWindowLocked(filter, it->msg.hwnd) && filter.Accepts(it->msg.message)) {
            *out = it->msg;
            if (remove) {
                NoteRetrievedKey(*it);
                queue.input.erase(it);
            }
            return true;
        }
        ++it;
    }
    if (queue.quit) {
        *out = MakeMessageLocked(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
        if (remove) queue.quit = false;
        return true;
    }
    if (TakePaintLocked(queue, filter, out)) return true;
    return TakeDueTimerLocked(queue, filter, remove, out);
}

bool PaintPendingLocked(const ThreadQueue& queue) {
    for (auto& w : WindowsLocked())
        if (w->queue.get() == &queue && w->hasUpdate && IsVisibleLocked(*w)) return true;
    return false;
}

DWORD InputKindOf(UINT msg) {
    if (msg == WM_MOUSEMOVE) return QS_MOUSEMOVE;
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) return QS_MOUSEBUTTON;
    return QS_KEY;
}

// Whether input of `mask` is there (MWMO_INPUTAVAILABLE) or arrived since the last retrieval.
bool InputReadyLocked(ThreadQueue& queue, DWORD mask, bool available) {
    DWORD ready = 0;
    if (available) {
        if (!queue.posted.empty() || queue.quit) ready |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
        for (auto& m : queue.posted)
            if (m.message == WM_HOTKEY) ready |= QS_HOTKEY;
        for (auto& e : queue.input) ready |= InputKindOf(e.msg.message);
    } else {
        ready = queue.changed & ~QS_SENDMESSAGE;
        if (ready & QS_POSTMESSAGE) ready |= QS_ALLPOSTMESSAGE;
    }
    if ((mask & QS_PAINT) && PaintPendingLocked(queue)) ready |= QS_PAINT;
    if (mask & QS_TIMER) {
        MSG unused;
        if (TakeDueTimerLocked(queue, MessageFilter{}, false, &unused)) ready |= QS_TIMER;
    }
    if (!(ready & mask)) return false;
    queue.changed &= ~mask;
    return true;
}

} // namespace

bool MatchesWindowLocked(const MessageFilter& filter, HWND hwnd) {
    if (filter.threadOnly) return hwnd == nullptr;
    if (!filter.hwnd) return true;
    return hwnd == filter.hwnd || (hwnd && IsDescendantLocked(hwnd, filter.hwnd));
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto queue = CurrentQueue();
    Lock lock(WaitMutex());
    MessageFilter filter;
    if (!queue->alive || !MakeFilterLocked(hwnd, *queue, filterMin, filterMax, &filter)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    queue->changed = 0;
    for (;;) {
        if (TakeMessageLocked(lock, *queue, filter, true, msg)) return msg->message == WM_QUIT ? 0 : 1;
        if (filter.hwnd && !WindowLocked(filter.hwnd)) { // the filter window went away while waiting
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        WaitLocked(lock, *queue, NextTimerLocked(*queue, filter));
    }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto queue = CurrentQueue();
    Lock lock(WaitMutex());
    if (queue->host) { // collect what the display has for us
        WindowHost* host = queue->host;
        lock.unlock();
        host->Pump(0);
        lock.lock();
    }
    MessageFilter filter;
    if (!queue->alive || !MakeFilterLocked(hwnd, *queue, filterMin, filterMax, &filter)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    queue->changed = 0;
    return TakeMessageLocked(lock, *queue, filter, (removeFlags & PM_REMOVE) != 0, msg) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    auto queue = CurrentQueue();
    Lock lock(WaitMutex());
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a procedure this thread's timer really has is called, never an arbitrary lParam.
        TIMERPROC proc = TimerProcLocked(*queue, msg->hwnd, msg->wParam);
        if (proc && reinterpret_cast<LPARAM>(proc) == msg->lParam) {
            lock.unlock();
            proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(TickMilliseconds()));
            return 0;
        }
    }
    if (!msg->hwnd) return 0; // thread messages are not dispatched
    auto w = WindowLocked(msg->hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->queue != queue) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    WNDPROC proc = w->proc;
    lock.unlock();
    return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
    if (count >= MAXIMUM_WAIT_OBJECTS || (count && !handles) ||
        (flags & ~(MWMO_ALERTABLE | MWMO_INPUTAVAILABLE)) ||
        (wakeMask & ~static_cast<DWORD>(QS_ALLINPUT | QS_ALLPOSTMESSAGE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = LookupAs<Waitable>(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    const DWORD self = GetCurrentThreadId();
    auto queue = CurrentQueue();
    Deadline deadline;
    if (milliseconds != INFINITE) deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    Lock lock(WaitMutex());
    for (;;) {
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->IsSignalled(self)) {
                objects[i]->Acquired(self);
                return WAIT_OBJECT_0 + i;
            }
        }
        if ((wakeMask & QS_SENDMESSAGE) && !queue->sent.empty()) {
            RunSentLocked(lock, *queue);
            return WAIT_OBJECT_0 + count;
        }
        if (InputReadyLocked(*queue, wakeMask, (flags & MWMO_INPUTAVAILABLE) != 0))
            return WAIT_OBJECT_0 + count;
        if (deadline && Clock::now() >= *deadline) return WAIT_TIMEOUT;
        Deadline next = deadline;
        if (wakeMask & QS_TIMER) {
            Deadline timer = NextTimerLocked(*queue, MessageFilter{});
            if (timer && (!next || *timer < *next)) next = timer;
        }
        WaitLocked(lock, *queue, next, count ? kHostObjectPoll : INFINITE, objects);
    }
}

DWORD GetQueueStatus(UINT flags) {
    auto queue = CurrentQueue();
    std::lock_guard g(WaitMutex());
    DWORD now = 0;
    if (!queue->sent.empty()) now |= QS_SENDMESSAGE;
    if (!queue->posted.empty() || queue->quit) now |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    for (auto& m : queue->posted)
        if (m.message == WM_HOTKEY) now |= QS_HOTKEY;
    for (auto& e : queue->input) now |= InputKindOf(e.msg.message);
    if (PaintPendingLocked(*queue)) now |= QS_PAINT;
    MSG unused;
    if (TakeDueTimerLocked(*queue, MessageFilter{}, false, &unused)) now |= QS_TIMER;
    now &= flags;
    // Looking changes nothing: the waits rely on these bits to see what arrived while they slept.
    const DWORD added = queue->changed & now;
    return MAKELONG(static_cast<WORD>(added), static_cast<WORD>(now));
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
    if (waitAll) { // waiting for all objects and input at once is not offered
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, 0);
}
