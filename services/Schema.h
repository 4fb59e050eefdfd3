#pragma once

#include <string>
#include <vector>

#include "services/SqlConnection.h"

namespace services {

// Version of the file layout, kept in PRAGMA user_version. Each migration
// moves the file one version up inside one transaction.
inline constexpr int CurrentSchemaVersion = 3;
// PostgreSQL's layout has its own versions, kept in the schema_version table.
inline constexpr int CurrentPostgresSchemaVersion = 2;

int SchemaVersion(SqlConnection& db);
// Brings the file to `targetVersion` (never down; PostgreSQL always to its
// current version). A file written by a newer
// build is refused rather than guessed at.
Status MigrateSchema(SqlConnection& db, int targetVersion = CurrentSchemaVersion);

struct TableLayout {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::string> keyColumns;  // the primary key's columns in key order; empty: the rowid
    bool withoutRowid = false;
};
// The tables (with their columns) that a file at `version` holds.
std::vector<TableLayout> SchemaLayout(int version);

}  // namespace services
