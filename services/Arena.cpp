/*
 * Carries a rated fight from the search for opponents to its settled result, with its state kept
 * in the database tree under arena/ and the ratings under users/. A search stores offers, and
 * starting a fight turns one offer into the player's single open fight with ratings, squads and
 * seed frozen. Finishing has the referee replay the input log against that record; the verdict is
 * then settled in one transaction, or the refusal is recorded. History, watching and reverting
 * work from those stored records, whose keys sort by finishing time.
 */
#include "services/Arena.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <spdlog/spdlog.h>

#include "services/BalanceDefaults.h"
#include "services/Ids.h"
#include "services/TreeLimits.h"

namespace services {

namespace {

// Empty for a missing node, a branch or a leaf of another type. A number stored as a double is not
// converted, so callers treat it like a missing value.
std::optional<std::int64_t> IntegerOf(const NodePtr& node) {
    if (!node || !node->IsLeaf()) {
        return std::nullopt;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&*node->Value())) {
        return *integer;
    }
    return std::nullopt;
}

// Takes integers as well as doubles, since a factor such as 1 may be stored as an integer.
std::optional<double> NumberOf(const NodePtr& node) {
    if (!node || !node->IsLeaf()) {
        return std::nullopt;
    }
    if (const auto* number = std::get_if<double>(&*node->Value())) {
        return *number;
    }
    if (const auto integer = IntegerOf(node)) {
        return static_cast<double>(*integer);
    }
    return std::nullopt;
}

// A missing or non-text node reads as the empty string, so callers cannot tell it from stored
// empty text and treat both as absent.
std::string TextOf(const NodePtr& node) {
    if (!node || !node->IsLeaf()) {
        return {};
    }
    const auto* text = std::get_if<std::string>(&*node->Value());
    return text != nullptr ? *text : std::string();
}

NodePtr IntegerLeaf(std::int64_t value) {
    return Node::Leaf(PlainValue(value));
}

Status NeedsPlayer(const Caller& caller) {
    if (!caller.IsSignedIn()) {
        return Status::Error(ErrorCode::Unauthenticated, "Sign in to fight in the arena");
    }
    return Status::Ok();
}

// The child name must stay the one FindOpponents orders by, or the search would look at another
// field than the one Settle writes.
std::string UserRating(const std::string& uid) {
    return "users/" + uid + "/arenaRating";
}

std::string ResultsOf(const std::string& uid) {
    return "arena/results/" + uid;
}

// The seeds drawn for the fights a player opened, by opponent.
std::string SeedsOf(const std::string& uid) {
    return "arena/seeds/" + uid;
}

// Fights that others finished against this player, as small entries of player and time. They exist
// to count how often somebody was fought lately.
std::string AgainstOf(const std::string& uid) {
    return "arena/against/" + uid;
}

// Keys that sort in finishing order (the time has a fixed width).
std::string ResultKey(std::int64_t finishedMs, const std::string& fightId) {
    // Padded to 15 digits so that text order equals time order: 1700000000000 with fight f1 gives
    // 001700000000000_f1. The fight id keeps two results of the same millisecond apart. The
    // trimming code relies on this order to find the oldest entries.
    std::string time = std::to_string(finishedMs);
    return std::string(time.size() < 15 ? 15 - time.size() : 0, '0') + time + "_" + fightId;
}

// How many entries of a results branch finished at or after `since`.
int CountSince(const NodePtr& branch, const char* timeKey, std::int64_t since) {
    // An entry without an integer time reads as 0 and so falls outside a normal window. A missing
    // branch counts 0, and an entry exactly at `since` is counted.
    int count = 0;
    if (branch && !branch->IsLeaf()) {
        for (const auto& [key, entry] : branch->GetChildren()) {
            if (IntegerOf(entry ? entry->Child(timeKey) : nullptr).value_or(0) >= since) {
                ++count;
            }
        }
    }
    return count;
}

// How operators read a refusal's kind.
const char* RefusalCodeName(ErrorCode code) {
    // These names are stored with each refusal, so renaming one leaves the older records with the
    // former text.
    switch (code) {
        case ErrorCode::InvalidArgument:
            return "InvalidArgument";
        case ErrorCode::OutdatedClient:
            return "OutdatedClient";
        default:
            return "Other";
    }
}

Status TooMany(const std::string& why) {
    return Status::Error(ErrorCode::LimitExceeded, why);
}

}  // namespace

// Gives the size of the change; the caller applies the sign. Beating a stronger opponent or losing
// to a weaker one makes `diff` positive and the change larger. With diffMod 0.25 and victoryMin
// 10, a win at 1000 against 1100 gives 25, while a win against 900 gives -25, which the minimum
// lifts to 10.
int ArenaRatingChange(bool playerWon, std::int64_t playerRating, std::int64_t opponentRating, int victoryMin,
                      int lossMin, float diffMod) {
    const std::int64_t diff = playerWon ? opponentRating - playerRating : playerRating - opponentRating;
    const float scaled = diffMod * static_cast<float>(diff);
    // Rounds up, towards the larger change: a difference of 101 at 0.25 is 25.25 and becomes 26.
    const int rounded = static_cast<int>(std::ceil(scaled));
    return std::max(playerWon ? victoryMin : lossMin, rounded);
}

