/*
 * Plays one match-up many times, each battle with a seed derived from its run number, and
 * condenses the results into one summary. The RunBatch overloads all end in the one that takes a
 * pool, whose threads draw run numbers from a shared atomic counter. Each thread counts its
 * battles in a Tally of its own and merges it once, under a mutex; MakeSummary then turns the
 * totals into means. The shared state sits on the caller's stack, which works because RunOnAll
 * returns only after every thread has finished.
 */
#include "tools/sim/Batch.h"

#include "tools/sim/BatchPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace sim {

// This is the SplitMix64 generator: run `index` gets output number index + 1 from the state
// `seed`, computed directly, so any thread can find its seed without the earlier ones. Unsigned
// wrap-around is part of the scheme. The steps are reversible, so different runs of one batch get
// different seeds.
std::uint64_t RunSeed(std::uint64_t seed, int index) {
    std::uint64_t z = seed + (static_cast<std::uint64_t>(index) + 1u) * 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

namespace {

struct CombatantSums {
    std::int64_t damageDealt = 0;
    std::int64_t damageTaken = 0;
    std::int64_t healingDone = 0;
    int deaths = 0;
};

// The figures of some of a batch's runs. Every sum is an integer, so adding
// the parts of several threads in any order gives exactly the sums of one
// thread running them all in order.
struct Tally {
    int runs = 0;
    int wins = 0;
    int losses = 0;
    int unfinished = 0;
    std::int64_t aliveOnWin = 0;
    std::vector<double> turns;
    std::vector<double> turnsWon;
    std::vector<CombatantSums> combatants;
    int errorRun = -1;  // the first run that could not be set up
    std::string error;

    void Add(const MatchResult& result) {
        ++runs;
        switch (result.outcome) {
            case Outcome::Won:
                // An unfinished battle adds no turns sample, yet its damage, healing and deaths
                // below are summed like those of any other battle.
                ++wins;
                for (const CombatantRecord& c : result.combatants) {
                    aliveOnWin += c.player && !c.died ? 1 : 0;
                }
                turnsWon.push_back(result.turns);
                turns.push_back(result.turns);
                break;
            case Outcome::Lost:
                ++losses;
                turns.push_back(result.turns);
                break;
            case Outcome::Unfinished:
                ++unfinished;
                break;
        }
        // Grows to the largest line-up met; entries are matched by position, so a combatant must
        // keep its place from run to run.
        if (combatants.size() < result.combatants.size()) {
            combatants.resize(result.combatants.size());
        }
        for (std::size_t i = 0; i < result.combatants.size(); ++i) {
            const CombatantRecord& c = result.combatants[i];
            CombatantSums& s = combatants[i];
            s.damageDealt += c.damageDealt;
            s.damageTaken += c.damageTaken;
            s.healingDone += c.healingDone;
            s.deaths += c.died ? 1 : 0;
        }
    }
    // Keeps the error of the lowest run number, whatever order failures arrive in: if one thread
    // failed run 7 and another run 5, both merge orders leave the message of run 5.
    void Fail(int run, std::string message) {
        if (errorRun < 0 || run < errorRun) {
            errorRun = run;
            error = std::move(message);
        }
    }
    void Merge(Tally&& other) {
        runs += other.runs;
        wins += other.wins;
        losses += other.losses;
        unfinished += other.unfinished;
        aliveOnWin += other.aliveOnWin;
        // Threads merge in the order they finish, so the order of the samples varies between
        // executions and nothing may be read from it.
        turns.insert(turns.end(), other.turns.begin(), other.turns.end());
        turnsWon.insert(turnsWon.end(), other.turnsWon.begin(), other.turnsWon.end());
        if (combatants.size() < other.combatants.size()) {
            combatants.resize(other.combatants.size());
        }
        for (std::size_t i = 0; i < other.combatants.size(); ++i) {
            combatants[i].damageDealt += other.combatants[i].damageDealt;
            combatants[i].damageTaken += other.combatants[i].damageTaken;
            combatants[i].healingDone += other.combatants[i].healingDone;
            combatants[i].deaths += other.combatants[i].deaths;
        }
        if (other.errorRun >= 0) {
            Fail(other.errorRun, std::move(other.error));
        }
    }
};

BatchSummary MakeSummary(Tally tally, const std::vector<CombatantRecord>& lineUp) {
    BatchSummary summary;
    summary.runs = tally.runs;
    summary.wins = tally.wins;
    summary.losses = tally.losses;
    summary.unfinished = tally.unfinished;
    summary.error = std::move(tally.error);
    // The line-up is the same in every run; the first battle names it.
    for (std::size_t i = 0; i < lineUp.size(); ++i) {
        const CombatantRecord& c = lineUp[i];
        // The initialiser is positional: it must follow the field order of CombatantSummary, and
        // the zeros stand if no run was counted.
        CombatantSummary s{c.id, c.title, c.player, c.slot, c.level, 0.0, 0.0, 0.0, 0};
        if (i < tally.combatants.size() && summary.runs > 0) {
            const CombatantSums& sums = tally.combatants[i];
            // Means are over all counted runs, not just the won ones, while deaths stay a plain
            // count.
            s.damageDealt = static_cast<double>(sums.damageDealt) / summary.runs;
            s.damageTaken = static_cast<double>(sums.damageTaken) / summary.runs;
            s.healingDone = static_cast<double>(sums.healingDone) / summary.runs;
            s.deaths = sums.deaths;
        }
        summary.combatants.push_back(std::move(s));
    }
    if (summary.wins > 0) {
        summary.aliveOnWin = static_cast<double>(tally.aliveOnWin) / summary.wins;
    }
    // Unfinished battles count in the denominator: 6 wins, 3 losses and 1 unfinished give a rate
    // of 0.6, not 0.67.
    summary.winInterval = WilsonInterval(summary.wins, summary.runs);
    summary.turns = Summarise(std::move(tally.turns));
    summary.turnsWon = Summarise(std::move(tally.turnsWon));
    return summary;
}

}  // namespace

BatchSummary RunBatch(BattleBackend& backend, const MatchSetup& setup, int runs, std::uint64_t seed,
                      const ProgressFn& progress) {
    // With a single backend the pool starts no helper, so everything runs on the calling thread.
    return RunBatch(std::vector<BattleBackend*>{&backend}, setup, runs, seed, progress);
}

BatchSummary RunBatch(const std::vector<BattleBackend*>& backends, const MatchSetup& setup, int runs,
                      std::uint64_t seed, const ProgressFn& progress) {
    BatchPool pool(backends);
    return RunBatch(pool, setup, runs, seed, progress);
}

BatchSummary RunBatch(BatchPool& pool, const MatchSetup& setup, int runs, std::uint64_t seed,
                      const ProgressFn& progress) {
    // Runs are handed out one at a time; a setup error stops every thread
    // at its next run, and the batch reports the runs before the first failed one.
    // Every thread writes the run counter: it has a cache line of its own,
    // away from the flag they all read.
    struct alignas(64) Counter {
        std::atomic<int> value{0};
    };
    Counter next;
    Counter done;
    std::atomic<bool> failed{false};
    std::mutex merge;
    Tally total;
    std::vector<CombatantRecord> lineUp;

    pool.RunOnAll([&](BattleBackend& backend, std::size_t index) {
        // Index 0 is the caller's thread, the only one that may call `progress` from in here.
        const bool reports = index == 0;
        Tally tally;  // on this thread's own stack until the merge
        // The flag is tested before a number is drawn, never between draw and battle. Runs are
        // drawn in rising order, so each run below a failed one is still played, and the lowest
        // failing run is the one reported, as with one thread.
        while (!failed.load(std::memory_order_relaxed)) {
            // Only the uniqueness of the number matters, so relaxed order is enough. The counter
            // ends past `runs`, as each thread leaving this way draws one number too many.
            const int run = next.value.fetch_add(1, std::memory_order_relaxed);
            if (run >= runs) {
                break;
            }
            MatchResult result = backend.Run(setup, RunSeed(seed, run));
            if (!result.error.empty()) {
                tally.Fail(run, std::move(result.error));
                failed = true;
                // Leaves the loop rather than the function, so the error and the runs counted so
                // far still reach the merge.
                break;
            }
            if (run == 0) {
                const std::lock_guard lock(merge);
                lineUp = result.combatants;
            }
            tally.Add(result);
            if (progress) {
                // Counts the battles of all threads, so the numbers the caller's thread reports
                // may skip values.
                const int finished = done.value.fetch_add(1, std::memory_order_relaxed) + 1;
                if (reports) {
                    progress(finished, runs);
                }
            }
        }
        const std::lock_guard lock(merge);
        total.Merge(std::move(tally));
    });
    // Another thread may finish the last battle, after the caller's final report; this makes sure
    // the full count is reported. It can repeat a report already made.
    if (progress && pool.Size() > 1 && !failed && runs > 0) {
        progress(runs, runs);
    }
    return MakeSummary(std::move(total), lineUp);
}

}  // namespace sim
