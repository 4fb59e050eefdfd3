#include "tools/sim/Batch.h"

#include <cstddef>
#include <utility>

namespace sim {

std::uint64_t RunSeed(std::uint64_t seed, int index) {
    std::uint64_t z = seed + (static_cast<std::uint64_t>(index) + 1u) * 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

BatchSummary RunBatch(BattleBackend& backend, const MatchSetup& setup, int runs, std::uint64_t seed,
                      const ProgressFn& progress) {
    BatchSummary summary;
    std::vector<double> turns;
    std::vector<double> turnsWon;
    for (int run = 0; run < runs; ++run) {
        const MatchResult result = backend.Run(setup, RunSeed(seed, run));
        if (!result.error.empty()) {
            summary.error = result.error;
            break;
        }
        ++summary.runs;
        switch (result.outcome) {
            case Outcome::Won:
                ++summary.wins;
                for (const CombatantRecord& c : result.combatants) {
                    summary.aliveOnWin += c.player && !c.died ? 1.0 : 0.0;
                }
                turnsWon.push_back(result.turns);
                turns.push_back(result.turns);
                break;
            case Outcome::Lost:
                ++summary.losses;
                turns.push_back(result.turns);
                break;
            case Outcome::Unfinished:
                ++summary.unfinished;
                break;
        }
        // The line-up is the same in every run; the first battle names it.
        if (summary.combatants.empty()) {
            for (const CombatantRecord& c : result.combatants) {
                summary.combatants.push_back({c.id, c.title, c.player, c.slot, c.level, 0.0, 0.0, 0.0, 0});
            }
        }
        for (std::size_t i = 0; i < result.combatants.size() && i < summary.combatants.size(); ++i) {
            const CombatantRecord& c = result.combatants[i];
            CombatantSummary& s = summary.combatants[i];
            s.damageDealt += c.damageDealt;
            s.damageTaken += c.damageTaken;
            s.healingDone += c.healingDone;
            s.deaths += c.died ? 1 : 0;
        }
        if (progress) {
            progress(run + 1, runs);
        }
    }
    if (summary.runs > 0) {
        for (CombatantSummary& s : summary.combatants) {
            s.damageDealt /= summary.runs;
            s.damageTaken /= summary.runs;
            s.healingDone /= summary.runs;
        }
    }
    if (summary.wins > 0) {
        summary.aliveOnWin /= summary.wins;
    }
    summary.winInterval = WilsonInterval(summary.wins, summary.runs);
    summary.turns = Summarise(std::move(turns));
    summary.turnsWon = Summarise(std::move(turnsWon));
    return summary;
}

}  // namespace sim
