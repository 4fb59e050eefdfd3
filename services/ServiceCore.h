#pragma once

#include <memory>
#include <string>

#include "services/Analytics.h"
#include "services/Arena.h"
#include "services/Auth.h"
#include "services/Clock.h"
#include "services/Database.h"
#include "services/GameService.h"
#include "services/RecordQuota.h"
#include "services/Throttles.h"

namespace services {

struct ServiceOptions {
    std::string file;       // the SQLite file; created when missing
    std::string postgres;   // a postgresql:// URL: the shared database used instead of `file`
    std::string seedDir;    // loaded into a new database; empty: no seed
    std::string rulesFile;  // access rules; empty: the built-in services/rules.json
    Durability durability = Durability::Full;
    PasswordCost passwordCost;
    std::int64_t sessionLifetimeMs = 0;  // see AuthOptions
    std::size_t maxWriteBytes = DefaultMaxWriteBytes;
    std::size_t maxWriteLeaves = DefaultMaxWriteLeaves;
    // Bytes of keys and values in one account's record (users/<uid>); 0: no limit.
    std::size_t maxRecordBytes = DefaultMaxRecordBytes;
    ArenaLimits arena;
    // Replays arena fights to settle them; null: no arena result is accepted.
    std::shared_ptr<ArenaReferee> arenaReferee;
    std::shared_ptr<const Clock> clock;  // null: the system clock
};

// All hosted services over one database (a SQLite file or PostgreSQL): open it, migrate its schema,
// seed it when new, and hand out the services. The embedded client and the
// network server both build on this.
class ServiceCore {
public:
    static Result<std::unique_ptr<ServiceCore>> Open(ServiceOptions options);

    Database& Db() { return *m_database; }
    Auth& Accounts() { return *m_auth; }
    GameService& Games() { return *m_games; }
    Analytics& Events() { return *m_analytics; }
    Arena& Arenas() { return *m_arena; }
    Throttles& SharedThrottles() { return *m_throttles; }
    const Clock& GetClock() const { return *m_clock; }
    const ServiceOptions& Options() const { return m_options; }

private:
    friend struct SeedAccess;
    ServiceCore() = default;

    ServiceOptions m_options;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<SharedConnection> m_connection;
    std::unique_ptr<Auth> m_auth;
    std::unique_ptr<GameService> m_games;
    std::unique_ptr<Analytics> m_analytics;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Arena> m_arena;
    std::unique_ptr<Throttles> m_throttles;
};

}  // namespace services
