#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Caller.h"
#include "services/Clock.h"
#include "services/SharedConnection.h"
#include "services/Status.h"
#include "services/api/GameRecords.h"

namespace services {

// The local player of one device, as the game service knows it.
struct GamePlayer {
    std::string playerId;
    std::string displayName;
    std::string token;  // bearer token for the calls below
};

struct LeaderboardDefinition {
    std::string id;
    std::string title;
};

// What a leaderboard accepts. Scores are the client's word unless the
// services settle them: then the recorded score is the settled one.
struct ScoreRule {
    std::int64_t maxScore = std::numeric_limits<std::int64_t>::max();
    // The score the services hold for the player (the stored arena rating):
    // of the account signed in on the same connection, else of the account
    // the game-service player signed in with.
    std::function<Result<std::int64_t>(const std::string& playerId, const Caller& account)> settled;
};

// Local player identity, server authorization codes, achievements and
// leaderboards. Higher scores are better; a leaderboard keeps each
// player's best score, ties going to whoever reached it first.
class GameService {
public:
    GameService(std::shared_ptr<SharedConnection> connection, std::shared_ptr<const Clock> clock,
                std::int64_t authCodeLifetimeMs = std::int64_t{5} * 60 * 1000);

    // Signs in the local user of the device that holds `deviceKey`, the secret
    // the device made on its first run, creating its player the first time.
    // A player made before devices had keys was known by the device's id,
    // which other players could read: the first sign-in that names that id
    // (`legacyDeviceId`) binds the player to the key, and from then on only
    // the key signs it in.
    Result<GamePlayer> SignInLocalPlayer(std::string_view deviceKey, std::string_view legacyDeviceId = {});
    static constexpr std::size_t MinDeviceKeyLength = 32;
    static constexpr std::size_t MaxDeviceKeyLength = 256;
    // A one-time code for Auth::SignInWithServerAuthCode.
    Result<std::string> GetServerAuthCode(std::string_view playerToken);

    Status DefineAchievement(const AchievementDefinition& definition, int sortOrder);
    Status DefineLeaderboard(const LeaderboardDefinition& definition, int sortOrder);

    std::vector<AchievementDefinition> AchievementDefinitions();
    // How many achievements are defined, without touching the database:
    // write guards ask it inside the tree writer's transaction, where waiting
    // for the shared connection (held by a request that itself waits for that
    // transaction) would stall both until SQLite's busy timeout.
    std::size_t AchievementCount() const { return m_achievementCount.load(std::memory_order_acquire); }
    Result<std::vector<AchievementState>> AchievementStates(std::string_view playerToken);
    Result<AchievementState> Unlock(std::string_view playerToken, std::string_view achievementId);
    Result<AchievementState> Increment(std::string_view playerToken, std::string_view achievementId, int steps);
    // Raises the steps to at least `steps`; never lowers them.
    Result<AchievementState> SetSteps(std::string_view playerToken, std::string_view achievementId, int steps);

    // Before serving: what the leaderboard accepts (by default any score >= 0).
    void SetScoreRule(const std::string& leaderboardId, ScoreRule rule) {
        m_scoreRules[leaderboardId] = std::move(rule);
    }
    // True when the score became the player's new best.
    Result<bool> SubmitScore(std::string_view playerToken, std::string_view leaderboardId, std::int64_t score,
                             const Caller& account = Caller::Anonymous());
    Result<std::vector<LeaderboardEntry>> TopScores(std::string_view leaderboardId, std::size_t count);
    Result<PlayerRanking> PlayerCentered(std::string_view playerToken, std::string_view leaderboardId,
                                         std::size_t neighbours);

private:
    Result<std::string> PlayerOf(SqlConnection& db, std::string_view token);
    Result<AchievementState> Advance(std::string_view playerToken, std::string_view achievementId, int steps,
                                     bool absolute);
    Result<std::vector<LeaderboardEntry>> Ranked(SqlConnection& db, const std::string& leaderboardId,
                                                 std::int64_t offset, std::size_t count);

    // Called with the connection's mutex held.
    void CountAchievements(SqlConnection& db);

    std::shared_ptr<SharedConnection> m_connection;
    std::shared_ptr<const Clock> m_clock;
    std::int64_t m_authCodeLifetimeMs;
    std::atomic<std::size_t> m_achievementCount{0};
    std::map<std::string, ScoreRule, std::less<>> m_scoreRules;  // constant once serving
};

}  // namespace services
