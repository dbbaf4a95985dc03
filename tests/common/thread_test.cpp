// The worker-thread base and the lock: start, stop with time-out, running test, restart.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "Lock.h"
#include "ProgramFolder.h"
#include "Thread.h"

namespace {

using namespace std::chrono_literals;

enum class Loop {
    ReturnsAtOnce, // ends by itself
    UntilExit,     // polls m_bExit
    Stubborn,      // ignores m_bExit until released
};

class Worker : public CThread {
public:
    explicit Worker(Loop loop) : m_loop(loop) {}
    ~Worker() override { Stop(INFINITE); }

    bool ExitRequested() const { return m_bExit; }
    DWORD ThreadId() const { return m_dwThreadId; }

    std::atomic<int> runs{0};
    std::atomic<bool> inLoop{false};
    std::atomic<bool> release{false};
    std::atomic<bool>* finishedOutside = nullptr; // set as the thread's very last step

protected:
    void LoopProcess() override {
        ++runs;
        inLoop = true;
        if (m_loop == Loop::UntilExit)
            while (!m_bExit) Sleep(1);
        if (m_loop == Loop::Stubborn)
            while (!release) Sleep(1);
        inLoop = false;
        if (finishedOutside) *finishedOutside = true;
    }

private:
    Loop m_loop;
};

template <typename P> bool Eventually(P predicate) {
    for (int i = 0; i < 5000; ++i) {
        if (predicate()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return predicate();
}

enum class Do { Start, Stop, StopAtOnce, WaitForLoopEnd };

struct Step {
    Do action;
    bool running;   // IsRunning afterwards
    bool exitFlag;  // m_bExit afterwards
    int runs;       // LoopProcess entered this often (eventually)
};

struct StateCase {
    const char* name;
    Loop loop;
    std::vector<Step> steps;
};

TEST(WorkerThread, MovesThroughItsStates) {
    const std::vector<StateCase> cases = {
        {"a second start leaves the running thread alone",
         Loop::UntilExit,
         {{Do::Start, true, false, 1}, {Do::Start, true, false, 1}, {Do::Stop, false, true, 1}}},
        {"a loop that ended by itself is restarted on a new thread",
         Loop::ReturnsAtOnce,
         {{Do::Start, true, false, 1}, {Do::WaitForLoopEnd, false, false, 1}, {Do::Start, true, false, 2},
          {Do::Stop, false, true, 2}}},
        {"a stopped object starts again",
         Loop::UntilExit,
         {{Do::Start, true, false, 1}, {Do::Stop, false, true, 1}, {Do::Start, true, false, 2},
          {Do::Stop, false, true, 2}}},
        {"stop without waiting lets a busy loop go",
         Loop::Stubborn,
         {{Do::Start, true, false, 1}, {Do::StopAtOnce, false, true, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Worker worker(c.loop);
        EXPECT_FALSE(worker.IsRunning());
        EXPECT_TRUE(worker.ExitRequested());
        DWORD firstId = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.action) {
            case Do::Start:
                EXPECT_TRUE(worker.Start());
                if (firstId == 0) firstId = worker.ThreadId();
                if (s.runs == 1) {
                    EXPECT_EQ(worker.ThreadId(), firstId);
                }
                EXPECT_NE(worker.ThreadId(), 0u);
                break;
            case Do::Stop: worker.Stop(INFINITE); break;
            case Do::StopAtOnce: worker.Stop(0); break;
            case Do::WaitForLoopEnd: EXPECT_TRUE(Eventually([&] { return !worker.IsRunning(); })); break;
            }
            EXPECT_TRUE(Eventually([&] { return worker.runs == s.runs; })) << worker.runs;
            // A returning loop may already be over when we look.
            if (c.loop != Loop::ReturnsAtOnce || !s.running) {
                EXPECT_EQ(worker.IsRunning(), s.running);
            }
            EXPECT_EQ(worker.ExitRequested(), s.exitFlag);
        }
        if (c.loop == Loop::Stubborn) {
            EXPECT_TRUE(worker.inLoop); // still running, though the object no longer reports it
            worker.release = true;
        }
    }
}

TEST(WorkerThread, IsNeverFreedWhileAThreadItLetGoStillRuns) {
    std::atomic<bool> finished{false};
    auto worker = std::make_unique<Worker>(Loop::Stubborn);
    worker->finishedOutside = &finished;
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(Eventually([&] { return worker->inLoop.load(); }));
    worker->Stop(0);
    EXPECT_FALSE(worker->IsRunning());
    std::thread releaser([release = &worker->release] {
        std::this_thread::sleep_for(100ms);
        *release = true;
    });
    worker.reset(); // must join the thread Stop(0) let go before the memory goes
    EXPECT_TRUE(finished);
    releaser.join();
}

// Restarting while a let-go thread still loops would clear m_bExit under it and run two loop bodies
// at once on one object; the start is refused until that thread has ended.
TEST(WorkerThread, RefusesToStartUntilTheThreadItLetGoHasEnded) {
    Worker worker(Loop::Stubborn);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(Eventually([&] { return worker.inLoop.load(); }));
    worker.Stop(0);

    EXPECT_FALSE(worker.Start());
    EXPECT_FALSE(worker.Start());
    EXPECT_TRUE(worker.ExitRequested()) << "the let-go loop must still see the request to end";
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.runs, 1);

    worker.release = true;
    ASSERT_TRUE(Eventually([&] { return !worker.inLoop.load(); }));
    // The let-go thread leaves its routine just after inLoop drops: a start succeeds once it is gone.
    EXPECT_TRUE(Eventually([&] { return worker.Start(); }));
    EXPECT_TRUE(Eventually([&] { return worker.runs == 2; }));
    worker.release = true;
    worker.Stop(INFINITE);
}

TEST(WorkerThread, StopWithoutThreadAndDestroyWithoutStartReturn) {
    Worker worker(Loop::ReturnsAtOnce);
    worker.Stop(0);
    worker.Stop(INFINITE);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.runs, 0);
}

TEST(Lock, IsReenteredByItsHolderAndBlocksOthersUntilFullyLeft) {
    CLock lock;
    lock.Lock();
    lock.Lock();
    lock.Lock();
    std::atomic<bool> taken{false};
    std::thread other([&] {
        lock.Lock();
        taken = true;
        lock.Unlock();
    });
    lock.Unlock();
    lock.Unlock();
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(taken);
    lock.Unlock();
    other.join();
    EXPECT_TRUE(taken);
}

} // namespace
