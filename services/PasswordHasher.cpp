/*
 * Hashes and checks passwords with Argon2id, at a cost that never falls below the two minimums.
 */
#include "services/PasswordHasher.h"

#include <algorithm>

#include <sodium.h>

#include "services/Ids.h"

namespace services {

// The settings are raised separately: 1 pass with 64 MiB becomes 2 passes with 64 MiB.
PasswordHasher::PasswordHasher(PasswordCost cost) : m_cost(cost) {
    m_cost.passes = std::max(m_cost.passes, OwaspMinimumPasses);
    m_cost.memoryBytes = std::max(m_cost.memoryBytes, OwaspMinimumMemory);
    HashSecret("");  // starts libsodium
}

Result<std::string> PasswordHasher::Hash(std::string_view password) const {
    char encoded[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(encoded, password.data(), password.size(), m_cost.passes, m_cost.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return Status::Error(ErrorCode::Storage, "Not enough memory to protect the password");
    }
    return std::string(encoded);
}

// Salt and cost come from the encoded text, not from m_cost, so existing hashes still verify after
// a cost change.
bool PasswordHasher::Verify(const std::string& encoded, std::string_view password) const {
    return crypto_pwhash_str_verify(encoded.c_str(), password.data(), password.size()) == 0;
}

}  // namespace services