// Does two things in one transaction: finds the accounts in the rating window and stores them as
// the caller's offers, without which StartFight refuses. Each search replaces the offers of the
// one before, so an opponent seen only in an earlier search can no longer be fought.
Result<Snapshot> Arena::FindOpponents(const Caller& caller, std::int64_t low, std::int64_t high, std::size_t limit) {
    if (Status status = NeedsPlayer(caller); !status) {
        return status;
    }
    // The window may be a single rating (low equal to high). The 20 in the message is written by
    // hand and has to follow MaxOpponentsPerSearch.
    if (limit == 0 || limit > MaxOpponentsPerSearch || low > high) {
        return Status::Error(ErrorCode::InvalidArgument, "An arena search needs a rating window and 1 to 20 results");
    }
    // Shared with the transaction body to bring the accounts out of it. Each run of the body
    // assigns it anew, so a repeated run leaves nothing behind from the first.
    auto found = std::make_shared<NodePtr>();
    // Runs as the operator because the query must read accounts and ratings across all users; what
    // the caller gets back is narrowed further down.
    Status status = m_database.Transact(Caller::Operator(), [&caller, low, high, limit, found](TreeTransaction& tx) {
        ChildQuery query;
        query.orderByChild = "arenaRating";
        query.startAt = PlainValue(low);
        query.endAt = PlainValue(high);
        query.limitToFirst = limit;
        Result<NodePtr> accounts = tx.Query("users", query);
        if (!accounts) {
            return accounts.GetStatus();
        }
        *found = accounts.Value();
        Node::Children offers;
        if (*found) {
            for (const auto& [uid, account] : (*found)->GetChildren()) {
                const auto rating = IntegerOf(account ? account->Child("arenaRating") : nullptr);
                // The caller's own account can lie in the window, and leaving it out of the offers
                // keeps players from fighting themselves. An account without an integer rating is
                // not offered either.
                if (uid != caller.Uid() && rating) {
                    offers.emplace_back(uid, IntegerLeaf(*rating));
                }
            }
        }
        std::sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
        // The player sees of each account only what the rules show other players.
        *found = tx.ShownTo(caller, "users", *found);
        // Offers hold just the rating by user id. With none found, null is written, which clears
        // the offers of the previous search.
        return tx.Write("arena/offers/" + caller.Uid(), offers.empty() ? nullptr : Node::Branch(std::move(offers)));
    });
    if (!status) {
        return status;
    }
    return Snapshot("users", *found);
}

// Opens a fight and returns its seed. All that the result will later be judged by is copied into
// the fight's record here, so changes to either account during the fight do not affect the replay.
Result<std::uint64_t> Arena::StartFight(const Caller& caller, std::string_view fightId, std::string_view opponentUid) {
    if (Status status = NeedsPlayer(caller); !status) {
        return status;
    }
    // The id becomes part of a database path once the result is stored under ResultKey, so it must
    // be a valid key.
    if (Status id = CheckKey(fightId); !id || fightId.size() > 64) {
        return Status::Error(ErrorCode::InvalidArgument, "A fight needs an id of at most 64 key characters");
    }
    if (Status opponent = CheckKey(opponentUid); !opponent) {
        return opponent;
    }
    const std::string& uid = caller.Uid();
    const std::string id(fightId);
    const std::string opponent(opponentUid);
    auto seed = std::make_shared<std::uint64_t>(0);
    Status started =
        m_database.Transact(Caller::Operator(), [this, uid, id, opponent, seed](TreeTransaction& tx) -> Status {
            Result<NodePtr> offered = tx.Read("arena/offers/" + uid + "/" + opponent);
            if (!offered) {
                return offered.GetStatus();
            }
            // The offer doubles as permission and as the source of the opponent's rating: the
            // rating seen in the search counts, even if it has changed since.
            const auto opponentRating = IntegerOf(offered.Value());
            if (!opponentRating) {
                return Status::Error(ErrorCode::PermissionDenied, "This opponent was not offered to you");
            }
            Result<NodePtr> own = tx.Read(UserRating(uid));
            if (!own) {
                return own.GetStatus();
            }
            const auto playerRating = IntegerOf(own.Value());
            if (!playerRating) {
                return Status::Error(ErrorCode::NotFound, "Your account has no arena rating yet");
            }
            // Checked before the seed is drawn and the fight written, so a player over the limit
            // changes nothing.
            if (Status bounded = CheckHourlyLimits(tx, uid, opponent); !bounded) {
                return bounded;
            }
            // The squads as they stand now are the ones the fight's replay must match.
            Node::Children squads;
            for (const auto& [name, path] : {std::pair{"opponentHeroes", "users/" + opponent + "/HeroesData"},
                                             std::pair{"opponentSquad", "users/" + opponent + "/SquadData"},
                                             std::pair{"playerHeroes", "users/" + uid + "/HeroesData"},
                                             std::pair{"playerSquad", "users/" + uid + "/SquadData"}}) {
                Result<NodePtr> stored = tx.Read(path);
                if (!stored) {
                    return stored.GetStatus();
                }
                // Each squad is stored as JSON text in a single leaf, a frozen copy that
                // FinishFight hands to the referee unchanged.
                squads.emplace_back(name, Node::Leaf(PlainValue(NodeToJsonText(stored.Value()))));
            }
            Node::Children fight;
            fight.emplace_back("id", Node::Leaf(PlainValue(id)));
            fight.emplace_back("opponent", Node::Leaf(PlainValue(opponent)));
            fight.emplace_back("opponentRating", IntegerLeaf(*opponentRating));
            fight.emplace_back("playerRating", IntegerLeaf(*playerRating));
            fight.emplace_back("squads", Node::Branch(std::move(squads)));
            fight.emplace_back("started", IntegerLeaf(tx.NowMs()));
            Result<std::uint64_t> drawn = FightSeed(tx, uid, opponent);
            if (!drawn) {
                return drawn.GetStatus();
            }
            *seed = drawn.Value();
            fight.emplace_back("seed", IntegerLeaf(static_cast<std::int64_t>(*seed)));
            // There is one slot per player: starting another fight overwrites the open one, whose
            // result is then answered with NotFound.
            return tx.Write("arena/fights/" + uid, Node::Branch(std::move(fight)));
        });
    if (!started) {
        return started;
    }
    return *seed;
}

