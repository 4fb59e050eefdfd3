#include "services/Schema.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "services/Sqlite.h"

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

// Version 3: sign-in throttles shared by every process on the database, and
// the addresses each account has signed in from.
constexpr const char* MigrationTo3 = R"sql(
CREATE TABLE throttle_buckets(
    key TEXT PRIMARY KEY,       -- the throttle's name, then what it counts (an e-mail, an address)
    tokens REAL NOT NULL,
    updated_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE sign_in_addresses(
    account TEXT NOT NULL,      -- the normalised e-mail
    address TEXT NOT NULL,
    seen_ms INTEGER NOT NULL,
    PRIMARY KEY(account, address)
) WITHOUT ROWID;
)sql";

constexpr const char* Migrations[] = {MigrationTo1, MigrationTo2, MigrationTo3};

// PostgreSQL keeps the same tables with typed value columns (a leaf's value
// in the one column of its kind) and, for the server processes that share
// it, the change log they follow. Text that is ordered compares by bytes,
// as on SQLite.
constexpr const char* PostgresTo1 = R"sql(
CREATE TABLE tree_leaf(
    path text COLLATE "C" PRIMARY KEY,
    kind bigint NOT NULL,           -- 1 boolean (value_int 0/1), 2 number, 3 text
    value_int bigint,
    value_real double precision,
    value_text text
);
CREATE TABLE accounts(
    uid text PRIMARY KEY,
    email text UNIQUE,
    password_hash text,
    game_player_id text UNIQUE,
    can_sign_in bigint NOT NULL,
    created_ms bigint NOT NULL
);
CREATE TABLE sessions(
    token_hash bytea PRIMARY KEY,
    subject text NOT NULL,
    kind bigint NOT NULL,
    created_ms bigint NOT NULL
);
CREATE TABLE meta(key text PRIMARY KEY, value text);
CREATE TABLE tree_index(
    parent text COLLATE "C" NOT NULL,
    child text COLLATE "C" NOT NULL,
    key text COLLATE "C" NOT NULL,
    keysort bytea NOT NULL,
    rank bigint NOT NULL,
    value_num double precision NOT NULL,  -- the number; 0 for the other ranks
    value_text text COLLATE "C" NOT NULL, -- the text; '' for the other ranks
    PRIMARY KEY(parent, child, key)
);
CREATE INDEX tree_index_order ON tree_index(parent, child, rank, value_num, value_text, keysort);
CREATE TABLE tree_index_spec(parent text COLLATE "C" NOT NULL, child text COLLATE "C" NOT NULL,
                             PRIMARY KEY(parent, child));
CREATE TABLE game_players(
    player_id text PRIMARY KEY,
    device_id text UNIQUE NOT NULL,
    display_name text NOT NULL,
    created_ms bigint NOT NULL
);
CREATE TABLE auth_codes(code_hash bytea PRIMARY KEY, player_id text NOT NULL, expires_ms bigint NOT NULL);
CREATE TABLE achievement_defs(
    id text COLLATE "C" PRIMARY KEY,
    title text NOT NULL,
    description text NOT NULL,
    total_steps bigint NOT NULL,
    sort bigint NOT NULL
);
CREATE TABLE achievement_states(
    player_id text NOT NULL,
    achievement_id text NOT NULL,
    current_steps bigint NOT NULL,
    unlocked bigint NOT NULL,
    updated_ms bigint NOT NULL,
    PRIMARY KEY(player_id, achievement_id)
);
CREATE TABLE leaderboard_defs(id text PRIMARY KEY, title text NOT NULL, sort bigint NOT NULL);
CREATE TABLE leaderboard_scores(
    leaderboard_id text NOT NULL,
    player_id text COLLATE "C" NOT NULL,
    score bigint NOT NULL,
    achieved_ms bigint NOT NULL,
    PRIMARY KEY(leaderboard_id, player_id)
);
CREATE INDEX leaderboard_order ON leaderboard_scores(leaderboard_id, score DESC, achieved_ms, player_id);
CREATE TABLE analytics_events(
    id bigserial PRIMARY KEY,
    time_ms bigint NOT NULL,
    uid text NOT NULL,
    event text NOT NULL,
    params text NOT NULL
);
CREATE INDEX analytics_by_event ON analytics_events(event, time_ms);
CREATE TABLE tree_changes(
    id bigserial PRIMARY KEY,   -- commit order: tree writers hold one lock until they commit
    path text NOT NULL,         -- encoded like tree_leaf.path
    value text,                 -- the written node as JSON; NULL when removed
    created_ms bigint NOT NULL
);
)sql";

