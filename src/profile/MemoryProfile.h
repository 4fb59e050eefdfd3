#pragma once
// A profile held in memory: hero records made on first use, a squad, the
// changes asked of the inventory and the saves asked for, and the rarity
// coefficients of a balance record. Nothing is stored. The battle runner
// plays its battles on one; the tests use the same.

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "battle/GameLinks.h"
#include "battle/HeroData.h"
#include "profile/records/BalanceInfo.h"
#include "services/Status.h"

class MemoryProfile : public ProfileLinks {
public:
    explicit MemoryProfile(const BalanceInfo& balance);

    // The operators' seeded balance record (balance.json in `seedFolder`).
    static services::Result<BalanceInfo> ReadSeededBalance(const std::filesystem::path& seedFolder);

    std::shared_ptr<HeroData> GetHeroData(int id) override;
    void SaveHeroState(const HeroData& heroData) override { saves.push_back(heroData.ID); }
    void LoadHeroState(HeroController& hero) override;
    void AddItemToInventory(int id, int amount) override { inventory[id] += amount; }
    void RemoveItemFromInventory(int id, int amount) override { inventory[id] -= amount; }
    void CheckAchievements() override { ++achievementChecks; }
    std::vector<int> SquadHeroes() const override { return squad; }
    float UpgradeCostModRare() const override { return rare; }
    float UpgradeCostModEpic() const override { return epic; }
    float UpgradeCostModLegendary() const override { return legendary; }

    // Forgets every record and change, and takes `squadIds` as the squad.
    void Reset(std::vector<int> squadIds);

    std::map<int, std::shared_ptr<HeroData>> records;
    std::map<int, int> inventory;  // change per item id
    std::vector<int> saves;        // hero ids, in the order their saves were asked for
    std::vector<int> squad;
    int achievementChecks = 0;
    float rare;
    float epic;
    float legendary;
};
