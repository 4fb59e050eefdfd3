#pragma once
// Won levels ("LevelsData"): {"levelsInfo": [{"locationID", "levelNumber",
// "bestResult", "bestStars"}, ...]}; bestResult is the fewest turns of a win,
// 0 for none; bestStars the most squad members standing at a win (written
// only once earned: records from before it was kept read as 0).

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

struct LevelInfo {
    int locationID = 0;
    int levelNumber = 0;
    int bestResult = 0;
    int bestStars = 0;
};

struct LevelsInfo {
    std::optional<std::vector<LevelInfo>> levelsInfo;
};

nlohmann::ordered_json ToJson(const LevelInfo& level);
nlohmann::ordered_json ToJson(const LevelsInfo& levels);
LevelsInfo LevelsInfoFromJson(const nlohmann::json& json);
