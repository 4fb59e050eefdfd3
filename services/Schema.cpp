#include "services/Schema.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace services {

namespace {

// Version 1: the tree and the accounts.
constexpr const char* MigrationTo1 = R"sql(
CREATE TABLE tree_leaf(
    path TEXT PRIMARY KEY,      -- keys of the leaf, each followed by '/'
    kind INTEGER NOT NULL,      -- 1 boolean, 2 number, 3 text
    value
) WITHOUT ROWID;
CREATE TABLE accounts(
    uid TEXT PRIMARY KEY,
    email TEXT UNIQUE,          -- normalised; NULL for game-service accounts
    password_hash TEXT,         -- Argon2id string; NULL when the account has no password
    game_player_id TEXT UNIQUE, -- the game-service player this account belongs to
    can_sign_in INTEGER NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE TABLE sessions(
    token_hash BLOB PRIMARY KEY, -- hash of the bearer token; the token itself is never stored
    subject TEXT NOT NULL,       -- account uid or game-service player id
    kind INTEGER NOT NULL,       -- 0 account, 1 game-service player
    created_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;
)sql";

// Version 2: ordered child indexes, game service, analytics.
constexpr const char* MigrationTo2 = R"sql(
CREATE TABLE tree_index(
    parent TEXT NOT NULL,       -- path of the indexed node, encoded like tree_leaf.path
    child TEXT NOT NULL,        -- the ordering key below each child ("arenaRating")
    key TEXT NOT NULL,          -- the child's key
    keysort BLOB NOT NULL,      -- the key in key order (integers first)
    rank INTEGER NOT NULL,      -- 0 missing, 1 false, 2 true, 3 number, 4 text, 5 object
    value NOT NULL,             -- the number or text; 0 for the other ranks
    PRIMARY KEY(parent, child, key)
) WITHOUT ROWID;
CREATE INDEX tree_index_order ON tree_index(parent, child, rank, value, keysort);
CREATE TABLE tree_index_spec(parent TEXT NOT NULL, child TEXT NOT NULL, PRIMARY KEY(parent, child)) WITHOUT ROWID;
CREATE TABLE game_players(
    player_id TEXT PRIMARY KEY,
    device_id TEXT UNIQUE NOT NULL,
    display_name TEXT NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE TABLE auth_codes(
    code_hash BLOB PRIMARY KEY,
    player_id TEXT NOT NULL,
    expires_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE achievement_defs(
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    description TEXT NOT NULL,
    total_steps INTEGER NOT NULL, -- 0 for an achievement that is only unlocked
    sort INTEGER NOT NULL
);
CREATE TABLE achievement_states(
    player_id TEXT NOT NULL,
    achievement_id TEXT NOT NULL,
    current_steps INTEGER NOT NULL,
    unlocked INTEGER NOT NULL,
    updated_ms INTEGER NOT NULL,
    PRIMARY KEY(player_id, achievement_id)
) WITHOUT ROWID;
CREATE TABLE leaderboard_defs(id TEXT PRIMARY KEY, title TEXT NOT NULL, sort INTEGER NOT NULL);
CREATE TABLE leaderboard_scores(
    leaderboard_id TEXT NOT NULL,
    player_id TEXT NOT NULL,
    score INTEGER NOT NULL,
    achieved_ms INTEGER NOT NULL,
    PRIMARY KEY(leaderboard_id, player_id)
) WITHOUT ROWID;
CREATE INDEX leaderboard_order ON leaderboard_scores(leaderboard_id, score DESC, achieved_ms, player_id);
CREATE TABLE analytics_events(
    id INTEGER PRIMARY KEY,
    time_ms INTEGER NOT NULL,
    uid TEXT NOT NULL,
    event TEXT NOT NULL,
    params TEXT NOT NULL
);
CREATE INDEX analytics_by_event ON analytics_events(event, time_ms);
)sql";

constexpr const char* Migrations[] = {MigrationTo1, MigrationTo2};

}  // namespace

std::vector<TableLayout> SchemaLayout(int version) {
    std::vector<TableLayout> layout;
    auto opened = SqliteDb::Open(":memory:");
    if (!opened) {
        return layout;
    }
    SqliteDb& db = *opened.Value();
    for (int v = 0; v < version && v < CurrentSchemaVersion; ++v) {
        if (!db.Exec(Migrations[v])) {
            return {};
        }
    }
    auto tables = db.Prepare(
        "SELECT name, wr FROM pragma_table_list WHERE schema = 'main' AND type = 'table' AND name NOT LIKE "
        "'sqlite_%' ORDER BY name");
    while (tables->Step()) {
        layout.push_back({tables->ColumnText(0), {}, {}, tables->ColumnInt(1) != 0});
    }
    for (TableLayout& table : layout) {
        std::vector<std::pair<std::int64_t, std::string>> key;
        auto columns = db.Prepare("SELECT name, pk FROM pragma_table_info(?1) ORDER BY cid");
        columns->Bind(1, std::string_view(table.name));
        while (columns->Step()) {
            table.columns.push_back(columns->ColumnText(0));
            if (columns->ColumnInt(1) > 0) {
                key.emplace_back(columns->ColumnInt(1), columns->ColumnText(0));
            }
        }
        std::sort(key.begin(), key.end());
        // A rowid table keeps its rows in rowid order whatever its declared key.
        if (table.withoutRowid) {
            for (const auto& column : key) {
                table.keyColumns.push_back(column.second);
            }
        }
    }
    return layout;
}

int SchemaVersion(SqliteDb& db) {
    auto query = db.Prepare("PRAGMA user_version");
    return query->Step() ? static_cast<int>(query->ColumnInt(0)) : 0;
}

Status MigrateSchema(SqliteDb& db, int targetVersion) {
    int version = SchemaVersion(db);
    if (version > CurrentSchemaVersion) {
        return Status::Error(ErrorCode::Storage,
                             "The database was written by a newer version (schema " + std::to_string(version) + ")");
    }
    while (version < targetVersion) {
        SqliteTransaction transaction(db);
        if (!transaction.Begun()) {
            return transaction.Begun();
        }
        if (Status status = db.Exec(Migrations[version]); !status) {
            return status;
        }
        ++version;
        if (Status status = db.Exec("PRAGMA user_version = " + std::to_string(version)); !status) {
            return status;
        }
        if (Status status = transaction.Commit(); !status) {
            return status;
        }
        spdlog::info("Database schema migrated to version {}", version);
    }
    return Status::Ok();
}

}  // namespace services
