/*
 * Turns the balance constants into JSON and back through one shared visitor, so both directions
 * use the same keys and order. Reading starts from a copy of the seeded balance, which is parsed
 * once and then kept, and overwrites the fields that the given JSON holds in readable form. Keys
 * that fall back to the seed are gathered and logged in a single warning.
 */
#include "profile/records/BalanceInfo.h"

#include <string>
#include <type_traits>

#include <spdlog/spdlog.h>

#include "profile/records/LenientJson.h"
#include "services/DefaultBalance.h"

namespace {
// One list of the fields, in their stored order, for both directions.
template <class Balance, class Visit>
void VisitBalance(Balance& b, Visit&& visit) {
    // A field left out of this list is neither written nor read, not even from the seed, so it
    // would stay at its initial 0.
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

const BalanceInfo& SeededBalanceInfo() {
    // Built on the first call and once only, even when several threads ask together. parse()
    // throws on malformed text; the next call then tries again.
    static const BalanceInfo seeded = [] {
        BalanceInfo balance;
        const nlohmann::json json = nlohmann::json::parse(services::SeededBalanceJson);
        VisitBalance(balance, [&](const char* key, auto& field) { records::ReadField(json, key, field); });
        return balance;
    }();
    return seeded;
}

BalanceInfo BalanceInfoFromJson(const nlohmann::json& json) {
    BalanceInfo balance = SeededBalanceInfo();
    std::string missing;
    VisitBalance(balance, [&](const char* key, auto& field) {
        const auto found = json.is_object() ? json.find(key) : json.end();
        // ReadField gives no sign of failure, so the same reader is asked first. The field's type
        // picks it: 1.5 is readable for a float, but for an int it counts as missing and the
        // seeded value stays.
        const bool readable =
            json.is_object() && found != json.end() &&
            (std::is_same_v<std::decay_t<decltype(field)>, int> ? records::LenientInt64(*found).has_value()
                                                                : records::LenientFloat(*found).has_value());
        if (readable) {
            records::ReadField(json, key, field);
        } else {
            missing += (missing.empty() ? "" : ", ") + std::string(key);
        }
    });
    if (!missing.empty()) {
        spdlog::warn("the stored balance lacks or cannot be read at {}: the seeded values are used there", missing);
    }
    return balance;
}
