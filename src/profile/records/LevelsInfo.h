#pragma once
// Won levels ("LevelsData"): {"levelsInfo": [{"locationID", "levelNumber",
// "bestResult"}, ...]}; bestResult is the fewest turns of a win, 0 for none.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

struct LevelInfo {
    int locationID = 0;
    int levelNumber = 0;
    int bestResult = 0;
};

struct LevelsInfo {
    std::optional<std::vector<LevelInfo>> levelsInfo;
};

nlohmann::ordered_json ToJson(const LevelInfo& level);
nlohmann::ordered_json ToJson(const LevelsInfo& levels);
LevelsInfo LevelsInfoFromJson(const nlohmann::json& json);
