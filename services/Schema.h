#pragma once

#include <string>
#include <vector>

#include "services/Sqlite.h"

namespace services {

// Version of the file layout, kept in PRAGMA user_version. Each migration
// moves the file one version up inside one transaction.
inline constexpr int CurrentSchemaVersion = 2;

int SchemaVersion(SqliteDb& db);
// Brings the file to `targetVersion` (never down). A file written by a newer
// build is refused rather than guessed at.
Status MigrateSchema(SqliteDb& db, int targetVersion = CurrentSchemaVersion);

struct TableLayout {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::string> keyColumns;  // the primary key's columns in key order; empty: the rowid
    bool withoutRowid = false;
};
// The tables (with their columns) that a file at `version` holds.
std::vector<TableLayout> SchemaLayout(int version);

}  // namespace services
