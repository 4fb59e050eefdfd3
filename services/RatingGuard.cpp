/*
 * Decides whether a non-operator's write may touch users/<uid>/arenaRating, by comparing the
 * stored rating with the one that would stand after the write.
 */
#include "services/RatingGuard.h"

#include "services/BalanceDefaults.h"

namespace services {

Status CheckRatingWrite(const Caller& caller, const Path& path, const NodePtr& newValue, const RuleSet::Reader& read) {
    if (caller.IsOperator() || path.empty() || path.front() != "users") {
        return Status::Ok();
    }
    if (path.size() >= 3 && path[2] != "arenaRating") {
        return Status::Ok();  // another key of the account, at any depth
    }
    // Neither the whole users node nor a key below the rating can be compared with one stored
    // rating.
    if (path.size() == 1 || path.size() > 3) {
        return Status::Error(ErrorCode::PermissionDenied, "The arena rating is written by the arena");
    }
    const NodePtr after = path.size() == 3 ? newValue : (newValue ? newValue->Child("arenaRating") : nullptr);
    const NodePtr before = read(Path{"users", path[1], "arenaRating"});
    if (before) {
        // Compared as JSON text, so an account record may be written back whole as long as its
        // rating is unchanged.
        if (!after || NodeToJsonText(before) != NodeToJsonText(after)) {
            return Status::Error(ErrorCode::PermissionDenied, "The arena rating is written by the arena");
        }
        return Status::Ok();
    }
    if (after) {
        // Only an integer leaf passes; the same number held as a floating-point value is refused.
        const auto* rating = after->IsLeaf() ? std::get_if<std::int64_t>(&*after->Value()) : nullptr;
        if (rating == nullptr || *rating != InitialArenaRating(read(Path{"balance"}))) {
            return Status::Error(ErrorCode::PermissionDenied, "A new arena rating starts at the initial rating");
        }
    }
    return Status::Ok();
}

}  // namespace services
