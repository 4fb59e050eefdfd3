#include "services/Arena.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "services/TreeLimits.h"

namespace services {

namespace {

std::optional<std::int64_t> IntegerOf(const NodePtr& node) {
    if (!node || !node->IsLeaf()) {
        return std::nullopt;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&*node->Value())) {
        return *integer;
    }
    return std::nullopt;
}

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

std::string UserRating(const std::string& uid) {
    return "users/" + uid + "/arenaRating";
}

}  // namespace

int ArenaRatingChange(bool playerWon, std::int64_t playerRating, std::int64_t opponentRating, int victoryMin,
                      int lossMin, float diffMod) {
    const std::int64_t diff = playerWon ? opponentRating - playerRating : playerRating - opponentRating;
    const float scaled = diffMod * static_cast<float>(diff);
    const int rounded = static_cast<int>(std::ceil(scaled));
    return std::max(playerWon ? victoryMin : lossMin, rounded);
}

Result<Snapshot> Arena::FindOpponents(const Caller& caller, std::int64_t low, std::int64_t high, std::size_t limit) {
    if (Status status = NeedsPlayer(caller); !status) {
        return status;
    }
    if (limit == 0 || limit > MaxOpponentsPerSearch || low > high) {
        return Status::Error(ErrorCode::InvalidArgument, "An arena search needs a rating window and 1 to 20 results");
    }
    auto found = std::make_shared<NodePtr>();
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
                if (uid != caller.Uid() && rating) {
                    offers.emplace_back(uid, IntegerLeaf(*rating));
                }
            }
        }
        std::sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
        // The player sees of each account only what the rules show other players.
        *found = tx.ShownTo(caller, "users", *found);
        return tx.Write("arena/offers/" + caller.Uid(), offers.empty() ? nullptr : Node::Branch(std::move(offers)));
    });
    if (!status) {
        return status;
    }
    return Snapshot("users", *found);
}

Status Arena::StartFight(const Caller& caller, std::string_view fightId, std::string_view opponentUid) {
    if (Status status = NeedsPlayer(caller); !status) {
        return status;
    }
    if (Status id = CheckKey(fightId); !id || fightId.size() > 64) {
        return Status::Error(ErrorCode::InvalidArgument, "A fight needs an id of at most 64 key characters");
    }
    if (Status opponent = CheckKey(opponentUid); !opponent) {
        return opponent;
    }
    const std::string& uid = caller.Uid();
    const std::string id(fightId);
    const std::string opponent(opponentUid);
    return m_database.Transact(Caller::Operator(), [uid, id, opponent](TreeTransaction& tx) -> Status {
        Result<NodePtr> offered = tx.Read("arena/offers/" + uid + "/" + opponent);
        if (!offered) {
            return offered.GetStatus();
        }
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
        Node::Children fight;
        fight.emplace_back("id", Node::Leaf(PlainValue(id)));
        fight.emplace_back("opponent", Node::Leaf(PlainValue(opponent)));
        fight.emplace_back("opponentRating", IntegerLeaf(*opponentRating));
        fight.emplace_back("playerRating", IntegerLeaf(*playerRating));
        fight.emplace_back("started", IntegerLeaf(tx.NowMs()));
        return tx.Write("arena/fights/" + uid, Node::Branch(std::move(fight)));
    });
}

Result<ArenaResult> Arena::FinishFight(const Caller& caller, std::string_view fightId, bool playerWon) {
    if (Status status = NeedsPlayer(caller); !status) {
        return status;
    }
    const std::string& uid = caller.Uid();
    const std::string id(fightId);
    auto result = std::make_shared<ArenaResult>();
    Status status =
        m_database.Transact(Caller::Operator(), [uid, id, playerWon, result](TreeTransaction& tx) -> Status {
            *result = ArenaResult{};  // the body may run twice (see Database::Transact)
            Result<NodePtr> fight = tx.Read("arena/fights/" + uid);
            if (!fight) {
                return fight.GetStatus();
            }
            const NodePtr& open = fight.Value();
            if (!open || TextOf(open->Child("id")) != id) {
                return Status::Error(ErrorCode::NotFound,
                                     "This arena fight is not open (its result may be in already)");
            }
            Result<NodePtr> balance = tx.Read("balance");
            if (!balance) {
                return balance.GetStatus();
            }
            const NodePtr& b = balance.Value();
            const auto victoryMin = IntegerOf(b ? b->Child("ratingPerVictoryMin") : nullptr);
            const auto lossMin = IntegerOf(b ? b->Child("ratingPerLossMin") : nullptr);
            const auto diffMod = NumberOf(b ? b->Child("ratingPerRatingDiffMod") : nullptr);
            if (!victoryMin || !lossMin || !diffMod) {
                return Status::Error(ErrorCode::NotFound, "The arena's balance values are not set");
            }
            const auto startPlayer = IntegerOf(open->Child("playerRating"));
            const auto startOpponent = IntegerOf(open->Child("opponentRating"));
            const std::string opponent = TextOf(open->Child("opponent"));
            if (!startPlayer || !startOpponent || opponent.empty()) {
                return Status::Error(ErrorCode::Storage, "The arena fight's record is damaged");
            }
            const int change = ArenaRatingChange(playerWon, *startPlayer, *startOpponent, static_cast<int>(*victoryMin),
                                                 static_cast<int>(*lossMin), static_cast<float>(*diffMod));
            Result<NodePtr> own = tx.Read(UserRating(uid));
            Result<NodePtr> theirs = tx.Read(UserRating(opponent));
            if (!own || !theirs) {
                return !own ? own.GetStatus() : theirs.GetStatus();
            }
            const std::int64_t player = IntegerOf(own.Value()).value_or(*startPlayer) + (playerWon ? change : -change);
            if (Status write = tx.Write(UserRating(uid), IntegerLeaf(player)); !write) {
                return write;
            }
            result->ratingChange = change;
            result->playerRating = player;
            // An opponent who has left the arena (no stored rating) keeps none.
            if (const auto stored = IntegerOf(theirs.Value())) {
                const std::int64_t updated = playerWon ? std::max<std::int64_t>(0, *stored - change) : *stored + change;
                if (Status write = tx.Write(UserRating(opponent), IntegerLeaf(updated)); !write) {
                    return write;
                }
                result->opponentRating = updated;
            }
            return tx.Write("arena/fights/" + uid, nullptr);
        });
    if (!status) {
        return status;
    }
    return *result;
}

}  // namespace services