// Returns the seed already kept for this pair of players, or draws and keeps one. Opening the same
// fight again therefore gives the same battle instead of a new roll; Settle and Refuse drop the
// seed once the fight is over.
Result<std::uint64_t> Arena::FightSeed(TreeTransaction& tx, const std::string& uid, const std::string& opponent) {
    const std::string branch = SeedsOf(uid);
    Result<NodePtr> kept = tx.Read(branch + "/" + opponent);
    if (!kept) {
        return kept.GetStatus();
    }
    // Only 1 to 2^53 - 1 is accepted as a kept seed. Anything else counts as none, and a new draw
    // overwrites it.
    if (const auto stored = IntegerOf(kept.Value()); stored && *stored > 0 && *stored < std::int64_t{1} << 53) {
        return static_cast<std::uint64_t>(*stored);
    }
    // Bounded: a player who opened fights against many opponents and finished
    // none starts the list again.
    Result<NodePtr> all = tx.Read(branch);
    if (!all) {
        return all.GetStatus();
    }
    // Reached only when this opponent has no usable seed. The whole branch is cleared, not just
    // its oldest entry, since the keys are opponents and tell nothing about age.
    if (all.Value() && !all.Value()->IsLeaf() && all.Value()->GetChildren().size() >= MaxKeptSeeds) {
        if (Status cleared = tx.Write(branch, nullptr); !cleared) {
            return cleared;
        }
    }
    // Exact in any JSON reader, as the fight's log carries it.
    const std::uint64_t seed = RandomBelow(std::uint64_t{1} << 53);
    if (Status write = tx.Write(branch + "/" + opponent, IntegerLeaf(static_cast<std::int64_t>(seed))); !write) {
        return write;
    }
    return seed;
}

// Limits both sides: how many fights this player finished in the window, and how many anyone
// finished against the opponent. Opened but unfinished fights do not count.
Status Arena::CheckHourlyLimits(TreeTransaction& tx, const std::string& uid, const std::string& opponent) const {
    const std::int64_t since = tx.NowMs() - WindowMs;
    Result<NodePtr> results = tx.Read(ResultsOf(uid));
    if (!results) {
        return results.GetStatus();
    }
    // With a limit of 30, the 30th finished fight still counts and the next start is refused.
    // RecordResult trims this branch to `keptResults`, so that number must not be below
    // `resultsPerHour`, or the count could never reach the limit.
    if (CountSince(results.Value(), "finished", since) >= m_limits.resultsPerHour) {
        return TooMany("You have fought " + std::to_string(m_limits.resultsPerHour) +
                       " arena fights in the last hour; rest a while");
    }
    Result<NodePtr> against = tx.Read(AgainstOf(opponent));
    if (!against) {
        return against.GetStatus();
    }
    if (CountSince(against.Value(), "finished", since) >= m_limits.fightsAgainstPerHour) {
        return TooMany("This player has been fought often in the last hour; choose another opponent");
    }
    return Status::Ok();
}

