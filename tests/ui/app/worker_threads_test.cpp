// The library's threads are stopped and joined, newest first, before it unloads what they use.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/WorkerThreads.h"

namespace {

class WorkerStops : public ::testing::Test {
protected:
    void SetUp() override { StopAllWorkers(); }
    void TearDown() override { StopAllWorkers(); }
    std::vector<std::string> order;
    std::function<void()> Step(const std::string& name) {
        return [this, name] { order.push_back(name); };
    }
};

TEST_F(WorkerStops, RunNewestFirstAndEachOnce) {
    RegisterWorkerStop("request worker", Step("request worker"));
    RegisterWorkerStop("task worker", Step("task worker"));
    RegisterWorkerStop("input monitor", Step("input monitor"));
    StopAllWorkers();
    EXPECT_EQ(order, (std::vector<std::string>{"input monitor", "task worker", "request worker"}));
    StopAllWorkers();
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(WorkerStops, AWithdrawnStepDoesNotRunAndASecondRegistrationReplacesTheFirst) {
    RegisterWorkerStop("download", Step("first download"));
    RegisterWorkerStop("monitor", Step("monitor"));
    RegisterWorkerStop("download", Step("second download"));
    WithdrawWorkerStop("monitor");
    WithdrawWorkerStop("never registered");
    StopAllWorkers();
    EXPECT_EQ(order, (std::vector<std::string>{"second download"}));
}

TEST_F(WorkerStops, AStepRegisteredWhileStoppingStillRuns) {
    RegisterWorkerStop("outer", [this] {
        order.push_back("outer");
        RegisterWorkerStop("late", Step("late"));
    });
    StopAllWorkers();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "late"}));
}

TEST_F(WorkerStops, ARealThreadHasEndedWhenStopAllReturns) {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        std::unique_lock guard(lock);
        wake.wait(guard, [&] { return stop; });
        ended = true;
    });
    RegisterWorkerStop("worker", [&] {
        {
            std::lock_guard guard(lock);
            stop = true;
        }
        wake.notify_all();
        worker.join();
    });
    StopAllWorkers();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(worker.joinable());
}

} // namespace
