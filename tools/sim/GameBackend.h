#pragma once
// The simulator's battles run by the game's own battle rules, headless.

#include <filesystem>
#include <memory>

#include "tools/sim/Match.h"

namespace sim {

// A backend over the content under `contentRoot` (loaded once, reused for
// every battle).
std::unique_ptr<BattleBackend> MakeGameBackend(const std::filesystem::path& contentRoot);

}  // namespace sim
