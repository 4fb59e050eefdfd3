// The reward arithmetic of the battle flow at its edges, in single precision.

#include "flow/BattleRewards.h"
#include "profile/records/BalanceInfo.h"

#include <gtest/gtest.h>

namespace {

// Fixed tuning numbers, so the expected results below can be worked out by hand. Callers get their
// own copy, so a test may change a modifier freely.
BalanceInfo Balance() {
    BalanceInfo b;
    b.ratingPerVictoryMin = 15;
    b.ratingPerLossMin = 10;
    b.ratingPerRatingDiffMod = 0.1f;
    b.expModArena = 1.2f;
    b.expForAliveHeroModArena = 0.25f;
    b.expModCampaign = 1.0f;
    return b;
}

TEST(BattleRewards, ArenaCreditBoundsRoundUpTheSinglePrecisionProducts) {
    struct Case {
        int rating, low, high;
    };
    // The expected pairs fit 0.3 and 0.4 of the rating, with ratings under 400 raised to 400.
    // Single precision shows at 400: 0.3f x 400 lands just above 120 and rounds up to 121, while
    // 0.3f x 1000 comes out at exactly 300.
    for (const Case c : {Case{400, 121, 160}, Case{-50, 121, 160}, Case{399, 121, 160}, Case{1000, 300, 400},
                         Case{1001, 301, 401}, Case{2000, 600, 800}}) {
        const rewards::CreditBounds bounds = rewards::ArenaCreditBounds(c.rating);
        EXPECT_EQ(bounds.low, c.low) << c.rating;
        EXPECT_EQ(bounds.high, c.high) << c.rating;
    }
}

TEST(BattleRewards, ExperienceGrowsWithTheHeroesStillStanding) {
    BalanceInfo b = Balance();
    struct Case {
        float mod;
        int base, alive, gain;
    };
    // These gains fit base x mod x (1 + 0.2 x alive), rounded up at the end: 7 x 1.4 = 9.8 gives
    // 10.
    for (const Case c : {Case{1.0f, 100, 3, 160}, Case{1.0f, 100, 1, 120}, Case{1.0f, 100, 0, 100},
                         Case{1.5f, 100, 3, 240}, Case{1.0f, 7, 2, 10}, Case{0.8f, 50, 2, 56}}) {
        b.expModCampaign = c.mod;
        EXPECT_EQ(rewards::CampaignExperience(b, c.base, c.alive), c.gain) << c.mod << " " << c.base << " " << c.alive;
    }
    // Arena: ceil(1.2 x 121 = 145.2, x (0.25 x 3 + 1 = 1.75) = 254.1).
    EXPECT_EQ(rewards::ArenaExperience(b, 121, 3), 255);
    EXPECT_EQ(rewards::ArenaExperience(b, 300, 0), 360);
}

TEST(BattleRewards, ArenaRatingChangesHaveTheirFloorsOnBothSides) {
    const BalanceInfo b = Balance();
    struct Case {
        int player, opponent, victory, loss;
    };
    // A tenth of the rating gap, rounded up, counts once it exceeds the floor: 1151 against 1000
    // gives 15.1, so 16 instead of 15.
    for (const Case c : {Case{1000, 1200, 20, 10}, Case{1000, 1000, 15, 10}, Case{1000, 800, 15, 20},
                         Case{1000, 1151, 16, 10}, Case{5, 0, 15, 10}}) {
        EXPECT_EQ(rewards::ArenaVictoryRatingChange(b, c.player, c.opponent), c.victory) << c.player << " " << c.opponent;
        EXPECT_EQ(rewards::ArenaLossRatingChange(b, c.player, c.opponent), c.loss) << c.player << " " << c.opponent;
    }
    // A heavy loss has no lower bound: 5 - 10 leaves the player below zero.
    EXPECT_EQ(5 - rewards::ArenaLossRatingChange(b, 5, 0), -5);
}

TEST(BattleRewards, CreditsAndTheStarBonusRoundUp) {
    // 1.5 x 121 = 181.5 becomes 182.
    EXPECT_EQ(rewards::GrantedCredits(1.5f, 121), 182);
    EXPECT_EQ(rewards::GrantedCredits(1.0f, 0), 0);
    // Each star adds a fifth of the base: 50 x 1.4 = 70.
    EXPECT_EQ(rewards::ExperienceWithStars(50, 2), 70);
    EXPECT_EQ(rewards::ExperienceWithStars(100, 3), 160);
    EXPECT_EQ(rewards::ExperienceWithStars(25, 3), 40);
    EXPECT_EQ(rewards::ExperienceWithStars(25, 0), 25);
}

}  // namespace
