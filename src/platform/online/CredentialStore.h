#pragma once
// The device's protected store for sign-in secrets ("email", "pass").
// Implementations live in platform/device.

#include <optional>
#include <string>

namespace online {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // None when nothing is stored under `name` (or the store cannot be read).
    virtual std::optional<std::string> Get(const std::string& name) = 0;
    // False (and logged) when the value could not be kept.
    virtual bool Set(const std::string& name, const std::string& value) = 0;
    virtual void Remove(const std::string& name) = 0;
};

}  // namespace online
