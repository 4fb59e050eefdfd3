// Operations on the in-memory profile: credits, inventory stacks, hero
// records, the squad and level results, each with its save rule.

#include <spdlog/spdlog.h>

#include <algorithm>

#include "battle/HeroController.h"
#include "profile/PlayerProfile.h"

namespace {
constexpr const char* TeamBuildingAchievement = "achievement_team_building";
constexpr int TeamBuildingFirstHero = 3;
}  // namespace

// ---- credits ----

void PlayerProfile::SetMoney(int value) {
    m_money = value;
    CheckAchievements();
    RefreshMoneyLabel();
}

void PlayerProfile::RefreshMoneyLabel() {
    if (engine::Text* label = m_moneyLabel.Get()) {
        label->text = std::to_string(m_money);
    }
}

// ---- catalog lookups ----

int PlayerProfile::TemplateSkillCount(int heroId) {
    HeroController* hero = GameLinks::Catalog().GetHeroByID(heroId);
    if (hero == nullptr) {
        spdlog::error("hero {} is not in the hero catalog", heroId);
        return 0;
    }
    return static_cast<int>(hero->m_skills.size());
}

int PlayerProfile::StackSizeOf(int itemId) {
    std::shared_ptr<ItemData> item = GameLinks::Catalog().GetItemByID(itemId);
    if (!item) {
        spdlog::error("item {} is not in the item catalog; stacking it one per cell", itemId);
        return 1;
    }
    return item->StackSize();
}

// ---- inventory ----

void PlayerProfile::AddItemToInventory(int id, int amount) {
    if (!m_inventoryData.items) {
        m_inventoryData.items.emplace();
    }
    const int stackSize = StackSizeOf(id);
    int remaining = amount;
    for (InventoryCell& cell : *m_inventoryData.items) {
        if (remaining <= 0) {
            break;
        }
        if (cell.itemID != id || cell.amount >= stackSize) {
            continue;
        }
        const int put = std::min(stackSize - cell.amount, remaining);
        cell.amount += put;
        remaining -= put;
    }
    // What is left goes into one new cell, even beyond the stack size.
    if (remaining > 0) {
        m_inventoryData.items->push_back(InventoryCell{id, remaining});
    }
    SaveProfile(SaveMode::Inventory);
}

