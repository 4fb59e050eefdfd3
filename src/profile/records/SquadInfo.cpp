/*
 * Stores the squad's hero ids in cell order; an absent squad is written as [], and a missing key
 * reads as absent.
 */
#include "profile/records/SquadInfo.h"

#include "profile/records/LenientJson.h"

nlohmann::ordered_json ToJson(const SquadInfo& squad) {
    nlohmann::ordered_json json;
    json["squadHeroes"] = squad.squadHeroes.value_or(std::vector<int>{});
    return json;
}

SquadInfo SquadInfoFromJson(const nlohmann::json& json) {
    SquadInfo squad;
    records::ReadField(json, "squadHeroes", squad.squadHeroes);
    return squad;
}
