#include "profile/records/BalanceInfo.h"

#include "profile/records/LenientJson.h"

namespace {
// One list of the fields, in their stored order, for both directions.
template <class Balance, class Visit>
void VisitBalance(Balance& b, Visit&& visit) {
    visit("challengesCurrencyBase", b.challengesCurrencyBase);
    visit("challengesCurrencyCoef", b.challengesCurrencyCoef);
    visit("expForAliveHeroModArena", b.expForAliveHeroModArena);
    visit("currencyModArena", b.currencyModArena);
    visit("currencyModCampaign", b.currencyModCampaign);
    visit("expModArena", b.expModArena);
    visit("expModCampaign", b.expModCampaign);
    visit("initialCurrencyCount", b.initialCurrencyCount);
    visit("initArenaRating", b.initArenaRating);
    visit("ratingPerLossMin", b.ratingPerLossMin);
    visit("ratingPerVictoryMin", b.ratingPerVictoryMin);
    visit("matchmakingGapMin", b.matchmakingGapMin);
    visit("ratingPerRatingDiffMod", b.ratingPerRatingDiffMod);
    visit("upgradeCostMod", b.upgradeCostMod);
    visit("upgradeCostModRare", b.upgradeCostModRare);
    visit("upgradeCostModEpic", b.upgradeCostModEpic);
    visit("upgradeCostModLegendary", b.upgradeCostModLegendary);
    visit("version", b.version);
}
}  // namespace

nlohmann::ordered_json ToJson(const BalanceInfo& balance) {
    nlohmann::ordered_json json;
    VisitBalance(balance, [&](const char* key, const auto& field) { json[key] = field; });
    return json;
}

BalanceInfo BalanceInfoFromJson(const nlohmann::json& json) {
    BalanceInfo balance;
    VisitBalance(balance, [&](const char* key, auto& field) { records::ReadField(json, key, field); });
    return balance;
}
