#pragma once
// Many battles of one match-up from one seed, summarised: win rate with its
// interval, turns, and per combatant the mean damage dealt and taken, the
// healing done and how often it fell.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/sim/Match.h"
#include "tools/sim/Statistics.h"

namespace sim {

struct CombatantSummary {
    int id = 0;
    std::string title;
    bool player = false;
    int slot = 0;
    int level = 1;
    double damageDealt = 0.0;  // means per battle
    double damageTaken = 0.0;
    double healingDone = 0.0;
    int deaths = 0;  // battles in which it fell
};

struct BatchSummary {
    int runs = 0;
    int wins = 0;
    int losses = 0;
    int unfinished = 0;
    Interval winInterval;
    SampleSummary turns;      // squad turns over every finished battle
    SampleSummary turnsWon;   // the same over the won ones
    double aliveOnWin = 0.0;  // mean squad combatants standing at a win
    std::vector<CombatantSummary> combatants;
    std::string error;  // the match-up could not be set up (nothing ran)

    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

// Called after each battle with the number done so far.
using ProgressFn = std::function<void(int done, int total)>;

// Runs `runs` battles with the seeds RunSeed(seed, 0 .. runs - 1), one after
// another on this thread. Stops at the first setup error.
BatchSummary RunBatch(BattleBackend& backend, const MatchSetup& setup, int runs, std::uint64_t seed,
                      const ProgressFn& progress = {});

// The same batch on one thread per backend (the first on this one; each
// backend is used by its thread only). The summary is exactly that of one
// thread: every run keeps its seed and the figures are integer sums.
// `progress` is called on this thread.
BatchSummary RunBatch(const std::vector<BattleBackend*>& backends, const MatchSetup& setup, int runs,
                      std::uint64_t seed, const ProgressFn& progress = {});

// The same on a pool's threads, which stay up for the next batch.
class BatchPool;
BatchSummary RunBatch(BatchPool& pool, const MatchSetup& setup, int runs, std::uint64_t seed,
                      const ProgressFn& progress = {});

}  // namespace sim