// Writes the result for the player and a short entry for the opponent under the same key, trimming
// both branches. It must run inside Settle's transaction so that records and ratings change
// together.
Status Arena::RecordResult(TreeTransaction& tx, const std::string& uid, const ArenaResultRecord& record) const {
    Node::Children fields;
    fields.emplace_back("fight", Node::Leaf(PlainValue(record.fight)));
    fields.emplace_back("finished", IntegerLeaf(record.finished));
    fields.emplace_back("opponent", Node::Leaf(PlainValue(record.opponent)));
    fields.emplace_back("opponentChange", IntegerLeaf(record.opponentChange));
    fields.emplace_back("playerChange", IntegerLeaf(record.playerChange));
    fields.emplace_back("started", IntegerLeaf(record.started));
    fields.emplace_back("turns", IntegerLeaf(record.turns));
    fields.emplace_back("won", Node::Leaf(PlainValue(record.won)));
    if (Status write = tx.Write(ResultsOf(uid) + "/" + record.key, Node::Branch(std::move(fields))); !write) {
        return write;
    }
    // Only the most recent results are kept; keys sort oldest first.
    Result<NodePtr> kept = tx.Read(ResultsOf(uid));
    if (!kept) {
        return kept.GetStatus();
    }
    if (kept.Value() && !kept.Value()->IsLeaf() && kept.Value()->GetChildren().size() > m_limits.keptResults) {
        const auto& children = kept.Value()->GetChildren();
        // Drops from the front, the oldest: with 52 children and 50 kept, indexes 0 and 1 go.
        for (std::size_t i = 0; i + m_limits.keptResults < children.size(); ++i) {
            if (Status drop = tx.Write(ResultsOf(uid) + "/" + children[i].first, nullptr); !drop) {
                return drop;
            }
        }
    }
    // The opponent's side needs only the last hour.
    Result<NodePtr> against = tx.Read(AgainstOf(record.opponent));
    if (!against) {
        return against.GetStatus();
    }
    if (against.Value() && !against.Value()->IsLeaf()) {
        for (const auto& [key, entry] : against.Value()->GetChildren()) {
            // Keeps entries exactly at the edge of the window, as CountSince counts them, so
            // trimming never changes a count. An entry without a time reads as 0 and is dropped.
            if (IntegerOf(entry ? entry->Child("finished") : nullptr).value_or(0) < record.finished - WindowMs) {
                if (Status drop = tx.Write(AgainstOf(record.opponent) + "/" + key, nullptr); !drop) {
                    return drop;
                }
            }
        }
    }
    Node::Children entry;
    entry.emplace_back("finished", IntegerLeaf(record.finished));
    entry.emplace_back("player", Node::Leaf(PlainValue(uid)));
    return tx.Write(AgainstOf(record.opponent) + "/" + record.key, Node::Branch(std::move(entry)));
}

// Checks that the fight is open, has the referee replay it and passes the verdict on. The winner
// comes from the replay, not from anything the client claims. Only a failed replay closes the
// fight as refused; the other errors here leave it open.
Result<ArenaResult> Arena::FinishFight(const Caller& caller, std::string_view fightId, const nlohmann::json& log) {
    if (Status status = NeedsPlayer(caller); !status) {
        return status;
    }
    const std::string& uid = caller.Uid();
    const std::string id(fightId);
    if (!log.is_object()) {
        return Status::Error(ErrorCode::OutdatedClient,
                             "An arena result needs the fight's input log: this version of the game is too old "
                             "for the arena, please update it");
    }
    Result<Snapshot> opened = m_database.Read(Caller::Operator(), "arena/fights/" + uid);
    if (!opened) {
        return opened.GetStatus();
    }
    const NodePtr& open = opened->GetNode();
    // Also catches a second submission: Settle removes the open fight, so the same id is not found
    // again.
    if (!open || TextOf(open->Child("id")) != id) {
        return Status::Error(ErrorCode::NotFound, "This arena fight is not open (its result may be in already)");
    }
    if (!m_referee) {
        return Status::Error(ErrorCode::Storage, "These services cannot replay arena fights");
    }
    // The replay runs outside any transaction: it takes milliseconds, and
    // the fight is checked to be still open when its verdict is applied.
    const NodePtr squads = open->Child("squads");
    // The case is built from the squads and seed stored at the start, with the log as the caller's
    // only contribution. A missing squad becomes empty text.
    RefereeCase fight;
    fight.log = log;
    fight.playerHeroes = TextOf(squads ? squads->Child("playerHeroes") : nullptr);
    fight.playerSquad = TextOf(squads ? squads->Child("playerSquad") : nullptr);
    fight.opponentHeroes = TextOf(squads ? squads->Child("opponentHeroes") : nullptr);
    fight.opponentSquad = TextOf(squads ? squads->Child("opponentSquad") : nullptr);
    // Without a positive stored seed, `fight.seed` keeps its default.
    if (const auto seed = IntegerOf(open->Child("seed")); seed && *seed > 0) {
        fight.seed = static_cast<std::uint64_t>(*seed);
    }
    Result<RefereeVerdict> verdict = m_referee->Judge(fight);
    if (!verdict) {
        // The refusal is recorded for operators and the fight closed, so the same id cannot be
        // sent again with another log. The player still gets the referee's own error.
        Refuse(uid, id, TextOf(open->Child("opponent")), verdict.GetStatus());
        return verdict.GetStatus();
    }
    // The start time goes along so that Settle can tell this fight from a later one opened under
    // the same id.
    return Settle(uid, id, IntegerOf(open->Child("started")).value_or(0), verdict.Value(), log.dump());
}

