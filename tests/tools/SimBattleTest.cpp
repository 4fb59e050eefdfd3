/*
 * Tests the battle simulator from two sides: through its binary, whose output is captured over a
 * pipe, and through the backend and summary code called directly. The binary's tests read its text
 * or JSON and check that it is repeatable, consistent and the same on several threads; the direct
 * ones compare battles across frame steps and summaries across two ways of loading. The fight log
 * test joins both sides, playing a fight in this process and having the binary replay it from a
 * file. Bad input is checked by exit status and message.
 */
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Paths.h"
#include "tests/support/ArenaFightLogs.h"
#include "tools/sim/Batch.h"
#include "tools/sim/ContentSummary.h"
#include "tools/sim/GameBackend.h"
#include "tools/sim/Match.h"

namespace {

using nlohmann::json;

// Runs the simulator binary on the shipped content; standard output only.
std::string RunSim(const std::string& arguments) {
    const std::string command = std::string(STARSQUAD_SIM_BINARY) + " --quiet " + arguments + " 2>/dev/null";
    // If popen fails the pointer is null, the read loop is skipped and the result is empty; pclose
    // is not called on null. The exit status is dropped here, so a failed run shows only as empty
    // or partial text.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        out += buffer.data();
    }
    return out;
}

// Exit status and standard error of the simulator.
std::pair<int, std::string> RunSimStatus(const std::string& arguments) {
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is sent to /dev/null. Swapped, both would be discarded.
    const std::string command = std::string(STARSQUAD_SIM_BINARY) + " " + arguments + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string err;
    std::array<char, 4096> buffer{};
    while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        err += buffer.data();
    }
    // Closed only after reading to the end, since pclose waits for the command to finish. If popen
    // failed, the status -1 does not count as a normal exit, so the caller gets -1 as well.
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

sim::SquadMember Member(int id, int level) {
    sim::SquadMember member;
    member.id = id;
    member.level = level;
    // Ten levels to each upgrade level, by integer division: level 10 gives 0, level 11 gives 1
    // and level 60 gives 5.
    member.upgradeLevel = (level - 1) / 10;
    return member;
}

TEST(SimBattle, ReplayIsTheSameBattleByteForByte) {
    const std::string arguments = "--location Mars --level 1 --squad 0,2,1 --hero-levels 3,3,3 --replay 2 --seed 11";
    const std::string first = RunSim(arguments);
    // The second run is a new process, so nothing can carry over from the first but the arguments.
    EXPECT_EQ(RunSim(arguments), first);
    EXPECT_THAT(first, ::testing::HasSubstr("turn 1: "));
    EXPECT_THAT(first, ::testing::HasSubstr(" uses "));
    EXPECT_THAT(first, ::testing::HasSubstr("result: "));
    // Only the run number differs, 3 instead of 2 under the same batch seed, so the run number
    // must count in the battle.
    EXPECT_NE(RunSim("--location Mars --level 1 --squad 0,2,1 --hero-levels 3,3,3 --replay 3 --seed 11"), first)
        << "another run is another battle";
}

