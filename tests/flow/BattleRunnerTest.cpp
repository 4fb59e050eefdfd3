/*
 * Plays whole battles through BattleRunner and checks the results they return. The tests describe
 * a battle as a BattleSetup, run it, and look at the outcome, the combatants' statistics, the turn
 * count and the event log. Many of them run two setups that differ in one respect and compare the
 * logs, which is the strictest check that a battle went the same way. Apart from the last test,
 * which builds runners on its own content folders, they share one runner, so a battle must leave
 * nothing behind that changes the next.
 */
#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "flow/BattleRunner.h"

namespace {

using Location = GameController::GalaxyLocation;
using Outcome = BattleResult::Outcome;

BattleHero Hero(int id, int level) {
    BattleHero hero;
    hero.id = id;
    hero.level = level;
    return hero;
}

// Builds a setup with the log switched on, since the comparisons below rest on it. The arena and
// driver tests start from the same setup and change single fields.
BattleSetup Campaign(Location location, int level, std::vector<BattleHero> squad, std::uint64_t seed, float step) {
    BattleSetup setup;
    setup.location = location;
    setup.level = level;
    setup.squad = std::move(squad);
    setup.seed = seed;
    setup.frameStep = step;
    setup.recordLog = true;
    return setup;
}

class BattleRunnerTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the game's types are registered before the
    // runner is constructed.
    static void SetUpTestSuite() {
        RegisterGameTypes();
        runner = std::make_unique<BattleRunner>();
    }
    // Destroys the runner at the end of the suite instead of leaving it to static destruction at
    // program exit.
    static void TearDownTestSuite() { runner.reset(); }
    static std::unique_ptr<BattleRunner> runner;
};
std::unique_ptr<BattleRunner> BattleRunnerTest::runner;

TEST_F(BattleRunnerTest, AShippedCampaignLevelRunsToItsResultWithItsStatistics) {
    ASSERT_EQ(runner->Error(), "");
    const BattleResult result =
        runner->Run(Campaign(Location::Mars, 0, {Hero(0, 3), Hero(1, 3), Hero(2, 3)}, 7, 0.25f));
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.outcome, Outcome::Won);
    ASSERT_EQ(result.combatants.size(), 5u);  // three heroes, the room's two enemies
    int dealt = 0;
    int taken = 0;
    for (const CombatantStats& stats : result.combatants) {
        (stats.player ? dealt : taken) += stats.damageDealt;
        // The squad averages 3 against the enemies' 1; half of that lead of 2 is added, which
        // makes level 2.
        EXPECT_EQ(stats.level, stats.player ? 3 : 2) << stats.title;  // enemies scaled from 1
        if (!stats.player) {
            EXPECT_TRUE(stats.died);
        }
    }
    int enemiesTook = 0;
    for (const CombatantStats& stats : result.combatants) {
        enemiesTook += stats.player ? 0 : stats.damageTaken;
    }
    EXPECT_EQ(dealt, enemiesTook);  // every point the squad dealt is a point the enemies lost
    EXPECT_GT(result.turns, 0);
    EXPECT_FALSE(result.log.empty());
}

// The frame step changes only how often the frames fall: on many seeds and
// several rooms, the battle, its statistics and its log stay the same.
TEST_F(BattleRunnerTest, TheOutcomeDoesNotDependOnTheFrameStep) {
    // Three rooms with eight seeds each, and two runs per seed: 48 battles in all.
    const std::vector<std::pair<Location, int>> levels = {
        {Location::Mars, 5}, {Location::Forge, 4}, {Location::Laguna, 2}};
    for (const auto& [location, level] : levels) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            const std::vector<BattleHero> squad = {Hero(3, 12), Hero(6, 12), Hero(1, 12)};
            const BattleResult fine = runner->Run(Campaign(location, level, squad, seed, 0.05f));
            const BattleResult coarse = runner->Run(Campaign(location, level, squad, seed, 0.5f));
            ASSERT_EQ(fine.error, "");
            EXPECT_EQ(fine.outcome, coarse.outcome) << "seed " << seed;
            EXPECT_EQ(fine.turns, coarse.turns) << "seed " << seed;
            EXPECT_EQ(fine.log, coarse.log) << "seed " << seed;
            // Guards the comparison itself: if the step were ignored, both runs would match
            // trivially and take equally many frames.
            EXPECT_LT(coarse.frames, fine.frames);
        }
    }
}

TEST_F(BattleRunnerTest, TheSameSeedGivesTheSameBattleAndAnotherSeedAnother) {
    const std::vector<BattleHero> squad = {Hero(0, 2), Hero(1, 2), Hero(2, 2)};
    const BattleResult first = runner->Run(Campaign(Location::Mars, 1, squad, 11, 0.25f));
    // A different level and seed on the shared runner, so that random state or leftovers carried
    // over from it would show up in the repeat of seed 11.
    runner->Run(Campaign(Location::Mars, 3, squad, 5, 0.25f));  // something else in between
    const BattleResult again = runner->Run(Campaign(Location::Mars, 1, squad, 11, 0.25f));
    const BattleResult other = runner->Run(Campaign(Location::Mars, 1, squad, 12, 0.25f));
    EXPECT_EQ(first.log, again.log);
    EXPECT_NE(first.log, other.log);
}

