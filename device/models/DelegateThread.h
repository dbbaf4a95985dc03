#pragma once
// A task queue with one worker thread. Tasks run one at a time in the order they were committed, outside
// the queue's lock. Destroying the object stops the queue: the worker runs every task already committed
// and then ends, and the destructor waits for that, so no task outlives its owner.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class CDelegateThread {
public:
    CDelegateThread();
    ~CDelegateThread();
    CDelegateThread(const CDelegateThread&) = delete;
    CDelegateThread& operator=(const CDelegateThread&) = delete;

    // Queues the callable with copies of the arguments. An exception it throws is kept in the future.
    template <typename F, typename... A> std::future<void> commit(F&& function, A&&... args) {
        auto task = std::make_shared<std::packaged_task<void()>>(
            std::bind(std::forward<F>(function), std::forward<A>(args)...));
        std::future<void> result = task->get_future();
        Queue([task] { (*task)(); });
        return result;
    }

private:
    struct data {
        std::mutex m_mutex;
        std::condition_variable m_cond;
        bool m_bStop = false;
        std::deque<std::function<void()>> m_tasks;
    };

    void Queue(std::function<void()> task);
    static void Work(const std::shared_ptr<data>& shared);

    std::shared_ptr<data> m_data;
    std::thread m_worker;
};
