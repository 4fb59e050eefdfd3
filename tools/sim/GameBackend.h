#pragma once
// The simulator's battles run by the game's own battle rules, headless.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "tools/sim/ContentSummary.h"
#include "tools/sim/Match.h"

class BattleRunner;

namespace sim {

// The game's battle runner, made on first use and reused: loading the
// content once is what makes thousands of battles cheap.
class GameBattleBackend final : public BattleBackend {
public:
    explicit GameBattleBackend(std::filesystem::path contentRoot);
    ~GameBattleBackend() override;
    GameBattleBackend(const GameBattleBackend&) = delete;
    GameBattleBackend& operator=(const GameBattleBackend&) = delete;

    MatchResult Run(const MatchSetup& setup, std::uint64_t seed) override;
    // Loads the content now rather than at the first battle.
    void Load() { Runner(); }
    // The content's levels, heroes and arena rooms from this backend's own
    // catalogs (loading them now if no battle has): the content is loaded
    // once for both. Empty when it cannot be loaded.
    ContentSummary Summary();

private:
    BattleRunner& Runner();

    std::filesystem::path m_root;
    std::unique_ptr<BattleRunner> m_runner;
};

// A backend over the content under `contentRoot` (loaded once, reused for
// every battle).
std::unique_ptr<BattleBackend> MakeGameBackend(const std::filesystem::path& contentRoot);

}  // namespace sim
