#include "password.h"

#include <argon2.h>

#include <future>
#include <memory>
#include <stdexcept>

#include "digest.h"
#include "envelope.h"

namespace webservice {

namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

} // namespace

PasswordHasher::PasswordHasher(Argon2Cost cost, size_t workers, size_t per_peer, size_t queue)
    : m_cost(cost), m_perPeer(per_peer), m_capacity(queue) {
    for (size_t i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { Work(); });
}

PasswordHasher::~PasswordHasher() {
    Stop();
    for (std::thread& worker : m_workers)
        worker.join();
}

void PasswordHasher::Stop() {
    std::map<std::string, Waiting> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        dropped.swap(m_queues);
        m_turns.clear();
        m_waiting = 0;
    }
    m_wake.notify_all();
    // Destroying the dropped work breaks the promises its callers wait on.
}

void PasswordHasher::Work() {
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopped || !m_turns.empty(); });
            if (m_stopped) return;
            std::string peer = std::move(m_turns.front());
            m_turns.pop_front();
            Waiting& waiting = m_queues[peer];
            task = std::move(waiting.front());
            waiting.pop_front();
            --m_waiting;
            if (waiting.empty())
                m_queues.erase(peer);
            else
                m_turns.push_back(std::move(peer));
        }
        try {
            task->work();
            task->done.set_value();
        } catch (...) {
            task->done.set_exception(std::current_exception());
        }
    }
}

void PasswordHasher::Run(std::function<void()> work, const std::string& peer) {
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    std::future<void> done = task->done.get_future();
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped) throw std::runtime_error("the service is stopping");
        Waiting& mine = m_queues[peer];
        if (mine.size() >= m_perPeer) {
            if (mine.empty()) m_queues.erase(peer);
            throw ApiError(kBusy, "too many logins at once; try again");
        }
        if (m_waiting >= m_capacity) {
            // The queue is full: a peer holding more than this one gives up its latest place.
            auto largest = m_queues.end();
            for (auto it = m_queues.begin(); it != m_queues.end(); ++it)
                if (largest == m_queues.end() || it->second.size() > largest->second.size()) largest = it;
            if (largest->second.size() <= mine.size() + 1) {
                if (mine.empty()) m_queues.erase(peer);
                throw ApiError(kBusy, "too many logins at once; try again");
            }
            largest->second.back()->done.set_exception(
                std::make_exception_ptr(ApiError(kBusy, "too many logins at once; try again")));
            largest->second.pop_back();
            --m_waiting;
        }
        if (mine.empty()) m_turns.push_back(peer);
        mine.push_back(task);
        ++m_waiting;
    }
    m_wake.notify_one();
    done.get(); // rethrows what the work threw, or busy; a broken promise when Stop() dropped it
}

std::string PasswordHasher::Hash(std::string_view password, const std::string& peer) {
    std::string salt = RandomBytes(kSaltBytes);
    std::string encoded(
        argon2_encodedlen(m_cost.passes, m_cost.memory_kib, m_cost.lanes, kSaltBytes, kHashBytes, Argon2_id),
        '\0');
    int rc = ARGON2_OK;
    Run([&] {
        rc = argon2id_hash_encoded(m_cost.passes, m_cost.memory_kib, m_cost.lanes, password.data(),
                                   password.size(), salt.data(), salt.size(), kHashBytes, encoded.data(),
                                   encoded.size());
    }, peer);
    if (rc != ARGON2_OK) throw std::runtime_error(std::string("argon2id: ") + argon2_error_message(rc));
    encoded.resize(encoded.find('\0'));
    return encoded;
}

bool PasswordHasher::Verify(const std::string& encoded, std::string_view password, const std::string& peer) {
    bool match = false;
    Run([&] { match = argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK; },
        peer);
    return match;
}

void PasswordHasher::VerifyNothing(std::string_view password, const std::string& peer) {
    std::call_once(m_decoyOnce, [this, &peer] { m_decoy = Hash(RandomBytes(32), peer); });
    Verify(m_decoy, password, peer);
}

} // namespace webservice
