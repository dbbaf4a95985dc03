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

PasswordHasher::PasswordHasher(Argon2Cost cost, size_t workers, size_t queue)
    : m_cost(cost), m_capacity(queue) {
    for (size_t i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { Work(); });
}

PasswordHasher::~PasswordHasher() {
    Stop();
    for (std::thread& worker : m_workers)
        worker.join();
}

void PasswordHasher::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        dropped.swap(m_queue);
    }
    m_wake.notify_all();
    // Destroying the dropped work breaks the promises its callers wait on.
}

void PasswordHasher::Work() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopped || !m_queue.empty(); });
            if (m_stopped) return;
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        work();
    }
}

void PasswordHasher::Run(std::function<void()> work) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    std::future<void> done = task->get_future();
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped) throw std::runtime_error("the service is stopping");
        if (m_queue.size() >= m_capacity) throw ApiError(kBusy, "too many logins at once; try again");
        m_queue.push_back([task] { (*task)(); });
    }
    m_wake.notify_one();
    done.get(); // rethrows what the work threw; a broken promise when Stop() dropped it
}

std::string PasswordHasher::Hash(std::string_view password) {
    std::string salt = RandomBytes(kSaltBytes);
    std::string encoded(
        argon2_encodedlen(m_cost.passes, m_cost.memory_kib, m_cost.lanes, kSaltBytes, kHashBytes, Argon2_id),
        '\0');
    int rc = ARGON2_OK;
    Run([&] {
        rc = argon2id_hash_encoded(m_cost.passes, m_cost.memory_kib, m_cost.lanes, password.data(),
                                   password.size(), salt.data(), salt.size(), kHashBytes, encoded.data(),
                                   encoded.size());
    });
    if (rc != ARGON2_OK) throw std::runtime_error(std::string("argon2id: ") + argon2_error_message(rc));
    encoded.resize(encoded.find('\0'));
    return encoded;
}

bool PasswordHasher::Verify(const std::string& encoded, std::string_view password) {
    bool match = false;
    Run([&] { match = argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK; });
    return match;
}

void PasswordHasher::VerifyNothing(std::string_view password) {
    std::call_once(m_decoyOnce, [this] { m_decoy = Hash(RandomBytes(32)); });
    Verify(m_decoy, password);
}

} // namespace webservice
