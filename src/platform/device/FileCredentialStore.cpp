/*
 * Keeps names and values as one flat JSON object. Nothing is cached: every call reads the whole
 * file through ReadAll, and a change writes the whole object back through WritePrivateFile.
 */
#include "platform/device/FileCredentialStore.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/device/PrivateFile.h"

namespace device {

namespace {
// The stored names and values; an unreadable file reads as empty (logged).
nlohmann::json ReadAll(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadPrivateFile(file);
    if (!text) {
        return nlohmann::json::object();
    }
    // Parsing with exceptions off gives a discarded value for malformed text, which is not an
    // object and so takes the same path as a file holding, say, an array.
    nlohmann::json values = nlohmann::json::parse(*text, nullptr, false);
    if (!values.is_object()) {
        spdlog::error("{} is not a credentials file; ignored", file.string());
        return nlohmann::json::object();
    }
    return values;
}
}  // namespace

std::optional<std::string> FileCredentialStore::Get(const std::string& name) {
    const nlohmann::json values = ReadAll(m_file);
    const auto found = values.find(name);
    // A value that is not a string counts as absent, since converting it would throw.
    if (found == values.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool FileCredentialStore::Set(const std::string& name, const std::string& value) {
    nlohmann::json values = ReadAll(m_file);
    values[name] = value;
    return WritePrivateFile(m_file, values.dump());
}

void FileCredentialStore::Remove(const std::string& name) {
    nlohmann::json values = ReadAll(m_file);
    // Erase returns how many entries went, so removing an unknown name leaves the file untouched.
    if (values.erase(name) > 0) {
        WritePrivateFile(m_file, values.dump());
    }
}

}  // namespace device
