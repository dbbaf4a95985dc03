// The process's chain of low-level keyboard hooks. Each hook runs on the thread that installed it:
// directly when the key event is processed there, else as a call sent to that thread, which the event
// waits for at most 300 ms.
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

constexpr auto kHookTimeout = std::chrono::milliseconds(300);

struct Hook {
    HHOOK handle = nullptr;
    HOOKPROC proc = nullptr;
    std::shared_ptr<ThreadQueue> queue;
    bool removed = false;
};
using Chain = std::vector<std::shared_ptr<Hook>>; // newest first

struct Hooks {
    Chain chain;
    uintptr_t next = 0x20000;
};

Hooks& HooksLocked() {
    static auto* hooks = new Hooks;
    return *hooks;
}

// The hook a thread is running now, so that CallNextHookEx continues that event's chain.
struct Frame {
    std::shared_ptr<const Chain> chain;
    size_t index;
};
thread_local std::vector<Frame> t_frames;

LRESULT CallFrom(const std::shared_ptr<const Chain>& chain, size_t index, int code, WPARAM wParam,
                 const KBDLLHOOKSTRUCT& data);

LRESULT Invoke(const std::shared_ptr<const Chain>& chain, size_t index, int code, WPARAM wParam,
               KBDLLHOOKSTRUCT* data) {
    t_frames.push_back(Frame{chain, index});
    LRESULT result = (*chain)[index]->proc(code, wParam, reinterpret_cast<LPARAM>(data));
    t_frames.pop_back();
    return result;
}

LRESULT CallFrom(const std::shared_ptr<const Chain>& chain, size_t index, int code, WPARAM wParam,
                 const KBDLLHOOKSTRUCT& data) {
    auto self = CurrentQueue();
    for (; index < chain->size(); ++index) {
        auto hook = (*chain)[index];
        Lock lock(WaitMutex());
        if (hook->removed || !hook->queue->alive) continue;
        if (hook->queue == self) {
            lock.unlock();
            KBDLLHOOKSTRUCT copy = data;
            return Invoke(chain, index, code, wParam, &copy);
        }
        // The record lives with the call, so a hook that outlasts the wait still reads valid data.
        auto record = std::make_shared<KBDLLHOOKSTRUCT>(data);
        auto call = std::make_shared<SentCall>();
        call->custom = [chain, index, code, wParam, record]() -> LRESULT {
            return Invoke(chain, index, code, wParam, record.get());
        };
        SendOutcome outcome = SendAndWaitLocked(
            lock, *self, *hook->queue, call, [&hook] { return hook->removed; }, Clock::now() + kHookTimeout,
            true);
        if (outcome == SendOutcome::Done) return call->result;
        if (call->state != SentCall::State::Queued && outcome == SendOutcome::TimedOut)
            return 0; // still running: it passes the event on itself when it calls the next hook
        // Never started (removed, thread gone, or too busy): the next hook gets the event.
    }
    return 0;
}

} // namespace

LRESULT CallKeyboardHooks(WPARAM msg, const KBDLLHOOKSTRUCT& data) {
    std::shared_ptr<const Chain> chain;
    {
        std::lock_guard g(WaitMutex());
        if (HooksLocked().chain.empty()) return 0;
        chain = std::make_shared<const Chain>(HooksLocked().chain);
    }
    return CallFrom(chain, 0, HC_ACTION, msg, data);
}

void RemoveThreadHooksLocked(const ThreadQueue& queue) {
    std::erase_if(HooksLocked().chain, [&](const std::shared_ptr<Hook>& h) {
        if (h->queue.get() != &queue) return false;
        h->removed = true;
        return true;
    });
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    if (kind != WH_KEYBOARD_LL) { // the only kind this layer has
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!proc || threadId != 0) { // low-level hooks are process-wide
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto hook = std::make_shared<Hook>();
    hook->proc = proc;
    hook->queue = CurrentQueue();
    std::lock_guard g(WaitMutex());
    auto& hooks = HooksLocked();
    hook->handle = reinterpret_cast<HHOOK>(hooks.next);
    hooks.next += 4;
    hooks.chain.insert(hooks.chain.begin(), hook);
    return hook->handle;
}

BOOL UnhookWindowsHookEx(HHOOK handle) {
    std::lock_guard g(WaitMutex());
    auto& chain = HooksLocked().chain;
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        if ((*it)->handle == handle) {
            (*it)->removed = true;
            chain.erase(it);
            NotifyAllLocked(); // an event waiting for this hook moves on
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    if (!lParam) return 0;
    const auto& data = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it) {
        if ((*it->chain)[it->index]->handle != hook) continue;
        Frame frame = *it; // the call below pushes frames of its own
        return CallFrom(frame.chain, frame.index + 1, code, wParam, data);
    }
    // Called outside a hook call: continue after `hook` in the chain as it is now.
    std::shared_ptr<const Chain> chain;
    {
        std::lock_guard g(WaitMutex());
        chain = std::make_shared<const Chain>(HooksLocked().chain);
    }
    for (size_t i = 0; i < chain->size(); ++i)
        if ((*chain)[i]->handle == hook) return CallFrom(chain, i + 1, code, wParam, data);
    return 0;
}
