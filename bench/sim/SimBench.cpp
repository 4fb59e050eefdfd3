// Battles per second of the simulator: whole battles of a campaign level
// with six combatants (three heroes against three enemies), from loading the
// room to the result, through the game's own battle rules; on one core, and
// a batch over 1, 2, 4, 8 and all threads:
//
//   build/release/bin/sim_bench --benchmark_filter=BM_BatchThreads
//
// (under `taskset -c <idle cores>` on a shared machine).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <time.h>

#include "platform/engine/Paths.h"
#include "tools/sim/Batch.h"
#include "tools/sim/BatchPool.h"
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

// CPU seconds of every thread of the process.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Battles per second of the one-thread run, when it ran first in this process.
double g_oneThreadRate = 0.0;

// A batch of the simulator's size split over N threads in one process, one
// engine per thread on a pool that stays up between batches, at the
// simulator's frame step. items_per_second: battles per second of wall time.
// vs_linear: that rate over N times the one-thread rate (1.0 is linear).
// cpu_us_per_battle: CPU time of all threads per battle; it stays flat when
// the threads do not slow each other down. cores_busy: CPU time over wall
// time; below N, the machine did not give the threads N cores (measure on
// idle cores, e.g. with taskset).
void BM_BatchThreads(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<sim::BattleBackend>> owned;
    std::vector<sim::BattleBackend*> backends;
    for (int t = 0; t < threads; ++t) {
        owned.push_back(sim::MakeGameBackend(engine::DefaultContentRoot()));
        backends.push_back(owned.back().get());
    }
    const sim::MatchSetup setup = SixCombatants(1.0f);
    sim::BatchPool pool(backends);
    // Every thread loads its content outside the timing.
    pool.RunOnAll([&setup](sim::BattleBackend& backend, std::size_t) { backend.Run(setup, 1); });
    constexpr int Battles = 20000;
    std::uint64_t seed = 1;
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        const sim::BatchSummary summary = sim::RunBatch(pool, setup, Battles, seed++);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
        benchmark::DoNotOptimize(summary.wins);
    }
    const double battles = static_cast<double>(state.iterations()) * Battles;
    state.SetItemsProcessed(state.iterations() * Battles);
    const double rate = battles / wallSeconds;
    if (threads == 1) {
        g_oneThreadRate = rate;
    }
    if (g_oneThreadRate > 0.0) {
        state.counters["vs_linear"] = benchmark::Counter(rate / (threads * g_oneThreadRate));
    }
    state.counters["cpu_us_per_battle"] = benchmark::Counter(cpuSeconds * 1e6 / battles);
    state.counters["cores_busy"] = benchmark::Counter(cpuSeconds / wallSeconds);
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
