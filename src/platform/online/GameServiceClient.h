#pragma once
// The platform game service: the device's local player, one-time server
// authorization codes, achievements and leaderboards.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/Task.h"
#include "services/api/GameRecords.h"

namespace online {

using AchievementState = services::AchievementState;
using AchievementDescription = services::AchievementDefinition;
using LeaderboardEntry = services::LeaderboardEntry;
using PlayerRanking = services::PlayerRanking;

struct LocalPlayer {
    std::string playerId;
    std::string displayName;
};

class GameServiceClient {
public:
    virtual ~GameServiceClient() = default;

    // Signs the device's local user in (creating the player the first time).
    virtual Task<LocalPlayer> AuthenticateLocalUserAsync() = 0;
    virtual bool IsAuthenticated() const = 0;
    // A fresh one-time code for AuthService::SignInWithCredentialAsync.
    virtual Task<std::string> GetServerAuthCodeAsync() = 0;

    virtual Task<std::vector<AchievementState>> LoadAchievementsAsync() = 0;
    virtual Task<std::vector<AchievementDescription>> LoadAchievementDescriptionsAsync() = 0;
    virtual Task<AchievementState> UnlockAchievementAsync(const std::string& id) = 0;
    virtual Task<AchievementState> IncrementAchievementAsync(const std::string& id, int steps) = 0;
    // Raises the steps to at least `steps`; never lowers them.
    virtual Task<AchievementState> SetStepsAtLeastAsync(const std::string& id, int steps) = 0;

    // True when the score became the player's best.
    virtual Task<bool> ReportScoreAsync(const std::string& leaderboardId, std::int64_t score) = 0;
    virtual Task<std::vector<LeaderboardEntry>> LoadTopScoresAsync(const std::string& leaderboardId,
                                                                   std::size_t count) = 0;
    // The local player's entry with up to `neighbours` entries on each side, best first.
    virtual Task<PlayerRanking> LoadPlayerCenteredScoresAsync(const std::string& leaderboardId,
                                                              std::size_t neighbours) = 0;
};

}  // namespace online
