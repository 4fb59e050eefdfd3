/*
 * Converts the list of won levels to JSON and back, in list order. An absent list is written as an
 * empty array; a missing one reads back as absent, an empty one as empty.
 */
#include "profile/records/LevelsInfo.h"

#include "profile/records/LenientJson.h"

nlohmann::ordered_json ToJson(const LevelInfo& level) {
    nlohmann::ordered_json json;
    json["locationID"] = level.locationID;
    json["levelNumber"] = level.levelNumber;
    json["bestResult"] = level.bestResult;
    // Leaving out 0 loses nothing, as a missing key reads back as the default 0.
    if (level.bestStars > 0) {
        json["bestStars"] = level.bestStars;
    }
    return json;
}

nlohmann::ordered_json ToJson(const LevelsInfo& levels) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (levels.levelsInfo) {
        for (const LevelInfo& level : *levels.levelsInfo) {
            list.push_back(ToJson(level));
        }
    }
    nlohmann::ordered_json json;
    json["levelsInfo"] = std::move(list);
    return json;
}

LevelsInfo LevelsInfoFromJson(const nlohmann::json& json) {
    LevelsInfo levels;
    if (auto entries = records::ArrayAt(json, "levelsInfo")) {
        levels.levelsInfo.emplace();
        for (const nlohmann::json& entry : *entries) {
            // Anything but an object is dropped, so a null does not become a record of location 0,
            // level 0.
            if (!entry.is_object()) {
                continue;
            }
            // Made anew for each entry, so a missing field gives 0 and not the previous level's
            // value.
            LevelInfo level;
            records::ReadField(entry, "locationID", level.locationID);
            records::ReadField(entry, "levelNumber", level.levelNumber);
            records::ReadField(entry, "bestResult", level.bestResult);
            records::ReadField(entry, "bestStars", level.bestStars);
            levels.levelsInfo->push_back(level);
        }
    }
    return levels;
}
