#pragma once
// A player's "arenaRating" is the arena's to change (services/Arena.h): the
// player may write it once, with the initial rating, and from then on only
// write back the value it holds. Removing it, on its own or with the whole
// account record, is refused, so it cannot be written afresh at the start.

#include "services/Database.h"

namespace services {

Status CheckRatingWrite(const Caller& caller, const Path& path, const NodePtr& newValue, const RuleSet::Reader& read);

}  // namespace services
