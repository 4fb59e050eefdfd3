#pragma once
// Opened levels per location ("LocationsData"): {"locationLevels": [6 counts
// indexed by GalaxyLocation]}.

#include <vector>

#include <nlohmann/json.hpp>

struct LocationsInfo {
    std::vector<int> locationLevels;
};

nlohmann::ordered_json ToJson(const LocationsInfo& locations);
LocationsInfo LocationsInfoFromJson(const nlohmann::json& json);
