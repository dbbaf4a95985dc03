// Sent messages: a direct call on the owner thread, a queued call with a waiting sender otherwise.
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

// The call has ended: its sender, sleeping on its own queue, looks again.
void FinishLocked(SentCall& call, LRESULT result) {
    call.result = result;
    call.state = SentCall::State::Done;
    if (auto sender = call.sender.lock()) WakeLocked(*sender, 0);
}

void Withdraw(ThreadQueue& target, const std::shared_ptr<SentCall>& call) {
    for (auto it = target.sent.begin(); it != target.sent.end(); ++it) {
        if (*it == call) {
            target.sent.erase(it);
            return;
        }
    }
}

} // namespace

void RunSentLocked(Lock& lock, ThreadQueue& queue) {
    while (!queue.sent.empty()) {
        auto call = queue.sent.front();
        queue.sent.pop_front();
        call->state = SentCall::State::Running;
        WNDPROC proc = nullptr;
        if (!call->custom) {
            // A window being destroyed answers 0: its sender has been released already or is about to be.
            auto w = WindowLocked(call->hwnd);
            if (w && w->state == Window::State::Alive) proc = w->proc;
            if (!proc) {
                FinishLocked(*call, 0);
                continue;
            }
        }
        ++queue.runningSends;
        lock.unlock();
        LRESULT result =
            call->custom ? call->custom() : proc(call->hwnd, call->message, call->wParam, call->lParam);
        lock.lock();
        --queue.runningSends;
        FinishLocked(*call, result);
    }
}

SendOutcome SendAndWaitLocked(Lock& lock, ThreadQueue& self, ThreadQueue& target,
                              const std::shared_ptr<SentCall>& call, const std::function<bool()>& gone,
                              Deadline deadline, bool abandonRunning) {
    call->sender = self.weak_from_this();
    target.sent.push_back(call);
    WakeLocked(target, QS_SENDMESSAGE);
    for (;;) {
        if (call->state == SentCall::State::Done) return SendOutcome::Done;
        bool late = deadline && Clock::now() >= *deadline;
        if (call->state == SentCall::State::Queued) {
            if (!target.alive || (gone && gone())) {
                Withdraw(target, call);
                return SendOutcome::Abandoned;
            }
            if (late) {
                Withdraw(target, call);
                return SendOutcome::TimedOut;
            }
        } else if (late && abandonRunning) {
            return SendOutcome::TimedOut;
        }
        if (!self.sent.empty()) {
            RunSentLocked(lock, self);
            continue;
        }
        bool watchDeadline = call->state == SentCall::State::Queued || abandonRunning;
        WaitLocked(lock, self, watchDeadline ? deadline : Deadline{});
    }
}

void NotifyWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto self = CurrentQueue();
    Lock lock(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) return;
    if (w->queue == self) {
        WNDPROC proc = w->proc;
        lock.unlock();
        if (proc) proc(hwnd, msg, wParam, lParam);
        return;
    }
    if (w->state != Window::State::Alive || !w->queue->alive) return;
    auto call = std::make_shared<SentCall>();
    call->hwnd = hwnd;
    call->message = msg;
    call->wParam = wParam;
    call->lParam = lParam;
    w->queue->sent.push_back(call);
    WakeLocked(*w->queue, QS_SENDMESSAGE);
}

void HostCall(const std::shared_ptr<ThreadQueue>& queue, std::function<void(WindowHost&)> action) {
    auto self = CurrentQueue();
    Lock lock(WaitMutex());
    if (!queue->host || !queue->alive) return;
    if (queue == self) {
        WindowHost* host = queue->host;
        lock.unlock();
        action(*host);
        return;
    }
    auto call = std::make_shared<SentCall>();
    // The host is looked up again on its thread: it may have been removed meanwhile.
    call->custom = [queue, action = std::move(action)]() -> LRESULT {
        WindowHost* host;
        {
            std::lock_guard g(WaitMutex());
            host = queue->host;
        }
        if (host) action(*host);
        return 0;
    };
    queue->sent.push_back(call);
    WakeLocked(*queue, QS_SENDMESSAGE);
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

namespace {

// The shared body of SendMessageW and SendMessageTimeoutW. `ok` tells a result from a failure.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Deadline deadline, bool& ok) {
    ok = false;
    if (IsRemoteHandle(hwnd)) {
        SetLastError(ERROR_ACCESS_DENIED); // another process's window takes posts only
        return 0;
    }
    auto self = CurrentQueue();
    Lock lock(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->queue == self) {
        WNDPROC proc = w->proc;
        lock.unlock();
        ok = true;
        return proc ? proc(hwnd, msg, wParam, lParam) : 0;
    }
    if (w->state != Window::State::Alive || !w->queue->alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto call = std::make_shared<SentCall>();
    call->hwnd = hwnd;
    call->message = msg;
    call->wParam = wParam;
    call->lParam = lParam;
    auto target = w->queue;
    SendOutcome outcome = SendAndWaitLocked(
        lock, *self, *target, call, [&w] { return w->state != Window::State::Alive; }, deadline);
    if (outcome == SendOutcome::TimedOut) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (outcome == SendOutcome::Abandoned) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ok = true;
    return call->result;
}

} // namespace

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool ok;
    return Send(hwnd, msg, wParam, lParam, Deadline{}, ok);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result) {
    bool ok;
    LRESULT r = Send(hwnd, msg, wParam, lParam, Clock::now() + std::chrono::milliseconds(timeout), ok);
    if (!ok) return 0;
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
}

BOOL InSendMessage() {
    auto self = CurrentQueue();
    std::lock_guard g(WaitMutex());
    return self->runningSends > 0;
}
