#pragma once
// Opens the game's embedded back end when the client starts.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/online/Backend.h"
#include "services/ArenaReferee.h"

namespace online {

// The operators' seed data shipped with the game (the repository's seed/ in
// development builds).
std::filesystem::path DefaultSeedFolder();

struct EmbeddedStart {
    std::shared_ptr<Backend> backend;  // null when the services could not be opened
    std::string error;                 // why not (also logged)
    // For the player when a damaged database was set aside and rebuilt from
    // what could be read; empty otherwise.
    std::string recoveryNotice;
};

// Call on the main thread once the engine exists (its dispatcher receives
// the watch notifications).
// Opens <dataDir>/starsquad.db, creating, migrating and seeding it from
// `seedDir` when it is new, and makes it the default back end. A damaged
// file is kept beside it under a new name and replaced by what could be
// recovered from it; a file written by a newer build is left alone and
// reported. Without a backend the game stays off line.
// `arenaReferee` settles the arena fights (null: none is settled).
EmbeddedStart StartEmbeddedBackend(const std::filesystem::path& dataDir, const std::string& deviceId,
                                   const std::string& deviceKey,
                                   const std::filesystem::path& seedDir = DefaultSeedFolder(),
                                   std::shared_ptr<services::ArenaReferee> arenaReferee = nullptr);

}  // namespace online
