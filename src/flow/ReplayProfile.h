#pragma once
// The profile a replay's battle sees: the squad's heroes as the log holds
// them (levels, upgrades, skill levels, items), not as the player has them
// now, and nothing it is asked to keep is kept. Questions about the player
// (the first fight, the balance) go to the player's own profile.

#include <map>
#include <memory>
#include <vector>

#include "battle/BattleInputLog.h"
#include "battle/GameLinks.h"
#include "battle/HeroData.h"

class ReplayProfile : public ProfileLinks {
public:
    // `player` is the profile installed before the replay; it stays installed
    // for everything a replay does not answer itself.
    ReplayProfile(const BattleInputLog& log, ProfileLinks& player);

    std::shared_ptr<HeroData> GetHeroData(int id) override;
    void SaveHeroState(const HeroData& /*heroData*/) override {}
    void LoadHeroState(HeroController& hero) override;
    void AddItemToInventory(int /*id*/, int /*amount*/) override {}
    void RemoveItemFromInventory(int /*id*/, int /*amount*/) override {}
    void CheckAchievements() override {}
    std::vector<int> SquadHeroes() const override { return m_squad; }
    float UpgradeCostModRare() const override { return m_player.UpgradeCostModRare(); }
    float UpgradeCostModEpic() const override { return m_player.UpgradeCostModEpic(); }
    float UpgradeCostModLegendary() const override { return m_player.UpgradeCostModLegendary(); }
    bool IsFirstFightDone() const override { return true; }
    int LocationLevels(int location) const override { return m_player.LocationLevels(location); }

    ProfileLinks& Player() const { return m_player; }

private:
    ProfileLinks& m_player;
    std::vector<int> m_squad;
    std::map<int, std::shared_ptr<HeroData>> m_records;  // the log's squad, by hero id
};
