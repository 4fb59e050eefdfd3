#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/Status.h"

namespace services {

// Argon2id cost. OWASP's floor is 19 MiB of memory with 2 passes; lower
// settings are raised to it. The default is libsodium's interactive level.
struct PasswordCost {
    unsigned long long passes = 2;
    std::size_t memoryBytes = 64u * 1024u * 1024u;
};

inline constexpr std::size_t OwaspMinimumMemory = 19u * 1024u * 1024u;
inline constexpr unsigned long long OwaspMinimumPasses = 2;

class PasswordHasher {
public:
    explicit PasswordHasher(PasswordCost cost);
    // The encoded Argon2id string (salt and parameters included).
    Result<std::string> Hash(std::string_view password) const;
    bool Verify(const std::string& encoded, std::string_view password) const;
    const PasswordCost& Cost() const { return m_cost; }

private:
    PasswordCost m_cost;
};

}  // namespace services
