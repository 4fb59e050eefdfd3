// The level cells' texts at their rounding edges.

#include <gtest/gtest.h>

#include "screens/LevelInfoCell.h"
#include "screens/LevelSelectionScreen.h"

namespace {

// Whole products must stay put, 25 x 1.6 = 40 and not 41, while any fraction goes up: 13 x 1.6 =
// 20.8 gives 21.
TEST(LevelSelection, TheExperienceRangeTopsAtTheRewardTimesOnePointSixRoundedUp) {
    struct Case {
        int reward, top;
    } const cases[] = {{25, 40}, {13, 21}, {100, 160}, {66, 106}, {0, 0}, {1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelSelectionScreen::MaxExpReward(c.reward), c.top) << c.reward;
    }
}

// Zero and negative counts both mean no result; a single turn still reads "turns".
TEST(LevelSelection, TheBestResultNamesTheTurnsOrNone) {
    EXPECT_EQ(LevelInfoCell::BestResultText(0), "Best result: none");
    EXPECT_EQ(LevelInfoCell::BestResultText(-3), "Best result: none");
    EXPECT_EQ(LevelInfoCell::BestResultText(1), "Best result: 1 turns");
    EXPECT_EQ(LevelInfoCell::BestResultText(7), "Best result: 7 turns");
}

}  // namespace
