#pragma once
// The credential store the game uses: the secret service when the desktop
// has one, otherwise a private file in the data folder, with the sign-in
// values that earlier installs left in the preference file moved into it.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine/PlayerPrefs.h"
#include "platform/online/CredentialStore.h"

namespace device {

// Wraps a store: a name the store does not hold is read from the preference
// key of the same name; such a value is moved into the store and the key
// removed from the preferences, so the secret no longer sits in a plain file.
class LegacyPreferenceCredentials final : public online::CredentialStore {
public:
    // `preferences` gives the store to read (null: none), at the time of each call.
    LegacyPreferenceCredentials(std::unique_ptr<online::CredentialStore> store,
                                std::function<engine::PreferenceStore*()> preferences);

    std::optional<std::string> Get(const std::string& name) override;
    bool Set(const std::string& name, const std::string& value) override;
    void Remove(const std::string& name) override;

private:
    void ForgetLegacy(engine::PreferenceStore& preferences, const std::string& name);

    std::unique_ptr<online::CredentialStore> m_store;
    std::function<engine::PreferenceStore*()> m_preferences;
};

// The secret service when available, else <dataDir>/credentials.json (0600);
// either way with the legacy preference keys migrated. STARSQUAD_CREDENTIALS=file
// forces the file.
std::unique_ptr<online::CredentialStore> OpenCredentialStore(const std::filesystem::path& dataDir);

}  // namespace device
