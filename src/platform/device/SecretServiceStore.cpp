#include "platform/device/SecretServiceStore.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

#ifdef STARSQUAD_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace device {

#ifdef STARSQUAD_HAVE_LIBSECRET

namespace {
const SecretSchema* Schema() {
    // Static, because callers use the pointer after this function returns.
    static const SecretSchema schema = {
        "org.starsquad.Credentials",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

// Takes the error (if any), logs it and frees it.
bool Failed(GError* error, const char* what) {
    if (error == nullptr) {
        return false;
    }
    spdlog::error("secret service: {} failed: {}", what, error->message);
    g_error_free(error);
    return true;
}
}  // namespace

std::unique_ptr<SecretServiceStore> SecretServiceStore::Connect() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a session bus address there is nothing to ask, so the lookup is skipped.
    if (bus == nullptr || *bus == '\0') {
        return nullptr;
    }
    // A lookup answers only when a keyring daemon is running.
    GError* error = nullptr;
    gchar* probe = secret_password_lookup_sync(Schema(), nullptr, &error, "name", "probe", nullptr);
    // Finding no "probe" entry is not an error: the lookup then returns null with no error set,
    // and the service counts as available.
    if (error != nullptr) {
        spdlog::info("no secret service: {}", error->message);
        g_error_free(error);
        return nullptr;
    }
    secret_password_free(probe);
    return std::unique_ptr<SecretServiceStore>(new SecretServiceStore());
}

std::optional<std::string> SecretServiceStore::Get(const std::string& name) {
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
    // Failed must run first, as it frees the error. A null secret without an error means that the
    // name is not stored; both cases give the caller none.
    if (Failed(error, "lookup") || secret == nullptr) {
        return std::nullopt;
    }
    // Copied before the library's buffer is released.
    std::string value(secret);
    secret_password_free(secret);
    return value;
}

bool SecretServiceStore::Set(const std::string& name, const std::string& value) {
    GError* error = nullptr;
    const std::string label = "starsquad " + name;
    // The label is what keyring tools display; lookups go by the "name" attribute alone. Storing a
    // name again replaces its value, and the last null ends the attribute list.
    secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                               "name", name.c_str(), nullptr);
    return !Failed(error, "store");
}

void SecretServiceStore::Remove(const std::string& name) {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
    Failed(error, "clear");
}

#else

// Null makes OpenCredentialStore use the file store.
std::unique_ptr<SecretServiceStore> SecretServiceStore::Connect() {
    return nullptr;
}
std::optional<std::string> SecretServiceStore::Get(const std::string&) {
    return std::nullopt;
}
bool SecretServiceStore::Set(const std::string&, const std::string&) {
    return false;
}
void SecretServiceStore::Remove(const std::string&) {}

#endif

}  // namespace device
