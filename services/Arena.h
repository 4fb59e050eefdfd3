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
//   arena/fights/<uid>: {"id", "opponent", "playerRating", "opponentRating", "started",
//       "squads": {"playerHeroes", "playerSquad", "opponentHeroes", "opponentSquad"}}
//       the squads and hero records of both accounts as they stood when the
//       fight was opened (JSON text), which its replay must match
//   arena/results/<uid>/<finished ms>_<fight id>: {"fight", "opponent", "won",
//       "turns", "playerChange", "opponentChange", "started", "finished"[, "reverted"]}
//       the most recent results of the player, kept for operators to review
//       and revert (starsquad-admin arena results / revert)
//   arena/against/<uid>/<finished ms>_<fight id>: {"player"}: the results
//       that named the account as the opponent in the last hour
//   arena/logs/<uid>/<result key>: the fight's input log (JSON text), the last 20
//   arena/defences/<uid>/<result key>: {"attacker", "won", "change", "finished"}:
//       the last 20 fights of others against the account (its history)
//   arena/refused/<uid>/<at ms>_<fight id>: {"fight", "opponent", "code", "reason", "at"}:
//       fight logs that did not replay (starsquad-admin arena refused)
// A player has at most one open fight; starting another replaces it.
//
// A result is the replay's, never the client's word: the client sends the
// fight's input log, the referee replays it with the game's battle code on
// the stored squads, and the ratings move by the replay's outcome. A log
// that does not replay closes the fight without a change and is recorded.
// The limits below still bound how often one account fights, and how often
// one victim is fought, in an hour.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/ArenaReferee.h"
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

struct ArenaLimits {
    // The shortest fight whose result counts: a fight of two squads takes
    // several turns of moves and animations, well over this.
    std::int64_t minFightMs = 10'000;
    // Results one account may report in an hour.
    int resultsPerHour = 30;
    // Results naming one account as the opponent in an hour; once reached,
    // the account cannot be picked until the hour has moved on.
    int fightsAgainstPerHour = 10;
    // Results kept per account for operators.
    std::size_t keptResults = 200;
    // Refused logs kept per account for operators.
    std::size_t keptRefusals = 50;
    // Fights per account kept with their logs, for the players to watch again.
    std::size_t keptLogs = 20;
};

// One recorded result, as operators see it.
struct ArenaResultRecord {
    std::string key;
    std::string fight;
    std::string opponent;
    bool won = false;
    int turns = 0;
    std::int64_t playerChange = 0;    // added to the player's rating
    std::int64_t opponentChange = 0;  // added to the opponent's rating
    std::int64_t started = 0;
    std::int64_t finished = 0;
    bool reverted = false;
};

// One fight of a player's history: an attack (the player started it) or a
// defence (another player fought the player's saved squad).
struct ArenaHistoryEntry {
    std::string key;       // with `attacker`: the fight's log (Arena::FightLog)
    std::string attacker;  // uid
    std::string defender;  // uid
    bool attack = false;
    bool won = false;               // the player's win
    std::int64_t ratingChange = 0;  // added to the player's rating
    std::int64_t finished = 0;
    std::string otherName;  // the other player's "username"
};

// A fight log that did not replay, as operators see it.
struct ArenaRefusal {
    std::string key;
    std::string fight;
    std::string opponent;
    std::string code;
    std::string reason;
    std::int64_t at = 0;
};

class Arena {
public:
    static constexpr std::size_t MaxOpponentsPerSearch = 20;
    static constexpr std::int64_t WindowMs = 3'600'000;

    // Without a referee no result can be settled (every finish is refused).
    Arena(Database& database, ArenaLimits limits = {}, std::shared_ptr<ArenaReferee> referee = nullptr)
        : m_database(database), m_limits(limits), m_referee(std::move(referee)) {}

    // The accounts whose "arenaRating" lies in [low, high], lowest first, the
    // first `limit` of them (the caller's own included, as the query gives it).
    Result<Snapshot> FindOpponents(const Caller& caller, std::int64_t low, std::int64_t high, std::size_t limit);
    // `fightId`: chosen by the client. Answers the seed the fight must be
    // fought with: the arena draws it, and keeps it for this opponent until a
    // fight against them is settled or refused, so opening fights again does
    // not offer another battle to choose from.
    Result<std::uint64_t> StartFight(const Caller& caller, std::string_view fightId, std::string_view opponentUid);
    // Settles the open fight `fightId` by replaying `log` (see ArenaReferee).
    Result<ArenaResult> FinishFight(const Caller& caller, std::string_view fightId, const nlohmann::json& log);

    // The player's last fights, attacks and defences, newest first.
    Result<std::vector<ArenaHistoryEntry>> History(const Caller& caller);
    // A fight's log (JSON text), for the two players of that fight only.
    Result<std::string> FightLog(const Caller& caller, std::string_view attacker, std::string_view key);

    // Operators: the fight logs of an account that were refused, oldest first.
    Result<std::vector<ArenaRefusal>> Refusals(std::string_view uid);
    // Operators: an account's recorded results, oldest first.
    Result<std::vector<ArenaResultRecord>> Results(std::string_view uid);
    // Operators: takes back the changes of the account's results that are
    // not reverted yet (only those keyed in `keys`, or all when it is empty),
    // from both ratings as they are stored now. Returns how many it reverted.
    Result<int> RevertResults(std::string_view uid, const std::vector<std::string>& keys);

private:
    Status CheckHourlyLimits(TreeTransaction& tx, const std::string& uid, const std::string& opponent) const;
    // The seed of the next fight against `opponent`: the one kept for them, or a new one.
    static Result<std::uint64_t> FightSeed(TreeTransaction& tx, const std::string& uid, const std::string& opponent);
    static constexpr std::size_t MaxKeptSeeds = 64;
    // Records the result and drops what the bookkeeping no longer needs.
    Status RecordResult(TreeTransaction& tx, const std::string& uid, const ArenaResultRecord& record) const;
    // Applies a replay's verdict to the fight `id` if it is still the open one.
    Result<ArenaResult> Settle(const std::string& uid, const std::string& id, std::int64_t started,
                               const RefereeVerdict& verdict, const std::string& logText);
    // Keeps the fight's log for both players, and the opponent's side of it.
    Status RecordHistory(TreeTransaction& tx, const std::string& uid, const ArenaResultRecord& record,
                         const std::string& logText) const;
    // Closes the fight without a change and keeps why its log was refused.
    void Refuse(const std::string& uid, const std::string& id, const std::string& opponent, const Status& why);

    Database& m_database;
    ArenaLimits m_limits;
    std::shared_ptr<ArenaReferee> m_referee;
};

}  // namespace services
