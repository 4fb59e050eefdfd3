/*
 * Keeps a profile's state in plain containers that callers can inspect. Hero records are created
 * on demand and shared by pointer, while Reset empties the containers between uses and leaves the
 * rarity coefficients as the constructor set them.
 */
#include "profile/MemoryProfile.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "battle/HeroController.h"

MemoryProfile::MemoryProfile(const BalanceInfo& balance)
    : rare(balance.upgradeCostModRare), epic(balance.upgradeCostModEpic), legendary(balance.upgradeCostModLegendary) {}

services::Result<BalanceInfo> MemoryProfile::ReadSeededBalance(const std::filesystem::path& seedFolder) {
    const std::filesystem::path file = seedFolder / "balance.json";
    std::ifstream in(file);
    if (!in) {
        return services::Status::Error(services::ErrorCode::NotFound, "cannot read the balance " + file.string());
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object,
    // so the check below covers both broken JSON and a wrong top-level type.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       file.string() + " is not a balance record");
    }
    return BalanceInfoFromJson(json);
}

std::shared_ptr<HeroData> MemoryProfile::GetHeroData(int id) {
    // Indexing inserts an empty pointer for an unknown id, which is filled at once; later calls
    // return the same record.
    auto& record = records[id];
    if (!record) {
        record = std::make_shared<HeroData>();
        record->ID = id;
    }
    return record;
}

void MemoryProfile::LoadHeroState(HeroController& hero) {
    hero.SetHeroData(GetHeroData(hero.ID()));
}

void MemoryProfile::Reset(std::vector<int> squadIds) {
    // Clearing drops only this map's share: a record still held elsewhere lives on, but the next
    // GetHeroData makes a new one.
    records.clear();
    inventory.clear();
    saves.clear();
    achievementChecks = 0;
    squad = std::move(squadIds);
}
