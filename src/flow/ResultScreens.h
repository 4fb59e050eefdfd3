#pragma once

#include <string>
// What the battle flow hands the victory screen (a screen module implements
// it on the screen's object): the stars and which buttons make sense, then
// the rewards to count up.

class VictoryResult {
public:
    virtual ~VictoryResult() = default;
    // `stars`: player heroes still standing; `firstMission`: the first fight or
    // an arena fight (both on the ship), where neither replay nor next applies.
    virtual void SetStarsCount(int stars, bool firstMission) = 0;
    // The experience counted up first (a campaign level's base experience),
    // the experience each squad hero was granted (shown once the stars have
    // flown in), the credits granted and the dropped item id (-1: none).
    virtual void SetRewards(int exp, int grantedExp, int coins, int itemID) = 0;
    // An arena result's rating before and after it; hidden for other fights.
    virtual void SetRatingChange(bool arena, int before, int after) = 0;
};

// How an arena result moved the rating: "ARENA RATING 1000 -> 990 (-10)".
inline std::string RatingChangeText(int before, int after) {
    const int change = after - before;
    return "ARENA RATING " + std::to_string(before) + " -> " + std::to_string(after) + " (" + (change >= 0 ? "+" : "") +
           std::to_string(change) + ")";
}
