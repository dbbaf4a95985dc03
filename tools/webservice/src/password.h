#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "webservice/options.h"

namespace webservice {

// argon2id password hashes in the library's encoded form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"),
// each with its own random 16-byte salt. Hashing runs on workers of its own, two at once (bounding the
// memory it takes), with a bounded queue taken in turns per peer address: one peer's burst of logins
// waits behind one login of every other peer, never holds every worker of the listener, and is refused as
// busy beyond its share, while the other peers' logins still get a place.
class PasswordHasher {
public:
    explicit PasswordHasher(Argon2Cost cost, size_t workers = 2, size_t per_peer = 16, size_t queue = 32);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // Each throws ApiError(kBusy) when the queue is full, and fails once Stop() was called.
    // `peer`: the address of the client the work is for.
    std::string Hash(std::string_view password, const std::string& peer);
    bool Verify(const std::string& encoded, std::string_view password, const std::string& peer);
    // Does the work of a Verify for an account that does not exist, so the reply time tells nothing.
    void VerifyNothing(std::string_view password, const std::string& peer);

    // Drops the waiting work (its callers fail at once) and ends the workers after their current hash.
    void Stop();

private:
    struct Task {
        std::function<void()> work;
        std::promise<void> done;
    };
    using Waiting = std::deque<std::shared_ptr<Task>>;

    void Run(std::function<void()> work, const std::string& peer);
    void Work();

    Argon2Cost m_cost;
    size_t m_perPeer;
    size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::string, Waiting> m_queues; // per peer, none empty
    std::deque<std::string> m_turns;         // the peers with waiting work, next first
    size_t m_waiting = 0;
    bool m_stopped = false;
    std::vector<std::thread> m_workers;
    std::once_flag m_decoyOnce;
    std::string m_decoy; // hash of random bytes, made on first use
};

} // namespace webservice
