// The sweep's worker: the level's real battles on a runner of its own
// thread, the same outcome as the runner gives for the same seed.

#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/GameTypes.h"
#include "flow/LevelSweep.h"

namespace {

using Location = GameController::GalaxyLocation;
using Outcome = BattleResult::Outcome;

// Makes setups for Mars level 1 with the same three heroes, alike in everything but the seed: a
// count of 3 gives the seeds 100, 101 and 102. Fixed seeds are what lets a sweep be repeated and
// compared battle by battle.
std::vector<BattleSetup> MarsSweep(int count, int heroLevel) {
    BattleSetup setup;
    setup.location = Location::Mars;
    setup.level = 1;
    for (const int id : {0, 2, 1}) {
        BattleHero hero;
        hero.id = id;
        hero.level = heroLevel;
        setup.squad.push_back(hero);
    }
    std::vector<BattleSetup> setups;
    for (int i = 0; i < count; ++i) {
        setup.seed = 100 + static_cast<std::uint64_t>(i);
        setups.push_back(setup);
    }
    return setups;
}

// Polls every 5 ms, 6000 times at most, which makes the 30 s of the message. On a timeout the
// failure is recorded but the test goes on with an empty list, so callers must check the size
// before they index it.
std::vector<BattleResult> AwaitSweep(SweepWorker& worker) {
    for (int i = 0; i < 6000; ++i) {
        if (auto results = worker.Take()) {
            return *results;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the sweep did not finish in 30 s";
    return {};
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(LevelSweep, TheWorkerFightsEachBattleAsTheRunnerDoesAndTakesOneSweepAtATime) {
    RegisterGameTypes();
    SweepWorker worker({});
    const std::vector<BattleSetup> setups = MarsSweep(5, 3);

    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(worker.Start(setups));
    EXPECT_FALSE(worker.Start(setups));  // one sweep at a time
    const std::vector<BattleResult> first = AwaitSweep(worker);
    std::printf("first sweep x5 (runner made): %.3f s\n", SecondsSince(start));
    ASSERT_EQ(first.size(), 5u);
    EXPECT_FALSE(worker.Take().has_value());  // taken once

    // The same runner again: the same seeds give the same battles.
    start = std::chrono::steady_clock::now();
    // A new sweep is accepted again once the results of the previous one have been taken.
    ASSERT_TRUE(worker.Start(setups));
    const std::vector<BattleResult> again = AwaitSweep(worker);
    std::printf("later sweep x5: %.3f s\n", SecondsSince(start));

    BattleRunner runner;
    ASSERT_EQ(again.size(), 5u);
    for (std::size_t i = 0; i < setups.size(); ++i) {
        // Results are matched by index, so this also requires the worker to return them in the
        // order of the setups. Equal turn counts are a closer check than the outcome alone, which
        // different battles could share.
        const BattleResult direct = runner.Run(setups[i]);
        EXPECT_EQ(first[i].error, "");
        EXPECT_NE(first[i].outcome, Outcome::Unfinished);
        EXPECT_EQ(first[i].outcome, direct.outcome) << i;
        EXPECT_EQ(first[i].turns, direct.turns) << i;
        EXPECT_EQ(again[i].turns, direct.turns) << i;
    }
}

// Level 1 heroes lose with all three seeds. This rests on the strength of the level's enemies, so
// a change of balance can turn the result.
TEST(LevelSweep, AWeakSquadCanLoseASweep) {
    RegisterGameTypes();
    SweepWorker worker({});
    ASSERT_TRUE(worker.Start(MarsSweep(3, 1)));
    for (const BattleResult& result : AwaitSweep(worker)) {
        EXPECT_EQ(result.outcome, Outcome::Lost);
    }
}

}  // namespace
