#include <gmock/gmock.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/sim/Batch.h"
#include "tools/sim/BatchPool.h"
#include "tools/sim/Match.h"

namespace {

// A battle decided by its seed alone; remembers the threads it ran on and
// fails the run whose seed it is told to.
class SeededBackend : public sim::BattleBackend {
public:
    sim::MatchResult Run(const sim::MatchSetup&, std::uint64_t seed) override {
        threads.insert(std::this_thread::get_id());
        sim::MatchResult result;
        if (seed == failingSeed) {
            result.error = "no room for seed " + std::to_string(seed);
            return result;
        }
        result.outcome = seed % 3 == 0 ? sim::Outcome::Lost : sim::Outcome::Won;
        result.turns = static_cast<int>(seed % 7) + 1;
        sim::CombatantRecord hero;
        hero.player = true;
        hero.damageDealt = static_cast<int>(seed % 100);
        hero.died = seed % 5 == 0;
        result.combatants.push_back(hero);
        return result;
    }
    std::set<std::thread::id> threads;
    std::uint64_t failingSeed = 0;
};

void ExpectSameSummary(const sim::BatchSummary& a, const sim::BatchSummary& b) {
    EXPECT_EQ(a.runs, b.runs);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.losses, b.losses);
    EXPECT_EQ(a.turns.mean, b.turns.mean);
    EXPECT_EQ(a.turns.median, b.turns.median);
    EXPECT_EQ(a.turns.p90, b.turns.p90);
    ASSERT_EQ(a.combatants.size(), b.combatants.size());
    EXPECT_EQ(a.combatants[0].damageDealt, b.combatants[0].damageDealt);
    EXPECT_EQ(a.combatants[0].deaths, b.combatants[0].deaths);
    EXPECT_EQ(a.error, b.error);
}

// Batch after batch on the same pool: each backend stays on its own thread
// and every batch sums to the batch of one thread.
TEST(SimBatchPool, BatchesOnOnePoolKeepTheirThreadsAndTheOneThreadFigures) {
    SeededBackend alone;
    std::vector<SeededBackend> backends(4);
    std::vector<sim::BattleBackend*> pointers;
    pointers.reserve(backends.size());
    for (SeededBackend& backend : backends) {
        pointers.push_back(&backend);
    }
    sim::BatchPool pool(pointers);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const sim::BatchSummary one = sim::RunBatch(alone, {}, 500, seed);
        ExpectSameSummary(sim::RunBatch(pool, {}, 500, seed), one);
    }
    std::set<std::thread::id> all;
    std::size_t used = 0;
    for (const SeededBackend& backend : backends) {
        EXPECT_LE(backend.threads.size(), 1u);
        all.insert(backend.threads.begin(), backend.threads.end());
        used += backend.threads.size();
    }
    EXPECT_EQ(backends[0].threads, std::set{std::this_thread::get_id()});
    EXPECT_EQ(all.size(), used) << "no two backends share a thread";
}

// A run that cannot be set up stops the batch on every thread, with its
// message, and the pool goes on to the next batch.
TEST(SimBatchPool, ASetupErrorStopsTheBatchAndThePoolGoesOn) {
    std::vector<SeededBackend> backends(3);
    std::vector<sim::BattleBackend*> pointers;
    for (SeededBackend& backend : backends) {
        backend.failingSeed = sim::RunSeed(9, 40);
        pointers.push_back(&backend);
    }
    sim::BatchPool pool(pointers);
    const sim::BatchSummary failed = sim::RunBatch(pool, {}, 1000, 9);
    EXPECT_EQ(failed.error, "no room for seed " + std::to_string(sim::RunSeed(9, 40)));
    EXPECT_LT(failed.runs, 1000);

    SeededBackend alone;
    ExpectSameSummary(sim::RunBatch(pool, {}, 100, 10), sim::RunBatch(alone, {}, 100, 10));
}

}  // namespace
