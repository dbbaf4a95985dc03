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

std::condition_variable& WaitCondition() {
    static std::condition_variable* c = new std::condition_variable;
    return *c;
}

void NotifyWaiters() { WaitCondition().notify_all(); }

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
