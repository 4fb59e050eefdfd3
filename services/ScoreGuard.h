#pragma once
// Scores other players see, bounded by what the game can give: the
// achievements score on the player cards ("users/<uid>/achievementsScore")
// is a multiple of the points of one achievement and at most the points of
// all the defined achievements; the arena-rating leaderboard records the
// stored rating the arena settled, whatever score the client reports.

#include "services/Auth.h"
#include "services/Database.h"
#include "services/GameService.h"

namespace services {

inline constexpr int AchievementPoints = 10;
inline constexpr const char* ArenaRatingLeaderboard = "leaderboard_arena_rating";

WriteGuard AchievementsScoreGuard(GameService& games);
// The rule of the arena-rating leaderboard, over the accounts and the tree.
ScoreRule ArenaRatingScoreRule(Auth& accounts, Database& database);

}  // namespace services
