#include "handles.h"

#include <unistd.h>
#include <unordered_map>

#include "win32/errors.h"
#include "win32/handles.h"

namespace platform::win32::detail {
namespace {
struct Table {
    std::mutex lock;
    std::unordered_map<intptr_t, std::shared_ptr<KernelObject>> objects;
    intptr_t next = 0x40000000;
};

Table& table() {
    static Table* t = new Table; // never destroyed: handles may be closed from exit handlers
    return *t;
}
} // namespace

std::mutex& WaitMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

namespace {
// Every thread sleeping now, whatever it sleeps for.
WaitList& AllSleepers() {
    static auto* all = new WaitList;
    return *all;
}
} // namespace

void WaitList::NotifyLocked() {
    for (Sleeper* s : m_sleepers) s->wake.notify_one();
}

void SleepLocked(std::unique_lock<std::mutex>& lock, std::span<WaitList* const> lists,
                 std::optional<std::chrono::steady_clock::time_point> deadline) {
    Sleeper self;
    auto enter = [&](WaitList* list) {
        if (list) list->m_sleepers.push_back(&self);
    };
    auto leave = [&](WaitList* list) {
        if (!list) return;
        auto& v = list->m_sleepers;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (*it == &self) {
                *it = v.back();
                v.pop_back();
                return;
            }
        }
    };
    enter(&AllSleepers());
    for (WaitList* list : lists) enter(list);
    if (deadline)
        self.wake.wait_until(lock, *deadline);
    else
        self.wake.wait(lock);
    for (WaitList* list : lists) leave(list);
    leave(&AllSleepers());
}

void NotifyAllLocked() { AllSleepers().NotifyLocked(); }

HANDLE Insert(std::shared_ptr<KernelObject> object) {
    auto& t = table();
    std::lock_guard g(t.lock);
    while (t.objects.count(t.next)) t.next += 4;
    intptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

HANDLE InsertForFd(int fd, std::shared_ptr<KernelObject> object) {
    auto& t = table();
    HANDLE h = HandleForFd(fd);
    std::lock_guard g(t.lock);
    t.objects[reinterpret_cast<intptr_t>(h)] = std::move(object);
    return h;
}

std::shared_ptr<KernelObject> Lookup(HANDLE h) {
    auto& t = table();
    std::lock_guard g(t.lock);
    auto it = t.objects.find(reinterpret_cast<intptr_t>(h));
    return it == t.objects.end() ? nullptr : it->second;
}

std::shared_ptr<KernelObject> Remove(HANDLE h) {
    auto& t = table();
    std::lock_guard g(t.lock);
    auto it = t.objects.find(reinterpret_cast<intptr_t>(h));
    if (it == t.objects.end()) return nullptr;
    auto object = std::move(it->second);
    t.objects.erase(it);
    return object;
}

} // namespace platform::win32::detail

using namespace platform::win32;

BOOL CloseHandle(HANDLE h) {
    if (h == GetCurrentProcess() || h == GetCurrentThread()) return TRUE;
    auto object = detail::Remove(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE; // the object releases its descriptor when its last reference goes
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }
