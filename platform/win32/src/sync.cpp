#include "win32/sync.h"

#include <chrono>
#include <sched.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "handles.h"
#include "named_mutex.h"
#include "win32/errors.h"
#include "win32/handles.h"

namespace platform::win32::detail {
namespace {

class ThreadObject : public Waitable {
public:
    bool IsSignalled(DWORD) const override { return ended; }
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD tid = 0;
};

class EventObject : public Waitable {
public:
    EventObject(bool manual, bool initial) : manual(manual), signalled(initial) {}
    bool IsSignalled(DWORD) const override { return signalled; }
    void Acquired(DWORD) override {
        if (!manual) signalled = false;
    }
    const bool manual;
    bool signalled;
};

class MutexObject : public Waitable {
public:
    bool IsSignalled(DWORD waiter) const override { return owner == 0 || owner == waiter; }
    void Acquired(DWORD waiter) override {
        owner = waiter;
        ++count;
    }
    DWORD owner = 0;
    int count = 0;
};

// Holds the thread object for the thread's whole life; the key's destructor runs after the thread's
// thread_local objects are destroyed, so a waiter sees the end only when everything is tidied.
pthread_key_t ThreadEndKey() {
    static pthread_key_t key = [] {
        pthread_key_t k;
        pthread_key_create(&k, [](void* p) {
            auto* holder = static_cast<std::shared_ptr<ThreadObject>*>(p);
            {
                std::lock_guard g(WaitMutex());
                (*holder)->ended = true;
                (*holder)->Waiters().NotifyLocked();
            }
            delete holder;
        });
        return k;
    }();
    return key;
}

struct StartBlock {
    std::shared_ptr<ThreadObject> object;
    LPTHREAD_START_ROUTINE routine;
    LPVOID param;
};

void* ThreadMain(void* arg) {
    auto* start = static_cast<StartBlock*>(arg);
    auto object = start->object;
    pthread_setspecific(ThreadEndKey(), new std::shared_ptr<ThreadObject>(object));
    {
        std::lock_guard g(WaitMutex());
        object->tid = GetCurrentThreadId();
        object->Waiters().NotifyLocked();
    }
    LPTHREAD_START_ROUTINE routine = start->routine;
    LPVOID param = start->param;
    delete start;
    DWORD code = routine(param);
    std::lock_guard g(WaitMutex());
    object->exitCode = code;
    return nullptr;
}

std::vector<std::shared_ptr<Waitable>> LookupWaitables(DWORD count, const HANDLE* handles) {
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto w = LookupAs<Waitable>(handles[i]);
        if (!w) return {};
        objects.push_back(std::move(w));
    }
    return objects;
}

DWORD Wait(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll, DWORD milliseconds) {
    const DWORD self = GetCurrentThreadId();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::vector<WaitList*> lists;
    for (auto& o : objects) lists.push_back(&o->Waiters());
    std::unique_lock lock(WaitMutex());
    for (;;) {
        if (waitAll) {
            bool all = true;
            for (auto& o : objects) all = all && o->IsSignalled(self);
            if (all) {
                for (auto& o : objects) o->Acquired(self);
                return WAIT_OBJECT_0;
            }
        } else {
            for (size_t i = 0; i < objects.size(); ++i) {
                if (objects[i]->IsSignalled(self)) {
                    objects[i]->Acquired(self);
                    return WAIT_OBJECT_0 + static_cast<DWORD>(i);
                }
            }
        }
        if (milliseconds == 0) return WAIT_TIMEOUT;
        if (milliseconds == INFINITE) {
            SleepLocked(lock, lists);
        } else {
            SleepLocked(lock, lists, deadline);
            // One last look: a signal may have come with the time-out.
            if (std::chrono::steady_clock::now() >= deadline) milliseconds = 0;
        }
    }
}

} // namespace
} // namespace platform::win32::detail

using namespace platform::win32;
using namespace platform::win32::detail;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD,
                    LPDWORD threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    ThreadEndKey();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize >= static_cast<SIZE_T>(PTHREAD_STACK_MIN)) pthread_attr_setstacksize(&attr, stackSize);
    auto* block = new StartBlock{object, start, param};
    pthread_t thread;
    int err = pthread_create(&thread, &attr, ThreadMain, block);
    pthread_attr_destroy(&attr);
    if (err != 0) {
        delete block;
        SetLastErrorFromErrno(err);
        return nullptr;
    }
    DWORD tid;
    {
        std::unique_lock lock(WaitMutex());
        while (object->tid == 0) SleepLocked(lock, {&object->Waiters()});
        tid = object->tid;
    }
    if (threadId) *threadId = tid;
    return Insert(object);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = LookupAs<ThreadObject>(thread);
    if (!object || !exitCode) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard g(WaitMutex());
    *exitCode = object->ended ? object->exitCode : STILL_ACTIVE;
    return TRUE;
}

DWORD GetThreadId(HANDLE thread) {
    if (thread == GetCurrentThread()) return GetCurrentThreadId();
    auto object = LookupAs<ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return object->tid;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
    return Insert(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES sa, BOOL manualReset, BOOL initialState, LPCSTR) {
    return CreateEventW(sa, manualReset, initialState, nullptr);
}

static BOOL SetEventState(HANDLE event, bool state) {
    auto object = LookupAs<EventObject>(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard g(WaitMutex());
    object->signalled = state;
    if (state) object->Waiters().NotifyLocked();
    return TRUE;
}

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }
BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    if (name && *name) return CreateNamedMutex(name);
    auto object = std::make_shared<MutexObject>();
    if (initialOwner) {
        object->owner = GetCurrentThreadId();
        object->count = 1;
    }
    return Insert(object);
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto object = LookupAs<MutexObject>(mutex);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard g(WaitMutex());
        if (object->owner != GetCurrentThreadId()) {
            SetLastError(288); // not the owner
            return FALSE;
        }
        if (--object->count == 0) {
            object->owner = 0;
            object->Waiters().NotifyLocked();
        }
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds) { return WaitForMultipleObjects(1, &h, FALSE, milliseconds); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    auto objects = LookupWaitables(count, handles);
    if (objects.empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return Wait(objects, waitAll != FALSE, milliseconds);
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&cs->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    cs->initialised = TRUE;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD) {
    InitializeCriticalSection(cs);
    return TRUE;
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    if (!cs->initialised) return;
    pthread_mutex_destroy(&cs->mutex);
    cs->initialised = FALSE;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_lock(&cs->mutex); }
void LeaveCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_unlock(&cs->mutex); }
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) { return pthread_mutex_trylock(&cs->mutex) == 0; }
