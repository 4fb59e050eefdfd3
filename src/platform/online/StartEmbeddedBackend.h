#pragma once
// Opens the game's embedded back end when the client starts.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/online/Backend.h"

namespace online {

// The operators' seed data shipped with the game (the repository's seed/ in
// development builds).
std::filesystem::path DefaultSeedFolder();

// Call on the main thread once the engine exists (its dispatcher receives
// the watch notifications).
// Opens <dataDir>/starsquad.db, creating, migrating and seeding it from
// `seedDir` when it is new, and makes it the default back end. Null (and
// logged) when it cannot be opened; the game then stays off line.
std::shared_ptr<Backend> StartEmbeddedBackend(const std::filesystem::path& dataDir, const std::string& deviceId,
                                              const std::filesystem::path& seedDir = DefaultSeedFolder());

}  // namespace online
