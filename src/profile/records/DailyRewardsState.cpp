/*
 * Stores the claimed day indices as an array; an absent list is written as [], and a missing key
 * reads back as absent.
 */
#include "profile/records/DailyRewardsState.h"

#include "profile/records/LenientJson.h"

nlohmann::ordered_json ToJson(const DailyRewardsState& state) {
    nlohmann::ordered_json json;
    json["claimedSlots"] = state.claimedSlots.value_or(std::vector<int>{});
    return json;
}

DailyRewardsState DailyRewardsStateFromJson(const nlohmann::json& json) {
    DailyRewardsState state;
    records::ReadField(json, "claimedSlots", state.claimedSlots);
    return state;
}
