#pragma once
// Builds an OpponentData from another account's node: "username",
// "arenaRating" (both read through their text form), "achievementsScore"
// (0 when absent), the JSON records "HeroesData" and "SquadData" (empty when
// absent) and the node's key as the user id.

#include <optional>

#include "platform/online/DataSnapshot.h"
#include "profile/records/OpponentData.h"

// None when the account has no "username" or no readable "arenaRating".
std::optional<OpponentData> OpponentFromAccount(const online::DataSnapshot& account);
