/*
 * Computes rating, credits and experience from the arguments alone, with Ceil as the common
 * rounding.
 */
#include "flow/BattleRewards.h"

#include <algorithm>
#include <cmath>

#include "profile/records/BalanceInfo.h"

namespace rewards {
namespace {

// Rounds towards positive infinity, so a negative value moves closer to zero: -2.5 becomes -2.
int Ceil(float value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace

int ArenaVictoryRatingChange(const BalanceInfo& balance, int playerRating, int opponentRating) {
    const int difference = opponentRating - playerRating;
    // With a minimum of 5 and a modifier of 0.25, 1000 against 1040 gives 10; against 900 the
    // product is -25 and the minimum 5 holds.
    return std::max(balance.ratingPerVictoryMin, Ceil(balance.ratingPerRatingDiffMod * static_cast<float>(difference)));
}

int ArenaLossRatingChange(const BalanceInfo& balance, int playerRating, int opponentRating) {
    const int difference = playerRating - opponentRating;
    return std::max(balance.ratingPerLossMin, Ceil(balance.ratingPerRatingDiffMod * static_cast<float>(difference)));
}

CreditBounds ArenaCreditBounds(int playerRating) {
    const float base = static_cast<float>(std::max(400, playerRating));
    return {Ceil(base * 0.3f), Ceil(base * 0.4f)};
}

int GrantedCredits(float mod, int draw) {
    return Ceil(mod * static_cast<float>(draw));
}

int ArenaExperience(const BalanceInfo& balance, int lowCreditBound, int aliveHeroes) {
    const float base = balance.expModArena * static_cast<float>(lowCreditBound);
    // The added 1 keeps the base whole when no hero is left standing.
    const float alive = balance.expForAliveHeroModArena * static_cast<float>(aliveHeroes) + 1.0f;
    return Ceil(base * alive);
}

int CampaignExperience(const BalanceInfo& balance, int baseExperience, int aliveHeroes) {
    // Rounded up twice, bonus first: base 12 with 2 alive gives 4.8, so 5; at modifier 1.5, 17
    // becomes 25.5, so 26.
    const int bonus = Ceil(static_cast<float>(baseExperience) * 0.2f * static_cast<float>(aliveHeroes));
    return Ceil(balance.expModCampaign * static_cast<float>(baseExperience + bonus));
}

int ExperienceWithStars(int experience, int stars) {
    return experience + Ceil(static_cast<float>(experience * stars) * 0.2f);
}

}  // namespace rewards
