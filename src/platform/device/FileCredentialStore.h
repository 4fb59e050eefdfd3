#pragma once
// Credentials in a JSON file only the user may read (mode 0600), for
// desktops without a secret service.

#include <filesystem>

#include "platform/online/CredentialStore.h"

namespace device {

class FileCredentialStore final : public online::CredentialStore {
public:
    explicit FileCredentialStore(std::filesystem::path file) : m_file(std::move(file)) {}

    std::optional<std::string> Get(const std::string& name) override;
    bool Set(const std::string& name, const std::string& value) override;
    void Remove(const std::string& name) override;
    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
};

}  // namespace device
