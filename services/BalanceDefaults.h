#pragma once
// The seeded balance record (seed/balance.json, compiled in): what the
// services and the game use for a balance value that is missing from the
// stored record or has the wrong type.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "services/Node.h"

namespace services {

const nlohmann::json& SeededBalance();

// The rating a new account starts with, from the stored "balance" node.
std::int64_t InitialArenaRating(const NodePtr& balance);

}  // namespace services
