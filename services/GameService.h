#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    Result<std::vector<AchievementState>> AchievementStates(std::string_view playerToken);
    Result<AchievementState> Unlock(std::string_view playerToken, std::string_view achievementId);
    Result<AchievementState> Increment(std::string_view playerToken, std::string_view achievementId, int steps);
    // Raises the steps to at least `steps`; never lowers them.
    Result<AchievementState> SetSteps(std::string_view playerToken, std::string_view achievementId, int steps);

    // True when the score became the player's new best.
    Result<bool> SubmitScore(std::string_view playerToken, std::string_view leaderboardId, std::int64_t score);
    Result<std::vector<LeaderboardEntry>> TopScores(std::string_view leaderboardId, std::size_t count);
    Result<PlayerRanking> PlayerCentered(std::string_view playerToken, std::string_view leaderboardId,
                                         std::size_t neighbours);

private:
    Result<std::string> PlayerOf(SqlConnection& db, std::string_view token);
    Result<AchievementState> Advance(std::string_view playerToken, std::string_view achievementId, int steps,
                                     bool absolute);
    Result<std::vector<LeaderboardEntry>> Ranked(SqlConnection& db, const std::string& leaderboardId,
                                                 std::int64_t offset, std::size_t count);

    std::shared_ptr<SharedConnection> m_connection;
    std::shared_ptr<const Clock> m_clock;
    std::int64_t m_authCodeLifetimeMs;
};

}  // namespace services
