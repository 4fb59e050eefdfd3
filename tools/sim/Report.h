#pragma once
// The simulator's printed results: a readable text block and a JSON document
// with the same figures.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/sim/Batch.h"
#include "tools/sim/Match.h"

namespace sim {

// "Mars level 2" or "arena room 0".
std::string MatchName(const MatchSetup& setup);
// "0,1,2" and "5,5,5" style lists of a squad (empty slots as -1).
std::string SquadIds(const std::vector<SquadMember>& squad);
std::string SquadLevels(const std::vector<SquadMember>& squad);

std::string TextReport(const MatchSetup& setup, const BatchSummary& summary, std::uint64_t seed);
// The turn-by-turn log of run `run` of the batch started from `seed`, with a
// heading and the result.
std::string ReplayText(const MatchSetup& setup, const MatchResult& result, std::uint64_t seed, int run);

nlohmann::json JsonReport(const MatchSetup& setup, const BatchSummary& summary, std::uint64_t seed);

}  // namespace sim