void PlayerProfile::RemoveItemFromInventory(int id, int amount) {
    if (!m_inventoryData.items) {
        m_inventoryData.items.emplace();
    }
    std::vector<InventoryCell>& cells = *m_inventoryData.items;
    int remaining = amount;
    for (std::size_t i = 0; i < cells.size() && remaining > 0;) {
        if (cells[i].itemID != id) {
            ++i;
            continue;
        }
        const int taken = std::min(cells[i].amount, remaining);
        cells[i].amount -= taken;
        remaining -= taken;
        if (cells[i].amount <= 0) {
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    SaveProfile(SaveMode::Inventory);
}

int PlayerProfile::GetInventoryItemCount(int id) const {
    int count = 0;
    if (m_inventoryData.items) {
        for (const InventoryCell& cell : *m_inventoryData.items) {
            if (cell.itemID == id) {
                count += cell.amount;
            }
        }
    }
    return count;
}

// ---- heroes ----

std::shared_ptr<HeroData> PlayerProfile::FindHero(int id) const {
    if (!m_heroesData.heroesData) {
        return nullptr;
    }
    for (const auto& hero : *m_heroesData.heroesData) {
        if (hero && hero->ID == id) {
            return hero;
        }
    }
    return nullptr;
}

std::shared_ptr<HeroData> PlayerProfile::NewHeroRecord(int id, int level, int experience, int skills) const {
    auto hero = std::make_shared<HeroData>();
    hero->ID = id;
    hero->Level = level;
    hero->Experience = experience;
    hero->m_equippedItems.emplace();
    hero->Locked = true;
    hero->SetSkillsCount(skills);
    return hero;
}

std::shared_ptr<HeroData> PlayerProfile::GetHeroData(int id) {
    if (std::shared_ptr<HeroData> found = FindHero(id)) {
        return found;
    }
    if (!m_heroesData.heroesData) {
        m_heroesData.heroesData.emplace();
    }
    std::shared_ptr<HeroData> hero = NewHeroRecord(id, 1, 0, TemplateSkillCount(id));
    m_heroesData.heroesData->push_back(hero);
    return hero;
}

void PlayerProfile::UnlockHero(int id) {
    if (std::shared_ptr<HeroData> found = FindHero(id)) {
        found->Locked = false;
        if (id >= TeamBuildingFirstHero && m_backend && m_backend->Games().IsAuthenticated()) {
            m_backend->Games().UnlockAchievementAsync(TeamBuildingAchievement);
        }
        return;
    }
    GetHeroData(id)->Locked = false;
}

void PlayerProfile::SaveHeroState(const HeroData& heroData) {
    // A copy first: callers usually pass the profile's own record.
    const std::vector<int> equipped = heroData.m_equippedItems.value_or(std::vector<int>{});
    if (std::shared_ptr<HeroData> record = FindHero(heroData.ID)) {
        record->Level = heroData.Level;
        record->Experience = heroData.Experience;
        record->SetSkillsCount(TemplateSkillCount(heroData.ID));
        record->SetItemsData(equipped);
        record->UpgradeLevel = heroData.UpgradeLevel;
        return;
    }
    if (!m_heroesData.heroesData) {
        m_heroesData.heroesData.emplace();
    }
    std::shared_ptr<HeroData> record =
        NewHeroRecord(heroData.ID, heroData.Level, heroData.Experience, TemplateSkillCount(heroData.ID));
    record->SetItemsData(equipped);
    record->UpgradeLevel = heroData.UpgradeLevel;
    m_heroesData.heroesData->push_back(record);
}

void PlayerProfile::LoadHeroState(HeroController& hero) {
    const int skills = static_cast<int>(hero.m_skills.size());
    std::shared_ptr<HeroData> record = FindHero(hero.ID());
    if (record) {
        record->SetSkillsCount(skills);
    } else {
        if (!m_heroesData.heroesData) {
            m_heroesData.heroesData.emplace();
        }
        record = NewHeroRecord(hero.ID(), hero.Level(), hero.Experience(), skills);
        m_heroesData.heroesData->push_back(record);
    }
    hero.SetHeroData(record);
}

// ---- squad, levels, flags ----

void PlayerProfile::SetSquadHero(int squadCell, int heroID) {
    if (!m_squadData.squadHeroes) {
        m_squadData.squadHeroes.emplace();
    }
    std::vector<int>& squad = *m_squadData.squadHeroes;
    if (!squad.empty() && squadCell >= 0 && squadCell <= static_cast<int>(squad.size()) - 1) {
        squad[static_cast<std::size_t>(squadCell)] = heroID;
    } else {
        squad.push_back(heroID);
    }
    SaveProfile(SaveMode::Squad);
}

std::vector<int> PlayerProfile::SquadHeroes() const {
    return m_squadData.squadHeroes.value_or(std::vector<int>{});
}

void PlayerProfile::LevelCompleted(int locationID, int levelNumber, int turnsCount, int stars) {
    if (!m_levelsData.levelsInfo) {
        m_levelsData.levelsInfo.emplace();
    }
    for (LevelInfo& level : *m_levelsData.levelsInfo) {
        if (level.locationID == locationID && level.levelNumber == levelNumber) {
            const bool fewerTurns = level.bestResult == 0 || turnsCount < level.bestResult;
            const bool moreStars = stars > level.bestStars;
            if (fewerTurns) {
                level.bestResult = turnsCount;
            }
            if (moreStars) {
                level.bestStars = stars;
            }
            if (fewerTurns || moreStars) {
                SaveProfile(SaveMode::Locations);
            }
            return;
        }
    }
    m_levelsData.levelsInfo->push_back(LevelInfo{locationID, levelNumber, turnsCount, stars});
    SaveProfile(SaveMode::Locations);
}

namespace {

const LevelInfo* FindLevel(const LevelsInfo& levels, int locationID, int levelNumber) {
    if (levels.levelsInfo) {
        for (const LevelInfo& level : *levels.levelsInfo) {
            if (level.locationID == locationID && level.levelNumber == levelNumber) {
                return &level;
            }
        }
    }
    return nullptr;
}

}  // namespace

int PlayerProfile::GetLevelBestResult(int locationID, int levelNumber) const {
    const LevelInfo* level = FindLevel(m_levelsData, locationID, levelNumber);
    return level != nullptr ? level->bestResult : 0;
}

int PlayerProfile::GetLevelBestStars(int locationID, int levelNumber) const {
    const LevelInfo* level = FindLevel(m_levelsData, locationID, levelNumber);
    return level != nullptr ? level->bestStars : 0;
}

void PlayerProfile::SetUserName(const std::string& name) {
    m_userName = name;
    SaveProfile(SaveMode::All);
}

int PlayerProfile::LocationLevels(int location) const {
    const auto found = m_locationLevels.find(static_cast<GalaxyLocation>(location));
    return found == m_locationLevels.end() ? 0 : found->second;
}
