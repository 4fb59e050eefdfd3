#pragma once
// Arena fights and the ratings they change. The services hand out the
// opponents of a search and remember them for the player; a fight may only
// be started against one of them, and its result is applied once, as one
// write of both accounts' stored ratings: the change is computed from the
// ratings at the start of the fight, and added to the ratings as they are
// stored at the end, so a concurrent fight's change is never overwritten.
// The opponent's rating stops at 0; the player's has no lower bound.
//
// Bookkeeping lives in the tree under "arena" (operators only):
//   arena/offers/<uid>: {<opponent uid>: <rating when offered>, ...}
//   arena/fights/<uid>: {"id", "opponent", "playerRating", "opponentRating", "started"}
// A player has at most one open fight; starting another replaces it.

#include <cstdint>
#include <string>
#include <string_view>

#include "services/Clock.h"
#include "services/Database.h"

namespace services {

struct ArenaResult {
    int ratingChange = 0;           // the amount the player gained (won) or lost
    std::int64_t playerRating = 0;  // stored after the result
    std::int64_t opponentRating = 0;
};

// The rating change of a fight by the game's rule, in single precision:
// won: max(victoryMin, ceil(mod * (opponent - player))); lost: max(lossMin, ceil(mod * (player - opponent))).
int ArenaRatingChange(bool playerWon, std::int64_t playerRating, std::int64_t opponentRating, int victoryMin,
                      int lossMin, float diffMod);

class Arena {
public:
    static constexpr std::size_t MaxOpponentsPerSearch = 20;

    explicit Arena(Database& database) : m_database(database) {}

    // The accounts whose "arenaRating" lies in [low, high], lowest first, the
    // first `limit` of them (the caller's own included, as the query gives it).
    Result<Snapshot> FindOpponents(const Caller& caller, std::int64_t low, std::int64_t high, std::size_t limit);
    // `fightId`: chosen by the client, so it can report the result without waiting.
    Status StartFight(const Caller& caller, std::string_view fightId, std::string_view opponentUid);
    Result<ArenaResult> FinishFight(const Caller& caller, std::string_view fightId, bool playerWon);

private:
    Database& m_database;
};

}  // namespace services
