#pragma once
// The arena as the game asks it of the back end: opponent searches whose
// results the back end remembers, and fights against those opponents whose
// results it applies to both accounts' stored ratings, once per fight.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/DataSnapshot.h"
#include "platform/online/DatabaseValue.h"
#include "platform/online/Task.h"

namespace online {

struct ArenaFightResult {
    int ratingChange = 0;           // what the player gained (won) or lost, as the back end computed it
    std::int64_t playerRating = 0;  // the stored ratings after the result
    std::int64_t opponentRating = 0;
};

// One fight of the player's arena history (newest first).
struct ArenaFightRecord {
    std::string key;       // with `attacker`, names the fight's log
    std::string attacker;  // uid of the player who started the fight
    std::string defender;  // uid of the player whose saved squad was fought
    bool attack = false;   // the player started it
    bool won = false;      // the player won
    std::int64_t ratingChange = 0;
    std::int64_t finished = 0;  // ms since the epoch
    std::string otherName;
};

class ArenaClient {
public:
    virtual ~ArenaClient() = default;

    // The accounts under "users" with "arenaRating" in [low, high], lowest
    // first, at most `limit` (the same snapshot an ordered query gives).
    virtual Task<DataSnapshot> FindOpponentsAsync(std::int64_t low, std::int64_t high, std::size_t limit) = 0;
    // Starts a fight against an opponent of the last search; `fightId` is the client's own.
    virtual Task<std::uint64_t> StartFightAsync(const std::string& fightId, const std::string& opponentUid) = 0;
    // The fight's end: its input log (JSON text, see battle/BattleInputLog.h),
    // which the back end replays to settle both ratings. A log that does not
    // replay is refused; OutdatedClient when the back end has other content.
    virtual Task<ArenaFightResult> FinishFightAsync(const std::string& fightId, const std::string& logJson) = 0;
    // The player's last fights, attacks and defences.
    virtual Task<std::vector<ArenaFightRecord>> HistoryAsync() = 0;
    // A fight's input log (JSON text); only its two players may read it.
    virtual Task<std::string> FightLogAsync(const std::string& attacker, const std::string& key) = 0;
};

}  // namespace online
