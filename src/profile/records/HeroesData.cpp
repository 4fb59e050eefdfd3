/*
 * Converts hero records to JSON and back, the whole list going through the functions for a single
 * hero. Absent lists are written as empty arrays, so being absent does not survive a round trip.
 * Each hero read gets a newly made shared record, so pointers held from an earlier read do not see
 * it.
 */
#include "profile/records/HeroesData.h"

#include "profile/records/LenientJson.h"

nlohmann::ordered_json ToJson(const HeroData& hero) {
    nlohmann::ordered_json json;
    json["ID"] = hero.ID;
    json["Level"] = hero.Level;
    json["Experience"] = hero.Experience;
    json["UpgradeLevel"] = hero.UpgradeLevel;
    json["SkillLevels"] = hero.SkillLevels;
    json["Locked"] = hero.Locked;
    json["m_equippedItems"] = hero.m_equippedItems.value_or(std::vector<int>{});
    return json;
}

nlohmann::ordered_json ToJson(const HeroesData& heroes) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (heroes.heroesData) {
        for (const auto& hero : *heroes.heroesData) {
            // Null pointers in the list are skipped, since dereferencing one is undefined; the
            // heroes after it move up in the stored array.
            if (hero) {
                list.push_back(ToJson(*hero));
            }
        }
    }
    nlohmann::ordered_json json;
    json["heroesData"] = std::move(list);
    return json;
}

HeroData HeroDataFromJson(const nlohmann::json& json) {
    // Fields the JSON lacks keep the defaults of HeroData.
    HeroData hero;
    records::ReadField(json, "ID", hero.ID);
    records::ReadField(json, "Level", hero.Level);
    records::ReadField(json, "Experience", hero.Experience);
    records::ReadField(json, "UpgradeLevel", hero.UpgradeLevel);
    records::ReadField(json, "SkillLevels", hero.SkillLevels);
    records::ReadField(json, "Locked", hero.Locked);
    records::ReadField(json, "m_equippedItems", hero.m_equippedItems);
    return hero;
}

HeroesData HeroesDataFromJson(const nlohmann::json& json) {
    HeroesData heroes;
    if (auto entries = records::ArrayAt(json, "heroesData")) {
        // From here on the list counts as present, even if no entry is usable.
        heroes.heroesData.emplace();
        for (const nlohmann::json& entry : *entries) {
            if (entry.is_object()) {
                heroes.heroesData->push_back(std::make_shared<HeroData>(HeroDataFromJson(entry)));
            }
        }
    }
    return heroes;
}
