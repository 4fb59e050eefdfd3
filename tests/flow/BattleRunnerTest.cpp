#include <gmock/gmock.h>

#include "flow/BattleRunner.h"

namespace {

BattleHero Hero(int id, int level) {
    BattleHero hero;
    hero.id = id;
    hero.level = level;
    return hero;
}

BattleSetup Mars(int level, std::uint64_t seed, float step) {
    BattleSetup setup;
    setup.location = GameController::GalaxyLocation::Mars;
    setup.level = level;
    setup.squad = {Hero(0, 3), Hero(1, 3), Hero(2, 3)};
    setup.seed = seed;
    setup.frameStep = step;
    setup.recordLog = true;
    return setup;
}

TEST(BattleRunnerTest, AShippedCampaignLevelRunsToItsResult) {
    BattleRunner runner;
    ASSERT_EQ(runner.Error(), "");
    const BattleResult result = runner.Run(Mars(0, 7, 0.25f));
    EXPECT_EQ(result.error, "");
    for (const auto& line : result.log) {
        std::printf("%s\n", line.c_str());
    }
    EXPECT_NE(result.outcome, BattleResult::Outcome::Unfinished);
}

}  // namespace
