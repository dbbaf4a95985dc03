#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "webservice/options.h"

namespace webservice {

// argon2id password hashes in the library's encoded form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"),
// each with its own random 16-byte salt. Hashing runs on workers of its own, two at once (bounding the
// memory it takes), with a bounded queue: a burst of logins waits there or is refused as busy, and never
// holds every worker of the listener.
class PasswordHasher {
public:
    explicit PasswordHasher(Argon2Cost cost, size_t workers = 2, size_t queue = 8);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // Each throws ApiError(kBusy) when the queue is full, and fails once Stop() was called.
    std::string Hash(std::string_view password);
    bool Verify(const std::string& encoded, std::string_view password);
    // Does the work of a Verify for an account that does not exist, so the reply time tells nothing.
    void VerifyNothing(std::string_view password);

    // Drops the waiting work (its callers fail at once) and ends the workers after their current hash.
    void Stop();

private:
    void Run(std::function<void()> work);
    void Work();

    Argon2Cost m_cost;
    size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopped = false;
    std::vector<std::thread> m_workers;
    std::once_flag m_decoyOnce;
    std::string m_decoy; // hash of random bytes, made on first use
};

} // namespace webservice
