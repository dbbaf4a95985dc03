#pragma once
#include <mutex>
#include <semaphore>
#include <string>
#include <string_view>

#include "webservice/options.h"

namespace webservice {

// argon2id password hashes in the library's encoded form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"),
// each with its own random 16-byte salt. At most two hashes run at once, bounding the memory they take.
class PasswordHasher {
public:
    explicit PasswordHasher(Argon2Cost cost);

    std::string Hash(std::string_view password);
    bool Verify(const std::string& encoded, std::string_view password);
    // Does the work of a Verify for an account that does not exist, so the reply time tells nothing.
    void VerifyNothing(std::string_view password);

private:
    Argon2Cost m_cost;
    std::counting_semaphore<2> m_slots{2};
    std::once_flag m_decoyOnce;
    std::string m_decoy; // hash of random bytes, made on first use
};

} // namespace webservice