// Waits end at their own game time whatever the frame step, so a coarse step
// plays every battle exactly as a fine one: same events at the same times.
TEST(SimBattle, OutcomeDoesNotDependOnTheFrameStep) {
    auto backend = sim::MakeGameBackend(engine::DefaultContentRoot());
    sim::MatchSetup setup;
    setup.location = "Mars";
    setup.level = 3;  // crawlers that bleed the squad: deaths at turn starts, wins and losses
    setup.squad = {Member(0, 4), Member(2, 4), Member(1, 4)};
    // The logs are compared below, so they have to be recorded.
    setup.recordLog = true;
    int wins = 0;
    int losses = 0;
    for (int run = 0; run < 20; ++run) {
        setup.frameStep = 1.0f;
        // Both steps get the same run seed, leaving the frame step as the only difference in the
        // setup. The seed changes with each run, so the loop covers 20 seeds.
        const sim::MatchResult coarse = backend->Run(setup, sim::RunSeed(5, run));
        setup.frameStep = 0.05f;
        const sim::MatchResult fine = backend->Run(setup, sim::RunSeed(5, run));
        ASSERT_TRUE(coarse.error.empty()) << coarse.error;
        EXPECT_EQ(coarse.outcome, fine.outcome) << "run " << run;
        EXPECT_EQ(coarse.turns, fine.turns) << "run " << run;
        EXPECT_EQ(coarse.log, fine.log) << "run " << run;
        // Stops the test on a mismatch, because the loop below indexes both lists by the first
        // one's size.
        ASSERT_EQ(coarse.combatants.size(), fine.combatants.size());
        for (std::size_t i = 0; i < coarse.combatants.size(); ++i) {
            EXPECT_EQ(coarse.combatants[i].damageDealt, fine.combatants[i].damageDealt) << run << " " << i;
            EXPECT_EQ(coarse.combatants[i].damageTaken, fine.combatants[i].damageTaken) << run << " " << i;
            EXPECT_EQ(coarse.combatants[i].healingDone, fine.combatants[i].healingDone) << run << " " << i;
            EXPECT_EQ(coarse.combatants[i].died, fine.combatants[i].died) << run << " " << i;
        }
        // Shows that the frame step took effect: if it were ignored, both battles would take the
        // same number of frames and the comparisons above would prove nothing.
        EXPECT_LT(coarse.frames, fine.frames);
        wins += coarse.outcome == sim::Outcome::Won ? 1 : 0;
        losses += coarse.outcome == sim::Outcome::Lost ? 1 : 0;
    }
    // Both outcomes have to occur, or the equality checks would cover only one way for a battle to
    // end.
    EXPECT_GT(wins, 0) << "the fixture should win some battles and lose others";
    EXPECT_GT(losses, 0);
}

TEST(SimBattle, JsonCarriesTheFiguresOfACampaignBatch) {
    // If the simulator prints nothing, json::parse throws and the test fails here. The -1 is an
    // empty slot, yet it still takes a place in the list of levels: hero 0 has level 2, the slot 1
    // and hero 2 level 2.
    const json out =
        json::parse(RunSim("--location Mars --level 0 --squad 0,-1,2 --hero-levels 2,1,2 --runs 4 "
                           "--seed 3 --json"));
    EXPECT_EQ(out["matchup"]["location"], "Mars");
    EXPECT_EQ(out["matchup"]["level"], 0);
    EXPECT_EQ(out["seed"], 3);
    EXPECT_EQ(out["runs"], 4);
    // Each of the 4 runs must be counted under exactly one of the three results.
    EXPECT_EQ(out["wins"].get<int>() + out["losses"].get<int>() + out["unfinished"].get<int>(), 4);
    const double rate = out["winRate"];
    // The bounds may equal the rate, which leaves room for a batch that is all wins or all losses.
    EXPECT_LE(out["winRateInterval"]["low"].get<double>(), rate);
    EXPECT_GE(out["winRateInterval"]["high"].get<double>(), rate);
    for (const char* key : {"mean", "median", "p90"}) {
        EXPECT_GT(out["turns"][key].get<double>(), 0.0) << key;
    }
    std::vector<int> squadIds;
    for (const json& c : out["combatants"]) {
        for (const char* key : {"damageDealt", "damageTaken", "healingDone", "deaths", "deathRate", "title"}) {
            EXPECT_TRUE(c.contains(key)) << key;
        }
        if (c["side"] == "squad") {
            squadIds.push_back(c["id"]);
        }
    }
    EXPECT_THAT(squadIds, ::testing::ElementsAre(0, 2)) << "the empty slot spawns nobody";
    EXPECT_GT(out["combatants"][0]["damageDealt"].get<double>(), 0.0);
}