// Applies a verdict in one transaction: both ratings, the result, the history, the dropped seed
// and the closed fight are written together or not at all.
Result<ArenaResult> Arena::Settle(const std::string& uid, const std::string& id, std::int64_t openedAt,
                                  const RefereeVerdict& verdict, const std::string& logText) {
    const bool playerWon = verdict.playerWon;
    auto result = std::make_shared<ArenaResult>();
    Status status = m_database.Transact(
        Caller::Operator(),
        [this, uid, id, openedAt, playerWon, turns = verdict.turns, &logText, result](TreeTransaction& tx) -> Status {
            *result = ArenaResult{};  // the body may run twice (see Database::Transact)
            Result<NodePtr> fight = tx.Read("arena/fights/" + uid);
            if (!fight) {
                return fight.GetStatus();
            }
            const NodePtr& open = fight.Value();
            const std::int64_t started = open ? IntegerOf(open->Child("started")).value_or(0) : 0;
            // The fight is read again because the replay ran outside the transaction and another
            // request may have closed or replaced it meanwhile. Comparing the start time catches a
            // fight reopened with the same id, for which this verdict was not reached.
            if (!open || TextOf(open->Child("id")) != id || started != openedAt) {
                return Status::Error(ErrorCode::NotFound,
                                     "This arena fight is not open (its result may be in already)");
            }
            // A result that comes too soon leaves the fight open, so it can be sent again later.
            // With a minimum of 5000 ms, a result after 4000 ms is refused and one after 5000 ms
            // is accepted.
            if (tx.NowMs() - started < m_limits.minFightMs) {
                return Status::Error(ErrorCode::InvalidArgument, "An arena fight lasts at least " +
                                                                     std::to_string(m_limits.minFightMs / 1000) +
                                                                     " s; this result came too soon");
            }
            Result<NodePtr> balance = tx.Read("balance");
            if (!balance) {
                return balance.GetStatus();
            }
            const NodePtr& b = balance.Value();
            auto victoryMin = IntegerOf(b ? b->Child("ratingPerVictoryMin") : nullptr);
            auto lossMin = IntegerOf(b ? b->Child("ratingPerLossMin") : nullptr);
            auto diffMod = NumberOf(b ? b->Child("ratingPerRatingDiffMod") : nullptr);
            // Each value falls back on its own, so those that are stored still count.
            if (!victoryMin || !lossMin || !diffMod) {
                spdlog::warn("The stored balance lacks arena values: the seeded ones are used");
                const nlohmann::json& seeded = SeededBalance();
                victoryMin = victoryMin.value_or(seeded["ratingPerVictoryMin"].get<std::int64_t>());
                lossMin = lossMin.value_or(seeded["ratingPerLossMin"].get<std::int64_t>());
                diffMod = diffMod.value_or(seeded["ratingPerRatingDiffMod"].get<double>());
            }
            const auto startPlayer = IntegerOf(open->Child("playerRating"));
            const auto startOpponent = IntegerOf(open->Child("opponentRating"));
            const std::string opponent = TextOf(open->Child("opponent"));
            if (!startPlayer || !startOpponent || opponent.empty()) {
                return Status::Error(ErrorCode::Storage, "The arena fight's record is damaged");
            }
            // Based on the ratings frozen at the start, so fights settled in between do not alter
            // what this one is worth.
            const int change = ArenaRatingChange(playerWon, *startPlayer, *startOpponent, static_cast<int>(*victoryMin),
                                                 static_cast<int>(*lossMin), static_cast<float>(*diffMod));
            Result<NodePtr> own = tx.Read(UserRating(uid));
            Result<NodePtr> theirs = tx.Read(UserRating(opponent));
            Result<NodePtr> against = tx.Read(AgainstOf(opponent));
            if (!own || !theirs || !against) {
                return !own ? own.GetStatus() : !theirs ? theirs.GetStatus() : against.GetStatus();
            }
            ArenaResultRecord record;
            record.key = ResultKey(tx.NowMs(), id);
            record.fight = id;
            record.opponent = opponent;
            record.won = playerWon;
            record.turns = turns;
            record.started = started;
            record.finished = tx.NowMs();
            // The change is applied to the rating as it stands now: started at 1000, now 1020, won
            // 25, makes 1045. If the rating has gone from the account, the one from the start is
            // used.
            const std::int64_t before = IntegerOf(own.Value()).value_or(*startPlayer);
            const std::int64_t player = before + (playerWon ? change : -change);
            if (Status write = tx.Write(UserRating(uid), IntegerLeaf(player)); !write) {
                return write;
            }
            record.playerChange = player - before;
            result->ratingChange = change;
            result->playerRating = player;
            // An opponent who has left the arena (no stored rating) keeps none;
            // one fought often this hour (by others meanwhile) is left alone.
            const bool spared =
                CountSince(against.Value(), "finished", tx.NowMs() - WindowMs) >= m_limits.fightsAgainstPerHour;
            // Without a stored rating nothing is written for the opponent, and the opponent's
            // fields in the record and the result keep their defaults.
            if (const auto stored = IntegerOf(theirs.Value())) {
                // The count was taken before this fight is recorded: with a limit of 10, the tenth
                // fight in the window still moves the rating and the eleventh does not. A loss
                // stops at 0.
                const std::int64_t updated =
                    spared ? *stored : (playerWon ? std::max<std::int64_t>(0, *stored - change) : *stored + change);
                if (Status write = tx.Write(UserRating(opponent), IntegerLeaf(updated)); !write) {
                    return write;
                }
                // Holds the change really made, not the computed one: at rating 10 and a change of
                // 25 the opponent drops to 0 and -10 is recorded. RevertResults depends on this to
                // give back exactly what was taken.
                record.opponentChange = updated - *stored;
                result->opponentRating = updated;
            }
            if (Status recorded = RecordResult(tx, uid, record); !recorded) {
                return recorded;
            }
            if (Status kept = RecordHistory(tx, uid, record, logText); !kept) {
                return kept;
            }
            // The next fight against this opponent rolls a new battle.
            if (Status drop = tx.Write(SeedsOf(uid) + "/" + opponent, nullptr); !drop) {
                return drop;
            }
            // Removing the open fight in the same transaction as the ratings is what keeps a
            // result from being counted twice.
            return tx.Write("arena/fights/" + uid, nullptr);
        });
    if (!status) {
        return status;
    }
    return *result;
}

