// The one-worker task queue behind the device objects' key-down and screen-record messages.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "models/DelegateThread.h"

namespace {

// What the tasks did, in the order they did it.
class Journal {
public:
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_entries.push_back(entry);
        m_threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Entries() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_entries;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_threads;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_entries;
    std::vector<std::thread::id> m_threads;
};

TEST(DelegateThread, RunsTasksInCommitOrderOnOneWorkerThread) {
    Journal journal;
    std::vector<std::string> expected;
    {
        CDelegateThread delegate;
        for (int i = 0; i < 200; ++i) {
            expected.push_back(std::to_string(i));
            delegate.commit([&journal](int n) { journal.Add(std::to_string(n)); }, i);
        }
    }
    EXPECT_EQ(journal.Entries(), expected);
    auto threads = journal.Threads();
    ASSERT_FALSE(threads.empty());
    for (auto id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(DelegateThread, DestructionWaitsForEveryQueuedTask) {
    Journal journal;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto delegate = std::make_unique<CDelegateThread>();
    delegate->commit([&journal, released] {
        released.wait();
        journal.Add("blocked");
    });
    delegate->commit([&journal] { journal.Add("second"); });
    delegate->commit([&journal] { journal.Add("third"); });

    std::vector<std::string> seenAfterDestruction;
    std::thread destroyer([&] {
        delegate.reset();
        seenAfterDestruction = journal.Entries();
    });
    release.set_value();
    destroyer.join();
    EXPECT_EQ(seenAfterDestruction, (std::vector<std::string>{"blocked", "second", "third"}));
}

TEST(DelegateThread, ArgumentsAreCopiedWhenCommitted) {
    Journal journal;
    {
        CDelegateThread delegate;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        delegate.commit([released] { released.wait(); });
        std::string text = "as committed";
        delegate.commit([&journal](const std::string& t) { journal.Add(t); }, text);
        text = "changed later";
        release.set_value();
    }
    EXPECT_EQ(journal.Entries(), std::vector<std::string>{"as committed"});
}

TEST(DelegateThread, AThrowingTaskEndsOnlyItselfAndKeepsItsException) {
    Journal journal;
    std::future<void> failed;
    {
        CDelegateThread delegate;
        failed = delegate.commit([] { throw std::runtime_error("task failed"); });
        delegate.commit([&journal] { journal.Add("after"); });
    }
    EXPECT_THROW(failed.get(), std::runtime_error);
    EXPECT_EQ(journal.Entries(), std::vector<std::string>{"after"});
}

TEST(DelegateThread, ATaskMayDestroyItsOwnQueueAndTheRestStillRuns) {
    // The worker outlives the test's stack here, so what the last task touches is shared with it.
    auto journal = std::make_shared<Journal>();
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    auto delegate = std::make_unique<CDelegateThread>();
    CDelegateThread* raw = delegate.get();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    raw->commit([&delegate, released] {
        released.wait();
        delegate.reset();
    });
    raw->commit([journal, done] {
        journal->Add("after the owner went");
        done->set_value();
    });
    release.set_value();
    finished.wait();
    EXPECT_EQ(delegate, nullptr);
    EXPECT_EQ(journal->Entries(), std::vector<std::string>{"after the owner went"});
}

} // namespace
