/*
 * Picks where sign-in values live and moves old ones there. OpenCredentialStore tries the secret
 * service first, falls back to the file store, and wraps the result in
 * LegacyPreferenceCredentials. From then on each lookup may carry one value over from the
 * preferences, so migration happens name by name as values are asked for, not in one pass at
 * startup.
 */
#include "platform/device/DeviceCredentials.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string_view>

#include "platform/device/FileCredentialStore.h"
#include "platform/device/SecretServiceStore.h"
#include "platform/engine/Engine.h"

namespace device {

LegacyPreferenceCredentials::LegacyPreferenceCredentials(std::unique_ptr<online::CredentialStore> store,
                                                         std::function<engine::PreferenceStore*()> preferences)
    : m_store(std::move(store)), m_preferences(std::move(preferences)) {}

std::optional<std::string> LegacyPreferenceCredentials::Get(const std::string& name) {
    // Asked for on every call, because the engine that owns the preferences may not be running yet
    // or may be gone.
    engine::PreferenceStore* preferences = m_preferences ? m_preferences() : nullptr;
    std::optional<std::string> stored = m_store->Get(name);
    // The store's value wins over a preference of the same name; the legacy path below runs only
    // when the store has none and the preference exists.
    if (stored || preferences == nullptr || !preferences->HasKey(name)) {
        if (stored && preferences != nullptr && preferences->HasKey(name)) {
            ForgetLegacy(*preferences, name);  // an old copy beside the protected one
        }
        return stored;
    }
    std::string legacy = preferences->GetString(name);
    // The preference is deleted only once the store has accepted the value. If storing fails, the
    // old copy stays and the next Get tries the move again.
    if (m_store->Set(name, legacy)) {
        ForgetLegacy(*preferences, name);
        spdlog::info("moved the stored sign-in value \"{}\" out of the preferences", name);
    }
    return legacy;
}

bool LegacyPreferenceCredentials::Set(const std::string& name, const std::string& value) {
    return m_store->Set(name, value);
}

void LegacyPreferenceCredentials::Remove(const std::string& name) {
    m_store->Remove(name);
    // The legacy copy has to go too, or the next Get would find it and put the removed value back
    // into the store.
    if (engine::PreferenceStore* preferences = m_preferences ? m_preferences() : nullptr;
        preferences != nullptr && preferences->HasKey(name)) {
        ForgetLegacy(*preferences, name);
    }
}

void LegacyPreferenceCredentials::ForgetLegacy(engine::PreferenceStore& preferences, const std::string& name) {
    preferences.DeleteKey(name);
    preferences.Save();
}

std::unique_ptr<online::CredentialStore> OpenCredentialStore(const std::filesystem::path& dataDir) {
    std::unique_ptr<online::CredentialStore> store;
    const char* choice = std::getenv("STARSQUAD_CREDENTIALS");
    // Any value other than "file", or none, still tries the secret service.
    if (choice == nullptr || std::string_view(choice) != "file") {
        store = SecretServiceStore::Connect();
    }
    if (store) {
        spdlog::info("sign-in credentials are kept in the desktop's secret service");
    } else {
        store = std::make_unique<FileCredentialStore>(dataDir / "credentials.json");
        spdlog::info("sign-in credentials are kept in {} (readable by this user only)",
                     (dataDir / "credentials.json").string());
    }
    // With no engine running this gives null, and the wrapper then works on the store alone.
    auto preferences = []() -> engine::PreferenceStore* {
        engine::Engine* running = engine::Engine::Current();
        return running ? &running->GetPreferences() : nullptr;
    };
    return std::make_unique<LegacyPreferenceCredentials>(std::move(store), preferences);
}

}  // namespace device
