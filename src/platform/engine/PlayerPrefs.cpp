/*
 * Holds preferences as one flat JSON object in memory. Construction reads the file once, reads and
 * changes then touch memory only, and saving writes the whole object back. Values keep their JSON
 * type, and a typed read gives the fallback when the key is missing or holds another type. The
 * static functions at the end forward to the store of the current engine.
 */
#include "platform/engine/PlayerPrefs.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

// The values start as an empty object, so the store is usable however Load() ends.
PreferenceStore::PreferenceStore(std::filesystem::path file)
    : m_file(std::move(file)), m_values(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    Load();
}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// full type to delete it.
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Load() {
    std::error_code ec;
    // An empty path makes a store that lives in memory only: nothing is loaded and Save() returns
    // false. With the error code, a failed lookup counts as no file instead of throwing.
    if (m_file.empty() || !std::filesystem::exists(m_file, ec)) {
        return;
    }
    std::ifstream in(m_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off; bad text comes back as a discarded value, tested below.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || parsed.is_discarded() || !parsed.is_object()) {
        spdlog::error("preferences file {} is unreadable or corrupt; starting with empty preferences", m_file.string());
        std::filesystem::path aside = m_file;
        aside += ".corrupt";
        // Moving the file away keeps the next Save() from overwriting it. A failed rename is
        // ignored and the store still starts empty.
        std::filesystem::rename(m_file, aside, ec);
        return;
    }
    // The file is flat: a nested value is no preference, and saving it again
    // would walk it recursively. Drop it, keep the rest.
    for (auto it = parsed.begin(); it != parsed.end();) {
        if (it->is_structured()) {
            spdlog::error("{}: {}: a preference is a number or a text; dropped", m_file.string(),
                          JsonPointerPart(it.key()));
            // erase() returns the next element, so only the other branch advances the iterator.
            it = parsed.erase(it);
            m_dirty = true;
        } else {
            ++it;
        }
    }
    *m_values = std::move(parsed);
}

// Only integers count: a key stored as 2.0 gives the fallback here, and one stored as 2 gives it
// in GetFloat().
int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = m_values->find(key);
    return it != m_values->end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = m_values->find(key);
    return it != m_values->end() && it->is_number_float() ? it->get<float>() : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = m_values->find(key);
    return it != m_values->end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    (*m_values)[std::string(key)] = value;
    m_dirty = true;
}

// Widening to double is exact, so GetFloat() returns the same float. JSON has no NaN or infinity:
// they are saved as null, and after a reload the key gives the fallback.
void PreferenceStore::SetFloat(std::string_view key, float value) {
    (*m_values)[std::string(key)] = static_cast<double>(value);
    m_dirty = true;
}

// The text must be valid UTF-8, because the dump in Save() throws on anything else.
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    (*m_values)[std::string(key)] = std::string(value);
    m_dirty = true;
}

// True for a value of any type, so a typed getter may still return its fallback for this key.
bool PreferenceStore::HasKey(std::string_view key) const {
    return m_values->find(key) != m_values->end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = m_values->find(key);
    if (it != m_values->end()) {
        m_values->erase(it);
        m_dirty = true;
    }
}

// The file keeps its old contents until Save() runs.
void PreferenceStore::DeleteAll() {
    *m_values = nlohmann::json::object();
    m_dirty = true;
}

bool PreferenceStore::Save() {
    if (m_file.empty()) {
        return false;
    }
    // Readable as any new file of the user's is (the umask applies).
    constexpr mode_t PreferencesMode = 0666;
    if (!WriteFileAtomically(m_file, m_values->dump(2) + '\n', PreferencesMode)) {
        spdlog::error("cannot write preferences to {}", m_file.string());
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the changes marked.
    m_dirty = false;
    return true;
}

namespace {
PreferenceStore& Store() {
    // The pointer is used unchecked, so every PlayerPrefs call needs a running engine.
    return Engine::Current()->GetPreferences();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
// Drops the result; a caller that must know whether the write worked has to call the store's own
// Save().
void PlayerPrefs::Save() {
    Store().Save();
}

}  // namespace engine