TEST(SimBattle, ArenaMatchUpFightsTheOpponentsHeroes) {
    const json out =
        json::parse(RunSim("--arena-room 0 --squad 0,1,2 --hero-levels 8,8,8 --opponent-squad 4,5,6 "
                           "--opponent-levels 8,8,8 --runs 3 --seed 9 --json"));
    EXPECT_EQ(out["matchup"]["arenaRoom"], 0);
    EXPECT_EQ(out["runs"], 3);
    EXPECT_EQ(out["unfinished"], 0);
    std::vector<std::pair<int, int>> enemies;
    for (const json& c : out["combatants"]) {
        if (c["side"] == "enemy") {
            enemies.emplace_back(c["id"], c["level"]);
        }
    }
    // ElementsAre also checks the order, so the opponents must be listed in the order of their
    // slots, each with its own level.
    EXPECT_THAT(enemies, ::testing::ElementsAre(std::pair(4, 8), std::pair(5, 8), std::pair(6, 8)));
}

// A batch on several threads is the batch on one, figure for figure.
TEST(SimBattle, ThreadsGiveTheResultsOfOneThread) {
    const std::string batch = "--location Mars --level 3 --squad 0,2,1 --hero-levels 8,8,8 --runs 24 --seed 4 --json";
    const std::string one = RunSim(batch + " --threads 1");
    // Two failed runs would both give empty text and compare equal.
    ASSERT_FALSE(one.empty());
    // The whole JSON text is compared, so nothing that depends on the thread count or on timing
    // may appear in it.
    EXPECT_EQ(RunSim(batch + " --threads 3"), one);
}

// Every fact of the summary, one line each, to compare two summaries.
std::vector<std::string> SummaryLines(const sim::ContentSummary& summary) {
    std::vector<std::string> lines;
    for (const sim::LevelInfo& level : summary.levels) {
        // Location, index, experience and money range come first, then one part per enemy after a
        // bar. Order counts when summaries are compared, both of the levels and of the enemies
        // within one.
        std::string line = level.location + " " + std::to_string(level.index) + " exp " +
                           std::to_string(level.expReward) + " money " + std::to_string(level.minMoney) + "-" +
                           std::to_string(level.maxMoney);
        for (const sim::EnemyInfo& enemy : level.enemies) {
            line += " | " + std::to_string(enemy.id) + " " + enemy.title + " " + std::to_string(enemy.baseLevel);
        }
        lines.push_back(line);
    }
    for (const sim::HeroInfo& hero : summary.heroes) {
        std::string line = "hero " + std::to_string(hero.id) + " " + hero.title + " " + std::to_string(hero.rarity) +
                           " " + std::to_string(hero.cost) + (hero.crafted ? " crafted" : "");
        for (const sim::SkillInfo& skill : hero.skills) {
            line += " | " + skill.title + " " + std::to_string(skill.upgradable) + " " + std::to_string(skill.maxLevel);
        }
        lines.push_back(line);
    }
    // This line is added even when there are no levels or heroes, so the result is never empty.
    lines.push_back("arena rooms " + std::to_string(summary.arenaRooms));
    return lines;
}

// The simulator reads its summary from the first backend's loaded catalogs
// (whose templates are stripped for unseen battles): the facts are those of
// a load of its own.
TEST(SimBattle, TheSummaryOfABackendsCatalogsIsTheContentsOwn) {
    const sim::ContentSummary own = sim::ReadContentSummary(engine::DefaultContentRoot());
    sim::GameBattleBackend backend(engine::DefaultContentRoot());
    const sim::ContentSummary fromBackend = backend.Summary();
    // Guards against two summaries that match only because neither holds any levels.
    ASSERT_GT(own.levels.size(), 20u);
    EXPECT_EQ(SummaryLines(fromBackend), SummaryLines(own));
}

