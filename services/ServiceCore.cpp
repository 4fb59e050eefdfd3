/*
 * Builds the whole service stack in one call and stops at the first failing step, returning that
 * step's error. The rules are read and parsed first, then the storage is opened and its schema
 * migrated, and only then are the services built on it. Auth, GameService, Analytics and Throttles
 * are given one SharedConnection, while Database gets the storage location and is opened
 * separately. Seeding comes last, because it is handed the finished core.
 */
#include "services/ServiceCore.h"

#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "services/ChatGuard.h"
#include "services/DefaultRules.h"
#include "services/RatingGuard.h"
#include "services/RecordQuota.h"
#include "services/Schema.h"
#include "services/ScoreGuard.h"
#include "services/Seed.h"

namespace services {

namespace {

Result<std::string> ReadRulesText(const std::string& file) {
    if (file.empty()) {
        return std::string(DefaultRulesJson);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Status::Error(ErrorCode::InvalidArgument, "Cannot read the rule file " + file);
    }
    std::stringstream text;
    // An empty file is no error here: it yields an empty string, which goes on to RuleSet::Parse.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

Result<std::unique_ptr<ServiceCore>> ServiceCore::Open(ServiceOptions options) {
    // Every early return below destroys this half-built core, so a caller gets either a complete
    // core or an error.
    std::unique_ptr<ServiceCore> core(new ServiceCore());
    core->m_clock = options.clock ? options.clock : std::make_shared<SystemClock>();

    Result<std::string> rulesText = ReadRulesText(options.rulesFile);
    if (!rulesText) {
        return rulesText.GetStatus();
    }
    Result<RuleSet> rules = RuleSet::Parse(rulesText.Value());
    if (!rules) {
        // With no rules file set the message starts with "rules.json: ", so an error in the
        // built-in rules still names a source.
        return Status::Error(
            ErrorCode::InvalidArgument,
            (options.rulesFile.empty() ? std::string("rules.json") : options.rulesFile) + ": " + rules.Message());
    }

    const StorageLocation location{options.file, options.postgres};
    auto opened = OpenStorage(location, ConnectionRole::Writer, options.durability);
    if (!opened) {
        return opened.GetStatus();
    }
    core->m_connection = std::make_shared<SharedConnection>();
    core->m_connection->db = std::move(opened).Value();
    SqlConnection& db = *core->m_connection->db;
    if (Status status = MigrateSchema(db); !status) {
        return status;
    }

    AuthOptions authOptions;
    authOptions.passwordCost = options.passwordCost;
    authOptions.sessionLifetimeMs = options.sessionLifetimeMs;
    core->m_auth = std::make_unique<Auth>(core->m_connection, core->m_clock, authOptions);
    core->m_games = std::make_unique<GameService>(core->m_connection, core->m_clock);
    core->m_analytics = std::make_unique<Analytics>(core->m_connection, core->m_clock);
    core->m_throttles = std::make_unique<Throttles>(core->m_connection, core->m_clock);

    DatabaseOptions databaseOptions;
    databaseOptions.file = options.file;
    databaseOptions.postgres = options.postgres;
    databaseOptions.durability = options.durability;
    databaseOptions.maxWriteBytes = options.maxWriteBytes;
    databaseOptions.maxWriteLeaves = options.maxWriteLeaves;
    core->m_database = std::make_unique<Database>(
        databaseOptions, std::make_shared<const RuleSet>(std::move(rules).Value()), core->m_clock);
    // The guards and the effect are registered before Open(). AchievementsScoreGuard and the score
    // rule dereference m_games, m_auth and m_database, so those must be built by now.
    core->m_database->AddWriteGuard(CheckChatWrite);
    core->m_database->AddWriteGuard(MakeRecordQuota(options.maxRecordBytes));
    core->m_database->AddWriteGuard(ChatCooldownGuard(core->m_clock));
    core->m_database->AddWriteEffect(NoteChatSent);
    core->m_database->AddWriteGuard(CheckRatingWrite);
    core->m_database->AddWriteGuard(AchievementsScoreGuard(*core->m_games));
    core->m_games->SetScoreRule(ArenaRatingLeaderboard, ArenaRatingScoreRule(*core->m_auth, *core->m_database));
    if (Status status = core->m_database->Open(); !status) {
        return status;
    }
    core->m_arena = std::make_unique<Arena>(*core->m_database, options.arena, options.arenaReferee);
    // options is moved from here, so Arena takes its settings above and the code below reads
    // core->m_options instead.
    core->m_options = std::move(options);
    if (!core->m_options.seedDir.empty()) {
        Result<bool> seeded = LoadSeedIfNew(*core, core->m_options.seedDir);
        if (!seeded) {
            return seeded.GetStatus();
        }
    }
    spdlog::info("Services open on {}", location.Describe());
    return core;
}

}  // namespace services