namespace {

// Declared ahead because History needs it before its definition.
ArenaResultRecord RecordOf(const std::string& key, const NodePtr& node);

// Drops the oldest children of `branch` beyond `kept` (keys sort oldest first).
Status KeepNewest(TreeTransaction& tx, const std::string& branch, std::size_t kept) {
    Result<NodePtr> all = tx.Read(branch);
    if (!all) {
        return all.GetStatus();
    }
    if (all.Value() && !all.Value()->IsLeaf() && all.Value()->GetChildren().size() > kept) {
        const auto& children = all.Value()->GetChildren();
        // With 7 children and 5 kept, indexes 0 and 1 are dropped. This works only for branches
        // whose keys come from ResultKey.
        for (std::size_t i = 0; i + kept < children.size(); ++i) {
            if (Status drop = tx.Write(branch + "/" + children[i].first, nullptr); !drop) {
                return drop;
            }
        }
    }
    return Status::Ok();
}

}  // namespace

// Stores the log under the attacker and a defence entry under the opponent, both with the result's
// key. That shared key lets either player find the log from a history entry.
Status Arena::RecordHistory(TreeTransaction& tx, const std::string& uid, const ArenaResultRecord& record,
                            const std::string& logText) const {
    // The log, for both players to watch again; the opponent's side of the fight.
    if (Status write = tx.Write("arena/logs/" + uid + "/" + record.key, Node::Leaf(PlainValue(logText))); !write) {
        return write;
    }
    if (Status trimmed = KeepNewest(tx, "arena/logs/" + uid, m_limits.keptLogs); !trimmed) {
        return trimmed;
    }
    Node::Children defence;
    defence.emplace_back("attacker", Node::Leaf(PlainValue(uid)));
    defence.emplace_back("change", IntegerLeaf(record.opponentChange));
    defence.emplace_back("finished", IntegerLeaf(record.finished));
    // Turned round to the defender's view: a fight the attacker lost is a defence won.
    defence.emplace_back("won", Node::Leaf(PlainValue(!record.won)));
    const std::string defences = "arena/defences/" + record.opponent;
    if (Status write = tx.Write(defences + "/" + record.key, Node::Branch(std::move(defence))); !write) {
        return write;
    }
    return KeepNewest(tx, defences, m_limits.keptLogs);
}

// Merges the fights the caller started with those others fought against the caller, newest first
// and at most `keptLogs` in all. The lists come from separate reads, not from one transaction.
Result<std::vector<ArenaHistoryEntry>> Arena::History(const Caller& caller) {
    if (Status status = NeedsPlayer(caller); !status) {
        return status;
    }
    const std::string& uid = caller.Uid();
    Result<Snapshot> attacks = m_database.Read(Caller::Operator(), ResultsOf(uid));
    Result<Snapshot> defences = m_database.Read(Caller::Operator(), "arena/defences/" + uid);
    if (!attacks || !defences) {
        return !attacks ? attacks.GetStatus() : defences.GetStatus();
    }
    std::vector<ArenaHistoryEntry> history;
    if (const NodePtr& node = attacks->GetNode(); node && !node->IsLeaf()) {
        const auto& children = node->GetChildren();
        // Results may be kept in greater number than logs, so only the newest are taken: of 25
        // results with 20 logs kept, reading starts at index 5.
        const std::size_t from = children.size() > m_limits.keptLogs ? children.size() - m_limits.keptLogs : 0;
        for (std::size_t i = from; i < children.size(); ++i) {
            const ArenaResultRecord record = RecordOf(children[i].first, children[i].second);
            history.push_back(
                {record.key, uid, record.opponent, true, record.won, record.playerChange, record.finished, ""});
        }
    }
    if (const NodePtr& node = defences->GetNode(); node && !node->IsLeaf()) {
        for (const auto& [key, entry] : node->GetChildren()) {
            const NodePtr won = entry ? entry->Child("won") : nullptr;
            // Attacker and defender swap places compared with the entries above, and `change` is
            // the caller's own as the defender. The empty last field is the other player's name,
            // filled in below.
            history.push_back(
                {key, TextOf(entry ? entry->Child("attacker") : nullptr), uid, false,
                 won && won->IsLeaf() && std::holds_alternative<bool>(*won->Value()) && std::get<bool>(*won->Value()),
                 IntegerOf(entry ? entry->Child("change") : nullptr).value_or(0),
                 IntegerOf(entry ? entry->Child("finished") : nullptr).value_or(0), ""});
        }
    }
    // Both lists came in oldest first. Sorting before the cut matters, or recent defences could be
    // lost behind older attacks.
    std::sort(history.begin(), history.end(), [](const auto& a, const auto& b) { return a.finished > b.finished; });
    if (history.size() > m_limits.keptLogs) {
        history.resize(m_limits.keptLogs);
    }
    // Names are looked up after the cut, so there are at most `keptLogs` extra reads. A name that
    // cannot be read stays empty and does not fail the whole history.
    for (ArenaHistoryEntry& entry : history) {
        const std::string other = entry.attack ? entry.defender : entry.attacker;
        Result<Snapshot> name = m_database.Read(Caller::Operator(), "users/" + other + "/username");
        entry.otherName = name ? TextOf(name->GetNode()) : std::string();
    }
    return history;
}

