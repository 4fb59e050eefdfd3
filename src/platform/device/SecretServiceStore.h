#pragma once
// Credentials in the desktop's secret service (the keyring), through libsecret.

#include <memory>

#include "platform/online/CredentialStore.h"

namespace device {

class SecretServiceStore final : public online::CredentialStore {
public:
    // A store when a secret service answers on the session bus; null otherwise
    // (no session bus, no keyring daemon, or built without libsecret).
    static std::unique_ptr<SecretServiceStore> Connect();

    std::optional<std::string> Get(const std::string& name) override;
    bool Set(const std::string& name, const std::string& value) override;
    void Remove(const std::string& name) override;

private:
    SecretServiceStore() = default;
};

}  // namespace device
