#pragma once
// The hero records of an account ("HeroesData") and the JSON form of one
// HeroData: ID, Level, Experience, UpgradeLevel, SkillLevels, Locked,
// m_equippedItems, in this order.

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/HeroData.h"

struct HeroesData {
    // Absent until first used. Records are shared with combatants and screens.
    std::optional<std::vector<std::shared_ptr<HeroData>>> heroesData;
};

nlohmann::ordered_json ToJson(const HeroData& hero);
nlohmann::ordered_json ToJson(const HeroesData& heroes);
HeroData HeroDataFromJson(const nlohmann::json& json);
HeroesData HeroesDataFromJson(const nlohmann::json& json);
