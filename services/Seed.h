#pragma once

#include <string>

#include "services/Status.h"

namespace services {

class ServiceCore;

// Loads the operators' seed data into a database that has never been seeded
// (true) or leaves it alone (false). The folder holds:
//   content.json       hero and item ids of the game's content (adjust them there)
//   balance.json       the "balance" record
//   dailyRewards.json  the "dailyRewards" table, one cell per streak day
//   achievements.json  achievement and leaderboard definitions
//   rivals.json        arena rivals: accounts that never sign in
// Every file is checked before anything is written; the error names each
// problem as "file: /json/pointer: what is wrong".
Result<bool> LoadSeedIfNew(ServiceCore& core, const std::string& folder);

}  // namespace services
