#pragma once
// The reward arithmetic of a won or lost battle, one formula per function so
// each can be checked alone. Single precision throughout, rounded where the
// rules round (a product of 32-bit floats rounded up), so the edges stay
// exact: 400 x 0.3f is 120.000008f, whose ceiling is 121.

struct BalanceInfo;

namespace rewards {

// Arena rating change of a victory: at least `ratingPerVictoryMin`, more for
// beating a stronger opponent.
int ArenaVictoryRatingChange(const BalanceInfo& balance, int playerRating, int opponentRating);
// Arena rating change of a defeat (taken from the player): at least
// `ratingPerLossMin`, more for losing to a weaker opponent.
int ArenaLossRatingChange(const BalanceInfo& balance, int playerRating, int opponentRating);

// The arena's credit bounds after a victory: base = max(400, rating),
// low = ceil(base x 0.3), high = ceil(base x 0.4).
struct CreditBounds {
    int low = 0;
    int high = 0;
};
CreditBounds ArenaCreditBounds(int playerRating);

// Credits granted for a draw `draw`: ceil(mod x draw).
int GrantedCredits(float mod, int draw);

// Experience each squad hero gains: in the arena from the low credit bound
// and the heroes still standing; in the campaign from the room's base
// experience and the heroes still standing.
int ArenaExperience(const BalanceInfo& balance, int lowCreditBound, int aliveHeroes);
int CampaignExperience(const BalanceInfo& balance, int baseExperience, int aliveHeroes);

// The star bonus on a campaign level's experience: exp + ceil(exp x stars x
// 0.2), what CampaignExperience grants at a modifier of 1.
int ExperienceWithStars(int experience, int stars);

}  // namespace rewards
