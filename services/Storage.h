#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "services/SqlConnection.h"
#include "services/Status.h"

namespace services {

enum class Durability {
    Full,    // every acknowledged write survives a killed process and a power cut
    Normal,  // every acknowledged write survives a killed process
};

// Where the services keep their data: one SQLite file, or a PostgreSQL
// database that several server processes share.
struct StorageLocation {
    std::string file;      // the SQLite file, when `postgres` is empty
    std::string postgres;  // a postgresql:// URL

    bool IsPostgres() const { return !postgres.empty(); }
    // For logs: the file, or the URL without its password.
    std::string Describe() const;
};

// "sqlite:PATH", a plain PATH, or "postgresql://..." ("postgres://" too).
Result<StorageLocation> ParseStorageLocation(std::string_view text);

enum class ConnectionRole {
    Writer,  // writes, and the short account/game-service requests
    Reader,  // reads only
};

Result<std::unique_ptr<SqlConnection>> OpenStorage(const StorageLocation& location, ConnectionRole role,
                                                   Durability durability);

}  // namespace services
