#pragma once
// The layer's own handle table and the one wait mechanism every waitable object shares.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "win32/types.h"

namespace platform::win32::detail {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // The descriptor behind a file, device, pipe or process object; -1 for the others. Lets one area
    // (processes redirecting standard handles, say) use what another area opened.
    virtual int Fd() const { return -1; }
};

// An object a wait can wait for. Its state is read and changed only under WaitMutex(); whoever changes
// it calls NotifyWaiters() while or after holding it.
class Waitable : public KernelObject {
public:
    // `waiter` is the thread id of the waiting thread (an owned mutex is signalled for its owner).
    virtual bool IsSignalled(DWORD waiter) const = 0;
    // Called under WaitMutex() when a wait returns this object (auto-reset events clear here).
    virtual void Acquired(DWORD waiter) {}
};

std::mutex& WaitMutex();
std::condition_variable& WaitCondition();
void NotifyWaiters();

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
