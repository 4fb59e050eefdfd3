#pragma once
// The game-balance constants ("balance"), kept by the operators and
// replaced live when they change. A value the stored record lacks, or holds
// in a form that cannot be read, is the seeded one (seed/balance.json), so a
// broken record never gives new players 0 credits or a rating of 0.

#include <nlohmann/json.hpp>

struct BalanceInfo {
    int challengesCurrencyBase = 0;
    float challengesCurrencyCoef = 0.0f;
    float expForAliveHeroModArena = 0.0f;
    float currencyModArena = 0.0f;
    float currencyModCampaign = 0.0f;
    float expModArena = 0.0f;
    float expModCampaign = 0.0f;
    int initialCurrencyCount = 0;
    int initArenaRating = 0;
    int ratingPerLossMin = 0;
    int ratingPerVictoryMin = 0;
    int matchmakingGapMin = 0;
    float ratingPerRatingDiffMod = 0.0f;
    float upgradeCostMod = 0.0f;
    float upgradeCostModRare = 0.0f;
    float upgradeCostModEpic = 0.0f;
    float upgradeCostModLegendary = 0.0f;
    int version = 0;
};

nlohmann::ordered_json ToJson(const BalanceInfo& balance);
// Logs the values it had to take from the seeded record.
BalanceInfo BalanceInfoFromJson(const nlohmann::json& json);
const BalanceInfo& SeededBalanceInfo();
