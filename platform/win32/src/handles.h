#pragma once
// The layer's own handle table and the wait mechanism every waitable object shares.
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "win32/types.h"

namespace platform::win32::detail {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // The descriptor behind a file, device, pipe or process object; -1 for the others. Lets one area
    // (processes redirecting standard handles, say) use what another area opened.
    virtual int Fd() const { return -1; }
};

// All waits of the layer share one mutex, but each sleeping thread has a condition variable of its own
// and sleeps on the lists of the things it waits for, so that a change wakes only the threads it
// concerns: a post or an event wakes its one waiter, not every waiting thread of the process.
std::mutex& WaitMutex();

// One thread in one sleep; it lives on that thread's stack.
struct Sleeper {
    std::condition_variable wake;
};

class WaitList;
// Sleeps, with WaitMutex() released, until one of the lists (null entries are skipped) is notified,
// NotifyAllLocked() runs or the deadline passes. A wake may be spurious: callers re-check their state.
void SleepLocked(std::unique_lock<std::mutex>& lock, std::span<WaitList* const> lists,
                 std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
inline void SleepLocked(std::unique_lock<std::mutex>& lock, std::initializer_list<WaitList*> lists,
                        std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt) {
    SleepLocked(lock, std::span<WaitList* const>(lists.begin(), lists.size()), deadline);
}

// The threads sleeping until something about one object changes. Used under WaitMutex() only.
class WaitList {
public:
    // Wakes every thread sleeping on the list.
    void NotifyLocked();

private:
    friend void SleepLocked(std::unique_lock<std::mutex>&, std::span<WaitList* const>,
                            std::optional<std::chrono::steady_clock::time_point>);
    std::vector<Sleeper*> m_sleepers;
};

// Wakes every sleeping thread: for the rarer changes many kinds of wait look at (a window going away,
// a thread's queue ending, a hook removed).
void NotifyAllLocked();

// An object a wait can wait for. Its state is read and changed only under WaitMutex(); whoever signals
// it calls Waiters().NotifyLocked() while holding it.
class Waitable : public KernelObject {
public:
    // `waiter` is the thread id of the waiting thread (an owned mutex is signalled for its owner).
    virtual bool IsSignalled(DWORD waiter) const = 0;
    // Called under WaitMutex() when a wait returns this object (auto-reset events clear here).
    virtual void Acquired(DWORD waiter) {}
    // The threads waiting for it; an object signalled with another shares that one's list.
    // Sleeping on it changes nothing of its state, so a const object can be waited for.
    virtual WaitList& Waiters() const { return m_waiters; }

private:
    mutable WaitList m_waiters;
};

// Objects not backed by a descriptor get values from 0x40000000 upward in steps of 4.
HANDLE Insert(std::shared_ptr<KernelObject> object);
// Descriptor-backed objects get 4·(fd+1), so a number printed on a command line names the fd in a child.
HANDLE InsertForFd(int fd, std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> Lookup(HANDLE h);
template <typename T> std::shared_ptr<T> LookupAs(HANDLE h) { return std::dynamic_pointer_cast<T>(Lookup(h)); }
// Takes the object out of the table; null when the value was unknown.
std::shared_ptr<KernelObject> Remove(HANDLE h);

inline HANDLE HandleForFd(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(4 * (fd + 1))); }

} // namespace platform::win32::detail
