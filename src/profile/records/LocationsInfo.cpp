/*
 * Stores the level counts in index order; reading neither pads nor cuts the list, so its length is
 * whatever was readable.
 */
#include "profile/records/LocationsInfo.h"

#include "profile/records/LenientJson.h"

nlohmann::ordered_json ToJson(const LocationsInfo& locations) {
    nlohmann::ordered_json json;
    json["locationLevels"] = locations.locationLevels;
    return json;
}

LocationsInfo LocationsInfoFromJson(const nlohmann::json& json) {
    LocationsInfo locations;
    records::ReadField(json, "locationLevels", locations.locationLevels);
    return locations;
}
