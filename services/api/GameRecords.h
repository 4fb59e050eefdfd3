#pragma once
// Achievement and leaderboard records as the game service hands them out.
// Header-only: the game's clients and the hosted side share them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct AchievementDefinition {
    std::string id;
    std::string title;
    std::string description;
    int totalSteps = 0;  // 0: unlocked in one go; otherwise the steps needed
};

struct AchievementState {
    std::string id;
    bool completed = false;
    double percent = 0.0;  // 0..100
    int currentSteps = 0;
    int totalSteps = 0;
};

struct LeaderboardEntry {
    std::int64_t rank = 0;  // 1 = best
    std::string playerId;
    std::string displayName;
    std::int64_t score = 0;
};

struct PlayerRanking {
    std::optional<LeaderboardEntry> player;  // none while the player has no score
    std::vector<LeaderboardEntry> entries;   // the player and its neighbours, best first
};

}  // namespace services
