#pragma once

#include "services/Sqlite.h"

namespace services {

// Version of the file layout, kept in PRAGMA user_version. Each migration
// moves the file one version up inside one transaction.
inline constexpr int CurrentSchemaVersion = 2;

int SchemaVersion(SqliteDb& db);
// Brings the file to `targetVersion` (never down). A file written by a newer
// build is refused rather than guessed at.
Status MigrateSchema(SqliteDb& db, int targetVersion = CurrentSchemaVersion);

}  // namespace services
