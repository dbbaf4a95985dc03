#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

#include "core/CallOnce.h"
#include "core/Global.h"

namespace {

std::atomic<int> g_runs{0};
std::atomic<bool> g_finished{false};

// Slow enough that the other threads arrive while it runs.
void SlowInit() {
    ++g_runs;
    Sleep(50);
    g_finished = true;
}

class CallOnceTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_runs = 0;
        g_finished = false;
    }
};

TEST_F(CallOnceTest, ManyThreadsRunTheRoutineOnceAndEveryCallerReturnsAfterItFinished) {
    stOnceFlag flag{};
    constexpr int kThreads = 16;
    std::latch start(kThreads);
    std::vector<int> sawFinished(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            CallOnce(flag, &SlowInit);
            sawFinished[i] = g_finished ? 1 : 0;
        });
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(std::count(sawFinished.begin(), sawFinished.end(), 1), kThreads);
    EXPECT_EQ(flag.bDone, 1);
    EXPECT_NE(flag.hEvent, nullptr) << "the winner's event stays in the guard";
}

TEST_F(CallOnceTest, LaterCallsAndAReleasedGuardNeverRunTheRoutineAgain) {
    stOnceFlag flag{};
    CallOnce(flag, &SlowInit);
    CallOnce(flag, &SlowInit);
    EXPECT_EQ(g_runs, 1);

    ReleaseOnceEvent(flag);
    EXPECT_EQ(flag.hEvent, nullptr);
    CallOnce(flag, &SlowInit);
    EXPECT_EQ(g_runs, 1);

    stOnceFlag other{};
    CallOnce(other, &SlowInit);
    EXPECT_EQ(g_runs, 2) << "each guard runs its own routine once";
    ReleaseOnceEvent(other);
}

TEST(GlobalInstanceTest, ConcurrentFirstCallsAllGetTheSameObject) {
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<CGlobal*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = CGlobal::GetInstance();
        });
    for (std::thread& t : threads)
        t.join();
    ASSERT_NE(seen[0], nullptr);
    for (CGlobal* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(CGlobal::GetInstance(), seen[0]);
}

} // namespace
