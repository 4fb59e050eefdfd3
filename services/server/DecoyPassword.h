#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "services/PasswordHasher.h"

namespace services::server {

// Checks a password against a hash nobody has, at the server's password
// cost: a sign-in for an unknown e-mail then takes as long as a wrong password.
class DecoyPassword {
public:
    explicit DecoyPassword(PasswordCost cost) : m_hasher(cost) {}

    void Spend(std::string_view password) {
        std::call_once(m_made, [this] {
            auto hash = m_hasher.Hash("decoy password that matches no account");
            m_hash = hash ? hash.Value() : std::string();
        });
        if (!m_hash.empty()) {
            (void)m_hasher.Verify(m_hash, password);
        }
    }

private:
    PasswordHasher m_hasher;
    std::once_flag m_made;
    std::string m_hash;
};

}  // namespace services::server
