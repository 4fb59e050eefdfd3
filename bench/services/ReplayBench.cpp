// What refereeing one arena fight costs the server: the replay of a fight's
// input log (squad checks, the battle through the game's own code, the
// verdict), on one thread with its runner loaded. Fights of different seeds
// and squads, some turns chosen by the player, the rest by auto battle.
// Reports the median and the 99th percentile per replay.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "referee/ArenaReplayReferee.h"
#include "tests/support/ArenaFightLogs.h"

namespace {

std::string HeroesJson(const std::vector<LoggedHero>& heroes) {
    nlohmann::json list = nlohmann::json::array();
    for (const LoggedHero& hero : heroes) {
        if (hero.id >= 0) {
            list.push_back({{"ID", hero.id},
                            {"Level", hero.level},
                            {"Experience", 0},
                            {"UpgradeLevel", hero.upgradeLevel},
                            {"SkillLevels", hero.skillLevels},
                            {"Locked", false}});
        }
    }
    return nlohmann::json{{"heroesData", list}}.dump();
}

std::string SquadJson(const std::vector<LoggedHero>& heroes) {
    std::vector<int> ids;
    ids.reserve(heroes.size());
    for (const LoggedHero& hero : heroes) {
        ids.push_back(hero.id);
    }
    return nlohmann::json{{"squadHeroes", ids}}.dump();
}

std::vector<LoggedHero> Squad(const std::vector<int>& ids, int level) {
    std::vector<LoggedHero> squad;
    squad.reserve(ids.size());
    for (int id : ids) {
        squad.push_back(LoggedHero{id, level, (level - 1) / 10, {1, 1, 1}, {}});
    }
    return squad;
}

// A few dozen honest fights, made once.
std::vector<services::RefereeCase> Fights() {
    const std::unique_ptr<BattleRunner> runner = arena_testing::MakeRunner();
    std::vector<services::RefereeCase> fights;
    const std::vector<std::vector<int>> squads = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {1, 4, 7}, {2, 5, 9}};
    for (std::uint64_t seed = 1; fights.size() < 40; ++seed) {
        const auto squad = Squad(squads[seed % squads.size()], 8 + static_cast<int>(seed % 5));
        const auto opponent = Squad(squads[(seed + 2) % squads.size()], 9);
        const arena_testing::PlayedFight fight =
            arena_testing::PlayFight(*runner, squad, opponent, seed, static_cast<int>(seed % 4));
        if (!fight.result.error.empty()) {
            continue;
        }
        services::RefereeCase played;
        played.log = nlohmann::json(ToJson(fight.log));
        played.playerHeroes = HeroesJson(squad);
        played.playerSquad = SquadJson(squad);
        played.opponentHeroes = HeroesJson(opponent);
        played.opponentSquad = SquadJson(opponent);
        fights.push_back(std::move(played));
    }
    return fights;
}

void ReplayArenaFight(benchmark::State& state) {
    static const std::vector<services::RefereeCase> fights = Fights();
    referee::ArenaReplayReferee referee(arena_testing::RepoContent());
    (void)referee.Judge(fights.front());  // this thread's runner loads outside the timing
    std::vector<double> millis;
    std::size_t next = 0;
    double turns = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto verdict = referee.Judge(fights[next++ % fights.size()]);
        const auto end = std::chrono::steady_clock::now();
        if (!verdict) {
            state.SkipWithError(verdict.Message().c_str());
            break;
        }
        millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        turns += verdict->turns;
    }
    if (millis.empty()) {
        return;
    }
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
    state.counters["max_ms"] = millis.back();
    state.counters["squad_turns"] = turns / static_cast<double>(millis.size());
    state.counters["fights"] = static_cast<double>(fights.size());
}
BENCHMARK(ReplayArenaFight)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