// Logs are stored under the attacker, so a defender passes the `attacker` and `key` of a history
// entry. The result is read first because it names the opponent; once the result has been trimmed,
// its log cannot be watched either.
Result<std::string> Arena::FightLog(const Caller& caller, std::string_view attacker, std::string_view key) {
    if (Status status = NeedsPlayer(caller); !status) {
        return status;
    }
    // Both texts are joined into paths below, so each must be a single valid key.
    if (Status valid = CheckKey(attacker); !valid) {
        return valid;
    }
    if (Status valid = CheckKey(key); !valid) {
        return valid;
    }
    const std::string owner(attacker);
    Result<Snapshot> result = m_database.Read(Caller::Operator(), ResultsOf(owner) + "/" + std::string(key));
    if (!result) {
        return result.GetStatus();
    }
    const NodePtr& node = result->GetNode();
    // Only the two players of the fight may watch it.
    if (!node || (caller.Uid() != owner && TextOf(node->Child("opponent")) != caller.Uid())) {
        // The same answer serves a missing fight and somebody else's, so a caller does not learn
        // that the fight exists.
        return Status::Error(ErrorCode::NotFound, "No such arena fight of yours");
    }
    Result<Snapshot> log = m_database.Read(Caller::Operator(), "arena/logs/" + owner + "/" + std::string(key));
    if (!log) {
        return log.GetStatus();
    }
    const std::string text = TextOf(log->GetNode());
    // The result outlived its log, which KeepNewest has trimmed, or the log is not stored as text.
    if (text.empty()) {
        return Status::Error(ErrorCode::NotFound, "This arena fight is too old to be watched again");
    }
    return text;
}

// Closes a fight whose replay failed and keeps a note of why. It returns nothing: the player gets
// the referee's error in any case, and a failure to record is only logged.
void Arena::Refuse(const std::string& uid, const std::string& id, const std::string& opponent, const Status& why) {
    spdlog::warn("arena fight {} of {} refused: {}", id, uid, why.Message());
    const std::size_t kept = m_limits.keptRefusals;
    Status recorded = m_database.Transact(Caller::Operator(), [uid, id, opponent, why, kept](TreeTransaction& tx) {
        Result<NodePtr> open = tx.Read("arena/fights/" + uid + "/id");
        if (!open) {
            return open.GetStatus();
        }
        // The player may have opened another fight during the replay. That one and its seed are
        // left alone, while the refusal is recorded either way.
        if (TextOf(open.Value()) == id) {
            if (Status closed = tx.Write("arena/fights/" + uid, nullptr); !closed) {
                return closed;
            }
            if (Status drop = tx.Write(SeedsOf(uid) + "/" + opponent, nullptr); !drop) {
                return drop;
            }
        }
        Node::Children fields;
        fields.emplace_back("at", IntegerLeaf(tx.NowMs()));
        fields.emplace_back("code", Node::Leaf(PlainValue(std::string(RefusalCodeName(why.Code())))));
        fields.emplace_back("fight", Node::Leaf(PlainValue(id)));
        fields.emplace_back("opponent", Node::Leaf(PlainValue(opponent)));
        fields.emplace_back("reason", Node::Leaf(PlainValue(why.Message().substr(0, 500))));
        const std::string branch = "arena/refused/" + uid;
        // Uses the same kind of key as results, which KeepNewest needs to drop the oldest refusals
        // first.
        if (Status write = tx.Write(branch + "/" + ResultKey(tx.NowMs(), id), Node::Branch(std::move(fields)));
            !write) {
            return write;
        }
        return KeepNewest(tx, branch, kept);
    });
    if (!recorded) {
        spdlog::error("the refusal of arena fight {} could not be recorded: {}", id, recorded.Message());
    }
}

// Lists a player's recorded refusals, oldest first by key. A player without any gives an empty
// list, not an error.
Result<std::vector<ArenaRefusal>> Arena::Refusals(std::string_view uid) {
    if (Status key = CheckKey(uid); !key) {
        return key;
    }
    Result<Snapshot> refused = m_database.Read(Caller::Operator(), "arena/refused/" + std::string(uid));
    if (!refused) {
        return refused.GetStatus();
    }
    std::vector<ArenaRefusal> refusals;
    const NodePtr& node = refused->GetNode();
    if (node && !node->IsLeaf()) {
        for (const auto& [key, entry] : node->GetChildren()) {
            ArenaRefusal refusal;
            refusal.key = key;
            refusal.fight = TextOf(entry ? entry->Child("fight") : nullptr);
            refusal.opponent = TextOf(entry ? entry->Child("opponent") : nullptr);
            refusal.code = TextOf(entry ? entry->Child("code") : nullptr);
            refusal.reason = TextOf(entry ? entry->Child("reason") : nullptr);
            refusal.at = IntegerOf(entry ? entry->Child("at") : nullptr).value_or(0);
            refusals.push_back(std::move(refusal));
        }
    }
    return refusals;
}