constexpr const char* PostgresTo2 = R"sql(
CREATE TABLE throttle_buckets(
    key text PRIMARY KEY,
    tokens double precision NOT NULL,
    updated_ms bigint NOT NULL
);
CREATE TABLE sign_in_addresses(
    account text NOT NULL,
    address text NOT NULL,
    seen_ms bigint NOT NULL,
    PRIMARY KEY(account, address)
);
)sql";

constexpr const char* PostgresMigrations[] = {PostgresTo1, PostgresTo2};

// Every process over one database takes this lock to migrate, so two that
// start at once do not both create the tables.
constexpr const char* PostgresMigrationLock = "SELECT pg_advisory_xact_lock(7305521001)";

Status MigratePostgres(SqlConnection& db) {
    SqlTransaction transaction(db);
    if (!transaction.Begun()) {
        return transaction.Begun();
    }
    if (Status status = db.Exec(PostgresMigrationLock); !status) {
        return status;
    }
    if (Status status = db.Exec("CREATE TABLE IF NOT EXISTS schema_version(version bigint NOT NULL)"); !status) {
        return status;
    }
    int version = 0;
    {
        auto query = db.Prepare("SELECT version FROM schema_version");
        if (query->Step()) {
            version = static_cast<int>(query->ColumnInt(0));
        } else if (!query->Error()) {
            return query->Error();
        }
    }
    if (version > CurrentPostgresSchemaVersion) {
        return Status::Error(ErrorCode::Storage,
                             "The database was written by a newer version (schema " + std::to_string(version) + ")");
    }
    const int from = version;
    for (; version < CurrentPostgresSchemaVersion; ++version) {
        if (Status status = db.Exec(PostgresMigrations[version]); !status) {
            return status;
        }
    }
    if (from != version) {
        if (Status status = db.Exec("DELETE FROM schema_version"); !status) {
            return status;
        }
        auto record = db.Prepare("INSERT INTO schema_version(version) VALUES(?1)");
        record->Bind(1, version);
        if (Status status = record->Run(); !status) {
            return status;
        }
    }
    if (Status status = transaction.Commit(); !status) {
        return status;
    }
    if (from != version) {
        spdlog::info("PostgreSQL schema migrated to version {}", version);
    }
    return Status::Ok();
}

}  // namespace

std::vector<TableLayout> SchemaLayout(int version) {
    std::vector<TableLayout> layout;
    auto opened = SqliteDb::Open(":memory:");
    if (!opened) {
        return layout;
    }
    SqlConnection& db = *opened.Value();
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

int SchemaVersion(SqlConnection& db) {
    if (db.Dialect() == SqlDialect::Postgres) {
        auto query = db.Prepare("SELECT version FROM schema_version");
        return query->Step() ? static_cast<int>(query->ColumnInt(0)) : 0;
    }
    auto query = db.Prepare("PRAGMA user_version");
    return query->Step() ? static_cast<int>(query->ColumnInt(0)) : 0;
}

Status MigrateSchema(SqlConnection& db, int targetVersion) {
    if (db.Dialect() == SqlDialect::Postgres) {
        return MigratePostgres(db);
    }
    int version = SchemaVersion(db);
    if (version > CurrentSchemaVersion) {
        return Status::Error(ErrorCode::Storage,
                             "The database was written by a newer version (schema " + std::to_string(version) + ")");
    }
    while (version < targetVersion) {
        SqlTransaction transaction(db);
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
