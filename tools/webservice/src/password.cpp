#include "password.h"

#include <argon2.h>

#include <stdexcept>

#include "digest.h"

namespace webservice {

namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

class Slot {
public:
    explicit Slot(std::counting_semaphore<2>& slots) : m_slots(slots) { m_slots.acquire(); }
    ~Slot() { m_slots.release(); }

private:
    std::counting_semaphore<2>& m_slots;
};

} // namespace

PasswordHasher::PasswordHasher(Argon2Cost cost) : m_cost(cost) {}

std::string PasswordHasher::Hash(std::string_view password) {
    std::string salt = RandomBytes(kSaltBytes);
    std::string encoded(
        argon2_encodedlen(m_cost.passes, m_cost.memory_kib, m_cost.lanes, kSaltBytes, kHashBytes, Argon2_id),
        '\0');
    int rc;
    {
        Slot slot(m_slots);
        rc = argon2id_hash_encoded(m_cost.passes, m_cost.memory_kib, m_cost.lanes, password.data(),
                                   password.size(), salt.data(), salt.size(), kHashBytes, encoded.data(),
                                   encoded.size());
    }
    if (rc != ARGON2_OK) throw std::runtime_error(std::string("argon2id: ") + argon2_error_message(rc));
    encoded.resize(encoded.find('\0'));
    return encoded;
}

bool PasswordHasher::Verify(const std::string& encoded, std::string_view password) {
    Slot slot(m_slots);
    return argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK;
}

void PasswordHasher::VerifyNothing(std::string_view password) {
    std::call_once(m_decoyOnce, [this] { m_decoy = Hash(RandomBytes(32)); });
    Verify(m_decoy, password);
}

} // namespace webservice
