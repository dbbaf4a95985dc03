// Per-thread message queues: made on a thread's first use, ended when the thread ends.
#include <unistd.h>
#include <unordered_map>

#include "time_internal.h"
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
    static auto* queues =
        new std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>; // outlives exit handlers
    return *queues;
}

// The answer for a thread whose queue has already been ended (a later thread_local destructor posting).
std::shared_ptr<ThreadQueue> EndedQueue() {
    static auto* queue = new std::shared_ptr<ThreadQueue>([] {
        auto q = std::make_shared<ThreadQueue>();
        q->alive = false;
        return q;
    }());
    return *queue;
}

// Trivially destructible, so they stay readable while other thread_local objects are torn down.
thread_local std::shared_ptr<ThreadQueue>* t_queue = nullptr;
thread_local bool t_ended = false;

void EndQueue(const std::shared_ptr<ThreadQueue>& queue) {
    std::lock_guard g(WaitMutex());
    queue->alive = false;
    // Calls not started stay unstarted: their senders see the ended queue and give up with 0.
    queue->sent.clear();
    queue->posted.clear();
    queue->input.clear();
    queue->timers.clear();
    queue->host = nullptr;
    RemoveThreadHooksLocked(*queue);
    RemoveThreadHotKeysLocked(*queue);
    auto it = Queues().find(queue->threadId);
    if (it != Queues().end() && it->second == queue) Queues().erase(it);
    NotifyAllLocked(); // senders to it and waits on its windows give up
}

// Its destructor is the thread's end as far as windows are concerned. On other threads the windows are
// destroyed with their messages; on the process's first thread this runs inside exit(), where the
// program's objects may already be gone, so its windows are only released.
struct ThreadEnd {
    bool armed = false;
    ~ThreadEnd() {
        if (!t_queue) return;
        std::shared_ptr<ThreadQueue> queue = *t_queue;
        {
            std::lock_guard g(WaitMutex());
            queue->host = nullptr; // the host object is usually gone with the thread's stack by now
        }
        DestroyThreadWindows(queue, static_cast<pid_t>(queue->threadId) == getpid());
        EndQueue(queue);
        delete t_queue;
        t_queue = nullptr;
        t_ended = true;
    }
};
thread_local ThreadEnd t_end;

} // namespace

Desktop& DesktopLocked() {
    static auto* desktop = new Desktop;
    return *desktop;
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
    if (t_queue) return *t_queue;
    if (t_ended) return EndedQueue();
    auto queue = std::make_shared<ThreadQueue>();
    queue->threadId = GetCurrentThreadId();
    {
        std::lock_guard g(WaitMutex());
        Queues()[queue->threadId] = queue;
    }
    t_queue = new std::shared_ptr<ThreadQueue>(queue);
    t_end.armed = true; // registers the destructor for this thread
    return queue;
}

std::shared_ptr<ThreadQueue> QueueOfThreadLocked(DWORD threadId) {
    auto it = Queues().find(threadId);
    return it == Queues().end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ThreadQueue>> QueuesLocked() {
    std::vector<std::shared_ptr<ThreadQueue>> all;
    for (auto& [id, queue] : Queues())
        all.push_back(queue);
    return all;
}

void WakeLocked(ThreadQueue& queue, DWORD bits) {
    queue.changed |= bits;
    queue.waiters.NotifyLocked();
    if (queue.host) queue.host->Wake();
}

void WaitLocked(Lock& lock, ThreadQueue& queue, Deadline deadline, DWORD hostCap,
                const std::vector<std::shared_ptr<Waitable>>& objects) {
    if (queue.host) {
        DWORD ms = hostCap;
        if (deadline) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            ms = std::min<DWORD>(hostCap,
                                 left <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left, 0x7FFFFFFF)));
        }
        WindowHost* host = queue.host; // only this thread changes it
        lock.unlock();
        host->Pump(ms);
        lock.lock();
        return;
    }
    if (objects.empty()) {
        SleepLocked(lock, {&queue.waiters}, deadline);
        return;
    }
    std::vector<WaitList*> lists{&queue.waiters};
    for (auto& o : objects) lists.push_back(&o->Waiters());
    SleepLocked(lock, lists, deadline);
}

Clock::time_point DeadlineFromTicks(ULONGLONG due) {
    ULONGLONG now = TickMilliseconds();
    ULONGLONG left = due > now ? due - now : 0;
    return Clock::now() + std::chrono::milliseconds(left);
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

void platform::win32::SetThreadWindowHost(WindowHost* host) {
    auto queue = CurrentQueue();
    std::lock_guard g(WaitMutex());
    queue->host = queue->alive ? host : nullptr;
}

void platform::test::WakeMessageWaits() {
    std::lock_guard g(WaitMutex());
    for (auto& queue : QueuesLocked())
        WakeLocked(*queue, 0);
}