TEST_F(BattleRunnerTest, AnArenaMatchPutsTheOpponentsHeroesInThePlaceholders) {
    BattleSetup setup = Campaign(Location::Spaceship, 0, {Hero(0, 8), Hero(1, 8), Hero(2, 8)}, 3, 0.25f);
    setup.arenaRoom = 0;
    // An id of -1 marks an empty slot. The only real opponent stands in the second slot, yet it is
    // expected in the first placeholder: empty slots are passed over rather than using up a
    // placeholder.
    setup.opponent = {Hero(-1, 1), Hero(4, 8), Hero(-1, 1)};
    const BattleResult result = runner->Run(setup);
    ASSERT_EQ(result.error, "");
    EXPECT_NE(result.outcome, Outcome::Unfinished);
    // Stops the test before the indexing below could run past the end. The squad takes entries 0
    // to 2, so the enemies begin at 3.
    ASSERT_GE(result.combatants.size(), 6u);
    EXPECT_EQ(result.combatants[3].id, 4);  // the first placeholder
    EXPECT_EQ(result.combatants[3].level, 8);
    EXPECT_EQ(result.combatants[4].id, 918);  // the others keep the room's own
}

TEST_F(BattleRunnerTest, BadSetupsAreReportedNotRun) {
    EXPECT_EQ(runner->Run(Campaign(Location::Mars, 99, {Hero(0, 1)}, 1, 0.25f)).error, "Mars has no level 99");
    EXPECT_EQ(runner->Run(Campaign(Location::Mars, 0, {Hero(77, 1)}, 1, 0.25f)).error,
              "hero 77 is not in the hero catalog");
    // The campaign part of this setup is valid, so the arena room is the only thing left to
    // complain about.
    BattleSetup arena = Campaign(Location::Mars, 0, {Hero(0, 1)}, 1, 0.25f);
    arena.arenaRoom = 9;
    arena.opponent = {Hero(1, 1)};
    EXPECT_EQ(runner->Run(arena).error, "there is no arena room 9");
    EXPECT_EQ(BattleRunner::ParseLocation("Forge"), Location::Forge);
    EXPECT_EQ(BattleRunner::ParseLocation("Earth"), std::nullopt);
}

// Plays the squad's turns as a replay would: the first player turn switches
// auto battle on, or surrenders.
class SwitchOrSurrender : public BattleDriver {
public:
    explicit SwitchOrSurrender(bool surrender) : m_surrender(surrender) {}
    void PlayerTurn(RoomController& room, HeroController&) override {
        ++playerTurns;
        if (m_surrender) {
            room.Surrender();
        } else {
            // With auto battle on, later squad turns no longer reach the driver, so playerTurns
            // stays at 1.
            room.SwitchAutoBattle();
        }
    }
    int playerTurns = 0;

private:
    bool m_surrender;
};

TEST_F(BattleRunnerTest, ADriverPlaysTheSquadsTurnsInsteadOfAutoBattle) {
    const BattleSetup automatic = Campaign(Location::Mars, 2, {Hero(0, 5), Hero(2, 5), Hero(1, 5)}, 3, 1.0f);
    const BattleResult reference = runner->Run(automatic);
    ASSERT_EQ(reference.error, "");

    SwitchOrSurrender switcher(false);
    BattleSetup switched = automatic;
    // The setup holds a plain pointer, so the driver has to outlive the run.
    switched.driver = &switcher;
    const BattleResult sameBattle = runner->Run(switched);
    EXPECT_EQ(switcher.playerTurns, 1);  // from then on auto battle plays
    EXPECT_EQ(sameBattle.outcome, reference.outcome);
    // The switch comes during the first player turn and must cost nothing: no extra event and no
    // different random draw, or the logs would part.
    EXPECT_EQ(sameBattle.log, reference.log);

    SwitchOrSurrender quitter(true);
    BattleSetup surrendered = automatic;
    surrendered.driver = &quitter;
    const BattleResult lost = runner->Run(surrendered);
    EXPECT_EQ(quitter.playerTurns, 1);
    EXPECT_EQ(lost.outcome, Outcome::Lost);
    EXPECT_EQ(lost.turns, 1);
}

// The runner reads the catalogs from the content alone: without the game
// scene the same battle comes out, event for event.
TEST_F(BattleRunnerTest, ABattleNeedsNoGameScene) {
    namespace fs = std::filesystem;
    const fs::path frozen = fs::path(STARSQUAD_SOURCE_DIR) / "tests/tools/fixtures/frozen/content";
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const fs::path sceneless =
        fs::temp_directory_path() / ("starsquad_sceneless_content-" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left; otherwise the copy would
    // meet existing files.
    fs::remove_all(sceneless);
    fs::copy(frozen, sceneless, fs::copy_options::recursive);
    fs::remove_all(sceneless / "Scenes");

    const BattleSetup setup = Campaign(Location::Mars, 1, {Hero(0, 4), Hero(2, 4), Hero(1, 4)}, 11, 1.0f);
    const BattleResult withScene = BattleRunner(frozen).Run(setup);
    const BattleResult withoutScene = BattleRunner(sceneless).Run(setup);
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // folder behind.
    fs::remove_all(sceneless);
    ASSERT_EQ(withScene.error, "");
    ASSERT_EQ(withoutScene.error, "");
    // Without this, two battles that both stopped early could agree and still pass.
    EXPECT_NE(withScene.outcome, Outcome::Unfinished);
    EXPECT_EQ(withoutScene.outcome, withScene.outcome);
    EXPECT_EQ(withoutScene.log, withScene.log);
}

}  // namespace
