// Window timers. A timer is a deadline on the layer's tick source; WM_TIMER is made when the owner
// retrieves and nothing else is queued, so at most one tick of a timer is ever pending and a late
// retrieval gives one tick, not a backlog.
#include "time_internal.h"
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

UINT ClampPeriod(UINT milliseconds) {
    if (milliseconds < USER_TIMER_MINIMUM) return USER_TIMER_MINIMUM;
    if (milliseconds > USER_TIMER_MAXIMUM) return USER_TIMER_MAXIMUM;
    return milliseconds;
}

bool TimerMatches(const Timer& t, const MessageFilter& filter) {
    if (filter.threadOnly) return t.hwnd == nullptr;
    if (!filter.hwnd) return true;
    return MatchesWindowLocked(filter, t.hwnd);
}

// The queue that owns timers of `hwnd` (null: the caller's thread timers); sets the error when none.
std::shared_ptr<ThreadQueue> OwnerQueueLocked(HWND hwnd, const std::shared_ptr<ThreadQueue>& self) {
    if (!hwnd) return self;
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->queue != self) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return self;
}

} // namespace

bool TakeDueTimerLocked(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG* out) {
    if (!filter.Accepts(WM_TIMER) || queue.timers.empty()) return false;
    ULONGLONG now = TickMilliseconds();
    Timer* best = nullptr;
    for (auto& t : queue.timers)
        if (t.due <= now && TimerMatches(t, filter) && (!best || t.due < best->due)) best = &t;
    if (!best) return false;
    *out = MakeMessageLocked(best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
    if (remove) best->due = now + best->period;
    return true;
}

Deadline NextTimerLocked(const ThreadQueue& queue, const MessageFilter& filter) {
    if (!filter.Accepts(WM_TIMER)) return {};
    const Timer* next = nullptr;
    for (auto& t : queue.timers)
        if (TimerMatches(t, filter) && (!next || t.due < next->due)) next = &t;
    if (!next) return {};
    return DeadlineFromTicks(next->due);
}

void RemoveWindowTimersLocked(ThreadQueue& queue, HWND hwnd) {
    std::erase_if(queue.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

TIMERPROC TimerProcLocked(const ThreadQueue& queue, HWND hwnd, UINT_PTR id) {
    for (auto& t : queue.timers)
        if (t.hwnd == hwnd && t.id == id) return t.proc;
    return nullptr;
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
    auto self = CurrentQueue();
    std::lock_guard g(WaitMutex());
    auto queue = OwnerQueueLocked(hwnd, self);
    if (!queue) return 0;
    if (!queue->alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return 0;
    }
    UINT period = ClampPeriod(milliseconds);
    ULONGLONG due = TickMilliseconds() + period;
    for (auto& t : queue->timers) {
        if (t.hwnd == hwnd && t.id == id) { // the same timer again: restarted with the new period
            t.period = period;
            t.due = due;
            t.proc = proc;
            return hwnd ? id : t.id;
        }
    }
    if (!hwnd) { // a thread timer gets an id of its own
        auto taken = [&](UINT_PTR candidate) {
            for (auto& t : queue->timers)
                if (!t.hwnd && t.id == candidate) return true;
            return false;
        };
        do {
            id = queue->nextThreadTimer++;
        } while (id == 0 || taken(id));
    }
    queue->timers.push_back(Timer{hwnd, id, period, due, proc});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto self = CurrentQueue();
    std::lock_guard g(WaitMutex());
    auto queue = OwnerQueueLocked(hwnd, self);
    if (!queue) return FALSE;
    size_t removed =
        std::erase_if(queue->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (!removed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