// Match-ups the game could not have, and command-line mistakes, are refused
// with a message and status 2 before anything runs.
// An arena fight's input log prints as its battle, turn by turn, with the
// result the arena settles it by; one that does not replay is refused.
TEST(SimBattle, AFightLogPrintsItsBattleTurnByTurn) {
    const std::unique_ptr<BattleRunner> runner = arena_testing::MakeRunner();
    // The fields of each hero are id, level, upgrade level, skill levels and items; nobody carries
    // an item here.
    const std::vector<LoggedHero> squad = {
        {0, 6, 0, {1, 1, 1}, {}}, {1, 6, 0, {1, 1, 1}, {}}, {2, 6, 0, {1, 1, 1}, {}}};
    const std::vector<LoggedHero> rivals = {{3, 6, 0, {1, 1, 1}, {}}, {4, 6, 0, {1, 1, 1}, {}}};
    // Seed 5 with two manual turns: PlayFight logs a skill choice for squad turns 1 and 2, then an
    // input that switches to auto battle for the first later turn it is asked about.
    const arena_testing::PlayedFight fight = arena_testing::PlayFight(*runner, squad, rivals, 5, 2);
    ASSERT_TRUE(fight.result.error.empty()) << fight.result.error;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ss_sim_fight_log.json";
    // Opening with "w" empties the file, so the second call replaces the first log. Closing it
    // flushes the text before the simulator reads it.
    const auto write = [&file](const nlohmann::ordered_json& log) {
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fputs(log.dump().c_str(), out);
        std::fclose(out);
    };
    write(ToJson(fight.log));
    const std::string printed = RunSim("--replay-log " + file.string());
    const char* outcome = fight.result.outcome == BattleResult::Outcome::Won ? "won" : "lost";
    EXPECT_THAT(printed, ::testing::HasSubstr("result: " + std::string(outcome) + " after " +
                                              std::to_string(fight.result.turns) + " squad turns"));
    EXPECT_THAT(printed, ::testing::HasSubstr("seed 5"));
    EXPECT_GT(std::count(printed.begin(), printed.end(), '\n'), 10) << printed;

    nlohmann::ordered_json tampered = ToJson(fight.log);
    // The first input is a skill choice, since turn 1 falls within the manual turns. PlayFight
    // goes no higher than skill 6, so 99 is not a choice it could have logged.
    tampered["inputs"][0]["skill"] = 99;
    write(tampered);
    const auto [status, err] = RunSimStatus("--replay-log " + file.string());
    // The file is removed only now because both runs of the simulator read it.
    std::filesystem::remove(file);
    // A log that does not replay ends with status 1, while the refused arguments in the next test
    // end with 2.
    EXPECT_EQ(status, 1);
    EXPECT_THAT(err, ::testing::HasSubstr("does not replay"));
}

TEST(SimBattle, RefusesWhatTheGameCouldNotField) {
    // Each message is matched as a part of standard error, so the text around it may change. In
    // the upgrade case, level 25 is above the cap of 20 for upgrade level 1; Member would give
    // that hero upgrade level 2.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--location Mars --squad 0,1,2,3", "at most 3 slots"},
        {"--location Mars --squad -1,-1,-1", "the squad has no hero"},
        {"--location Mars --hero-levels 61", "level 61 is outside 1 to 60"},
        {"--location Mars --hero-levels 25 --upgrade-levels 1", "above the cap 20 of upgrade level 1"},
        {"--location Mars --upgrade-levels 6", "upgrade level 6 is outside 0 to 5"},
        {"--arena-room 0 --squad 0,1,2", "needs an opponent"},
        {"--arena-room 0 --opponent-squad 4,5,6 --opponent-levels 99", "level 99 is outside"},
        {"--location Mars --level 99", "Mars has levels 0 to"},
        {"--location Nowhere", "no such location"},
        {"--runs 0 --location Mars", "--runs"},
        {"--no-such-option", "no-such-option"},
        {"--check --content /nonexistent-folder", "--content"},
    };
    for (const auto& c : cases) {
        const auto [status, err] = RunSimStatus(c.arguments);
        EXPECT_EQ(status, 2) << c.arguments;
        EXPECT_THAT(err, ::testing::HasSubstr(c.message)) << c.arguments;
    }
    // An empty folder is no content to check.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "ss_sim_empty_content";
    // A folder left by an earlier run is no error here.
    std::filesystem::create_directories(empty);
    // Unlike the nonexistent folder in the table, this path exists, so it is the lack of content
    // that gets refused.
    const auto [status, err] = RunSimStatus("--check --content " + empty.string());
    std::filesystem::remove(empty);
    EXPECT_EQ(status, 2);
    EXPECT_THAT(err, ::testing::HasSubstr("holds no content"));
}

}  // namespace
