#include "services/ScoreGuard.h"

#include <limits>

namespace services {

WriteGuard AchievementsScoreGuard(GameService& games) {
    return [&games](const Caller& caller, const Path& path, const NodePtr& newValue, const RuleSet::Reader&) {
        if (caller.IsOperator() || path.size() < 2 || path.size() > 3 || path.front() != "users" ||
            (path.size() == 3 && path[2] != "achievementsScore")) {
            return Status::Ok();
        }
        const NodePtr score = path.size() == 3 ? newValue : (newValue ? newValue->Child("achievementsScore") : nullptr);
        if (!score) {
            return Status::Ok();
        }
        const auto* value = score->IsLeaf() ? std::get_if<std::int64_t>(&*score->Value()) : nullptr;
        // Without registered achievements (a services file made without the
        // seed) there is nothing to count: only the points per achievement hold.
        const std::size_t defined = games.AchievementCount();
        const std::int64_t most = defined == 0 ? std::numeric_limits<std::int64_t>::max()
                                               : static_cast<std::int64_t>(defined) * AchievementPoints;
        if (value == nullptr || *value < 0 || *value > most || *value % AchievementPoints != 0) {
            return Status::Error(ErrorCode::ValidationFailed,
                                 "The achievements score is " + std::to_string(AchievementPoints) +
                                     " points per achievement, at most " + std::to_string(most));
        }
        return Status::Ok();
    };
}

ScoreRule ArenaRatingScoreRule(Auth& accounts, Database& database) {
    ScoreRule rule;
    rule.settled = [&accounts, &database](const std::string& playerId, const Caller& account) -> Result<std::int64_t> {
        Result<std::string> uid =
            account.IsSignedIn() ? Result<std::string>(account.Uid()) : accounts.AccountOfGamePlayer(playerId);
        if (!uid) {
            return uid.GetStatus();
        }
        Result<Snapshot> rating = database.Read(Caller::Operator(), "users/" + uid.Value() + "/arenaRating");
        if (!rating) {
            return rating.GetStatus();
        }
        const auto& value = rating->Value();
        if (!value || !std::holds_alternative<std::int64_t>(*value)) {
            return Status::Error(ErrorCode::NotFound, "This account has no arena rating yet.");
        }
        return std::get<std::int64_t>(*value);
    };
    return rule;
}

}  // namespace services
