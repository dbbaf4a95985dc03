#include "models/DelegateThread.h"

CDelegateThread::CDelegateThread() : m_data(std::make_shared<data>()) {
    m_worker = std::thread(&CDelegateThread::Work, m_data);
}

CDelegateThread::~CDelegateThread() {
    {
        std::lock_guard<std::mutex> guard(m_data->m_mutex);
        m_data->m_bStop = true;
    }
    m_data->m_cond.notify_all();
    // A task that destroys its own queue cannot wait for itself: the worker then finishes the queue on
    // its own, keeping the data alive through its shared owner.
    if (m_worker.get_id() == std::this_thread::get_id())
        m_worker.detach();
    else
        m_worker.join();
}

void CDelegateThread::Queue(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> guard(m_data->m_mutex);
        m_data->m_tasks.push_back(std::move(task));
    }
    m_data->m_cond.notify_one();
}

void CDelegateThread::Work(const std::shared_ptr<data>& shared) {
    std::shared_ptr<data> owner = shared;
    std::unique_lock<std::mutex> lock(owner->m_mutex);
    for (;;) {
        if (!owner->m_tasks.empty()) {
            std::function<void()> task = std::move(owner->m_tasks.front());
            owner->m_tasks.pop_front();
            lock.unlock();
            task();
            task = nullptr; // its captures go before the lock is taken again
            lock.lock();
        } else if (owner->m_bStop) {
            return;
        } else {
            owner->m_cond.wait(lock);
        }
    }
}
