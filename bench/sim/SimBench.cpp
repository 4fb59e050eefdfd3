// Battles per second of the simulator on one core: whole battles of a
// campaign level with six combatants (three heroes against three enemies),
// from loading the room to the result, through the game's own battle rules.

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "tools/sim/Batch.h"

#include "platform/engine/Paths.h"
#include "tools/sim/GameBackend.h"
#include "tools/sim/Match.h"

namespace {

sim::MatchSetup SixCombatants(float step) {
    sim::MatchSetup setup;
    setup.location = "Mars";
    setup.level = 2;  // three raiders and gunners against the starting squad
    for (int id : {0, 2, 1}) {
        sim::SquadMember member;
        member.id = id;
        member.level = 7;
        setup.squad.push_back(member);
    }
    setup.frameStep = step;
    return setup;
}

void RunBattles(benchmark::State& state, float step) {
    auto backend = sim::MakeGameBackend(engine::DefaultContentRoot());
    const sim::MatchSetup setup = SixCombatants(step);
    std::uint64_t seed = 1;
    backend->Run(setup, seed);  // loads the content outside the timing
    std::int64_t turns = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const sim::MatchResult result = backend->Run(setup, sim::RunSeed(7, static_cast<int>(seed++)));
        turns += result.turns;
        frames += result.frames;
        benchmark::DoNotOptimize(result.outcome);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["squad_turns_per_battle"] =
        benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
    state.counters["frames_per_battle"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

void BM_BattleCoarseStep(benchmark::State& state) {
    RunBattles(state, 0.25f);
}
void BM_BattleFrameStep60(benchmark::State& state) {
    RunBattles(state, 1.0f / 60.0f);
}
void BM_BattleStep(benchmark::State& state) {
    RunBattles(state, static_cast<float>(state.range(0)) / 100.0f);
}

// A batch split over N threads in one process, one engine per thread, at the
// simulator's frame step; battles per second of wall time.
void BM_BatchThreads(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<sim::BattleBackend>> owned;
    std::vector<sim::BattleBackend*> backends;
    for (int t = 0; t < threads; ++t) {
        owned.push_back(sim::MakeGameBackend(engine::DefaultContentRoot()));
        backends.push_back(owned.back().get());
    }
    const sim::MatchSetup setup = SixCombatants(1.0f);
    sim::RunBatch(backends, setup, threads, 1);  // every thread loads its content outside the timing
    constexpr int Battles = 2000;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const sim::BatchSummary summary = sim::RunBatch(backends, setup, Battles, seed++);
        benchmark::DoNotOptimize(summary.wins);
    }
    state.SetItemsProcessed(state.iterations() * Battles);
}

}  // namespace

BENCHMARK(BM_BatchThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleCoarseStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameStep60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleStep)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
