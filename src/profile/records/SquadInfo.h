#pragma once
// The squad ("SquadData"): {"squadHeroes": [hero id per squad cell, -1 for an
// empty cell]}.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

struct SquadInfo {
    std::optional<std::vector<int>> squadHeroes;
};

nlohmann::ordered_json ToJson(const SquadInfo& squad);
SquadInfo SquadInfoFromJson(const nlohmann::json& json);