namespace {

// Reads back what RecordResult wrote. Missing or mistyped fields become empty, 0 or false, so one
// damaged entry does not stop a listing; a null node leaves just the key filled.
ArenaResultRecord RecordOf(const std::string& key, const NodePtr& node) {
    ArenaResultRecord record;
    record.key = key;
    if (!node) {
        return record;
    }
    record.fight = TextOf(node->Child("fight"));
    record.opponent = TextOf(node->Child("opponent"));
    const NodePtr won = node->Child("won");
    // The type is checked first because std::get throws when the value is not a bool.
    record.won = won && won->IsLeaf() && std::holds_alternative<bool>(*won->Value()) && std::get<bool>(*won->Value());
    record.turns = static_cast<int>(IntegerOf(node->Child("turns")).value_or(0));
    record.playerChange = IntegerOf(node->Child("playerChange")).value_or(0);
    record.opponentChange = IntegerOf(node->Child("opponentChange")).value_or(0);
    record.started = IntegerOf(node->Child("started")).value_or(0);
    record.finished = IntegerOf(node->Child("finished")).value_or(0);
    // RevertResults stores a time here, but its presence alone marks the result as reverted.
    record.reverted = node->Child("reverted") != nullptr;
    return record;
}

}  // namespace

// Gives the kept results, oldest first. Those already reverted are included and carry their mark.
Result<std::vector<ArenaResultRecord>> Arena::Results(std::string_view uid) {
    if (Status key = CheckKey(uid); !key) {
        return key;
    }
    Result<Snapshot> results = m_database.Read(Caller::Operator(), ResultsOf(std::string(uid)));
    if (!results) {
        return results.GetStatus();
    }
    std::vector<ArenaResultRecord> records;
    const NodePtr& node = results->GetNode();
    if (node && !node->IsLeaf()) {
        for (const auto& [key, entry] : node->GetChildren()) {
            records.push_back(RecordOf(key, entry));
        }
    }
    return records;
}

// Takes back the rating changes of the chosen results, or of every kept result when `keys` is
// empty, and returns how many were newly reverted. The results stay stored with a mark, so they
// still count towards the hourly limits.
Result<int> Arena::RevertResults(std::string_view uidText, const std::vector<std::string>& keys) {
    if (Status key = CheckKey(uidText); !key) {
        return key;
    }
    const std::string uid(uidText);
    auto reverted = std::make_shared<int>(0);
    Status status = m_database.Transact(Caller::Operator(), [uid, keys, reverted](TreeTransaction& tx) -> Status {
        *reverted = 0;
        Result<NodePtr> results = tx.Read(ResultsOf(uid));
        if (!results) {
            return results.GetStatus();
        }
        std::vector<ArenaResultRecord> chosen;
        if (results.Value() && !results.Value()->IsLeaf()) {
            for (const auto& [key, entry] : results.Value()->GetChildren()) {
                // Going through the stored results instead of the keys means a key given twice
                // selects its result once.
                if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) {
                    chosen.push_back(RecordOf(key, entry));
                }
            }
        }
        // Runs before the first write, so one unknown key refuses the whole request. An empty list
        // skips it, and a player without results then gives 0.
        for (const std::string& key : keys) {
            if (std::none_of(chosen.begin(), chosen.end(), [&key](const auto& r) { return r.key == key; })) {
                std::string message = "No arena result ";
                message.append(key).append(" for ").append(uid);
                return Status::Error(ErrorCode::NotFound, message);
            }
        }
        for (const ArenaResultRecord& record : chosen) {
            // Makes a repeated call harmless: the change is not subtracted again, and the result
            // is not counted.
            if (record.reverted) {
                continue;
            }
            // The same step serves both sides, since each recorded change carries its own sign.
            for (const auto& [account, change] :
                 {std::pair{uid, record.playerChange}, std::pair{record.opponent, record.opponentChange}}) {
                Result<NodePtr> stored = tx.Read(UserRating(account));
                if (!stored) {
                    return stored.GetStatus();
                }
                // Subtracts from the rating as it is now, so later fights keep their effect: 1060
                // with a recorded change of 25 becomes 1035, and a recorded -10 gives 10 back. An
                // account without a stored rating gets none.
                if (const auto rating = IntegerOf(stored.Value()); rating && change != 0) {
                    if (Status write = tx.Write(UserRating(account), IntegerLeaf(*rating - change)); !write) {
                        return write;
                    }
                }
            }
            // Written in the same transaction as the ratings, so a result cannot be marked without
            // its change being undone.
            if (Status mark = tx.Write(ResultsOf(uid) + "/" + record.key + "/reverted", IntegerLeaf(tx.NowMs()));
                !mark) {
                return mark;
            }
            ++*reverted;
        }
        return Status::Ok();
    });
    if (!status) {
        return status;
    }
    return *reverted;
}

}  // namespace services
