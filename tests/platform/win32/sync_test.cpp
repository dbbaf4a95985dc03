#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include <windows.h>

namespace {

struct EventSet {
    std::vector<HANDLE> handles;
    explicit EventSet(std::initializer_list<std::pair<bool, bool>> specs) { // {manual, initial}
        for (auto [manual, initial] : specs) handles.push_back(CreateEventW(nullptr, manual, initial, nullptr));
    }
    ~EventSet() {
        for (HANDLE h : handles) CloseHandle(h);
    }
    HANDLE operator[](size_t i) const { return handles[i]; }
};

TEST(WaitForMultipleObjects, ReturnsLowestSignalledIndexAndTakesOnlyThatEvent) {
    struct Case {
        std::vector<bool> signalled;
        DWORD expected;
    };
    const Case cases[] = {
        {{false, true, true}, WAIT_OBJECT_0 + 1},
        {{true, false, true}, WAIT_OBJECT_0 + 0},
        {{false, false, true}, WAIT_OBJECT_0 + 2},
        {{false, false, false}, WAIT_TIMEOUT},
    };
    for (const auto& c : cases) {
        EventSet events{{false, c.signalled[0]}, {false, c.signalled[1]}, {false, c.signalled[2]}};
        EXPECT_EQ(WaitForMultipleObjects(3, events.handles.data(), FALSE, 0), c.expected);
        // Every auto-reset event except the returned one stays as it was.
        for (size_t i = 0; i < 3; ++i) {
            bool taken = c.expected == WAIT_OBJECT_0 + i;
            DWORD still = WaitForSingleObject(events[i], 0);
            EXPECT_EQ(still, (c.signalled[i] && !taken) ? WAIT_OBJECT_0 : WAIT_TIMEOUT) << "event " << i;
        }
    }
}

TEST(WaitForMultipleObjects, WakesWhenAnotherThreadSignalsWithinTheTimeOut) {
    EventSet events{{false, false}, {false, false}};
    std::thread t([&] {
        Sleep(20);
        SetEvent(events[1]);
    });
    EXPECT_EQ(WaitForMultipleObjects(2, events.handles.data(), FALSE, 5000), WAIT_OBJECT_0 + 1);
    t.join();
}

TEST(WaitForMultipleObjects, RejectsUnknownHandlesAndBadCounts) {
    EventSet events{{true, true}};
    HANDLE bogus[] = {events[0], reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x7FFFFFF0))};
    EXPECT_EQ(WaitForMultipleObjects(2, bogus, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForMultipleObjects(0, bogus, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(65, bogus, FALSE, 0), WAIT_FAILED);
}

TEST(Events, AutoResetReleasesExactlyOneWaiterManualReleasesAll) {
    for (bool manual : {false, true}) {
        HANDLE event = CreateEventW(nullptr, manual, FALSE, nullptr);
        std::atomic<int> released{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < 3; ++i)
            waiters.emplace_back([&] {
                if (WaitForSingleObject(event, 1500) == WAIT_OBJECT_0) ++released;
            });
        Sleep(50);
        SetEvent(event);
        for (auto& w : waiters) w.join();
        EXPECT_EQ(released.load(), manual ? 3 : 1) << (manual ? "manual" : "auto");
        // A manual event stays set until reset; an auto event was consumed by its one waiter.
        EXPECT_EQ(WaitForSingleObject(event, 0), manual ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
        ResetEvent(event);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        CloseHandle(event);
    }
}

TEST(Events, AutoResetSignalStaysUntilOneWaitTakesIt) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
    CloseHandle(event);
}

DWORD WINAPI SlowRoutine(LPVOID param) {
    auto* started = static_cast<std::atomic<bool>*>(param);
    *started = true;
    Sleep(60);
    return 42;
}

TEST(Threads, HandleIsSignalledOnlyAfterTheRoutineReturned) {
    std::atomic<bool> started{false};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, SlowRoutine, &started, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(GetThreadId(thread), id);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(started);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    // A thread handle stays signalled for every later wait.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, ThreadWaitAndEventWaitTogetherGiveTheThreadFirst) {
    std::atomic<bool> started{false};
    HANDLE objects[2] = {CreateThread(nullptr, 0, SlowRoutine, &started, 0, nullptr),
                         CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 30), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(objects[0], 5000), WAIT_OBJECT_0);
    SetEvent(objects[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 30), WAIT_OBJECT_0);
    for (HANDLE h : objects) CloseHandle(h);
}

TEST(CriticalSection, OwnerReentersAndOthersWaitUntilTheLastLeave) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    for (int i = 0; i < 3; ++i) EnterCriticalSection(&cs);
    std::atomic<bool> entered{false};
    std::thread other([&] {
        EnterCriticalSection(&cs);
        entered = true;
        LeaveCriticalSection(&cs);
    });
    for (int i = 0; i < 2; ++i) {
        LeaveCriticalSection(&cs);
        Sleep(20);
        EXPECT_FALSE(entered) << "entered after " << i + 1 << " leaves";
    }
    LeaveCriticalSection(&cs);
    other.join();
    EXPECT_TRUE(entered);
    DeleteCriticalSection(&cs);
}

TEST(Mutex, UnnamedMutexIsOwnedRecursivelyByOneThread) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    DWORD otherResult = 0;
    std::thread([&] { otherResult = WaitForSingleObject(mutex, 20); }).join();
    EXPECT_EQ(otherResult, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    std::thread([&] { otherResult = WaitForSingleObject(mutex, 20); }).join();
    EXPECT_EQ(otherResult, WAIT_OBJECT_0);
    CloseHandle(mutex);
}

TEST(Interlocked, OperationsReturnTheDocumentedValues) {
    volatile LONG v = 5;
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 8), 9); // no match: unchanged
    EXPECT_EQ(v, 9);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 9), 9);
    EXPECT_EQ(v, 1);
    int a = 0, b = 0;
    PVOID volatile p = &a;
    EXPECT_EQ(InterlockedCompareExchangePointer(&p, &b, &a), &a);
    EXPECT_EQ(p, &b);
}

TEST(Handles, CloseHandleOfUnknownValueFails) {
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x5000000C))));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_GE(reinterpret_cast<intptr_t>(event), 0x40000000);
    EXPECT_EQ(reinterpret_cast<intptr_t>(event) % 4, 0);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_FALSE(CloseHandle(event));
}

} // namespace
