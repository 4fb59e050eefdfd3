// The rules that change the in-memory records: inventory stacks, hero
// records, the squad, level results, location counts and daily claims.

#include "profile/ProfileData.h"

#include <algorithm>

namespace {

// The pointer leads into the list itself and holds only until the list grows, as it can in
// RecordLevelResult. An absent list and an unknown level both give null.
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

// ---- inventory ----

void ProfileData::AddItem(int id, int amount, int stackSize) {
    if (!inventory.items) {
        inventory.items.emplace();
    }
    // Open stacks are filled in list order before a new cell is made. With a stack size of 10,
    // cells of 7 and 9 and 6 to add, the first takes 3, the second 1, and a new cell gets the last
    // 2. An amount of zero or less adds nothing.
    int remaining = amount;
    for (InventoryCell& cell : *inventory.items) {
        if (remaining <= 0) {
            break;
        }
        // Cells can hold more than a stack, as the last step here allows; without this check the
        // free space would come out negative and items would be taken from them.
        if (cell.itemID != id || cell.amount >= stackSize) {
            continue;
        }
        const int put = std::min(stackSize - cell.amount, remaining);
        cell.amount += put;
        remaining -= put;
    }
    // What is left goes into one new cell, even beyond the stack size.
    if (remaining > 0) {
        inventory.items->push_back(InventoryCell{id, remaining});
    }
}

// Takes from the cells in list order until the amount is met. Asking for more than is held removes
// all of the item without reporting the shortfall, so a caller that needs the full amount has to
// check ItemCount first.
void ProfileData::RemoveItem(int id, int amount) {
    if (!inventory.items) {
        inventory.items.emplace();
    }
    std::vector<InventoryCell>& cells = *inventory.items;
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
            // Erasing moves the next cell to this index, so the index stays put; advancing it
            // would skip that cell. Removing 4 from cells of 3 and 5 erases the first, then leaves
            // 4 in the second.
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// One item can be spread over several cells, so the count is their sum.
int ProfileData::ItemCount(int id) const {
    int count = 0;
    if (inventory.items) {
        for (const InventoryCell& cell : *inventory.items) {
            if (cell.itemID == id) {
                count += cell.amount;
            }
        }
    }
    return count;
}

// ---- heroes ----

std::shared_ptr<HeroData> ProfileData::FindHero(int id) const {
    if (!heroes.heroesData) {
        return nullptr;
    }
    for (const auto& hero : *heroes.heroesData) {
        if (hero && hero->ID == id) {
            return hero;
        }
    }
    return nullptr;
}

// Only builds the record, locked and with an empty equipment list; it joins the profile through
// AddHero.
std::shared_ptr<HeroData> ProfileData::NewHeroRecord(int id, int level, int experience, int skills) {
    auto hero = std::make_shared<HeroData>();
    hero->ID = id;
    hero->Level = level;
    hero->Experience = experience;
    hero->m_equippedItems.emplace();
    hero->Locked = true;
    hero->SetSkillsCount(skills);
    return hero;
}

// Does not look for an existing record with the same ID. FindHero returns the first match, so a
// second one would stay hidden behind it; check first, as StoreHeroState does.
std::shared_ptr<HeroData> ProfileData::AddHero(std::shared_ptr<HeroData> hero) {
    if (!heroes.heroesData) {
        heroes.heroesData.emplace();
    }
    heroes.heroesData->push_back(hero);
    return hero;
}

void ProfileData::StoreHeroState(const HeroData& hero, int skills) {
    // A copy first: callers usually pass the profile's own record.
    const std::vector<int> equipped = hero.m_equippedItems.value_or(std::vector<int>{});
    std::shared_ptr<HeroData> record = FindHero(hero.ID);
    if (record) {
        record->Level = hero.Level;
        record->Experience = hero.Experience;
        record->SetSkillsCount(skills);
    } else {
        // The lock state is not taken from the given hero: a new record starts locked, and a known
        // one keeps the state it has.
        record = AddHero(NewHeroRecord(hero.ID, hero.Level, hero.Experience, skills));
    }
    record->SetItemsData(equipped);
    record->UpgradeLevel = hero.UpgradeLevel;
}

// ---- squad, levels, locations, daily claims ----

void ProfileData::SetSquadHero(int squadCell, int heroID) {
    if (!squad.squadHeroes) {
        squad.squadHeroes.emplace();
    }
    std::vector<int>& cells = *squad.squadHeroes;
    // Any index outside the list, negative ones included, appends instead. With two cells, index 1
    // replaces the second hero, while index 5 adds a third at index 2.
    if (!cells.empty() && squadCell >= 0 && squadCell <= static_cast<int>(cells.size()) - 1) {
        cells[static_cast<std::size_t>(squadCell)] = heroID;
    } else {
        cells.push_back(heroID);
    }
}

std::vector<int> ProfileData::SquadHeroes() const {
    return squad.squadHeroes.value_or(std::vector<int>{});
}

// Turns and stars are judged separately, so the stored bests may come from different attempts:
// with 12 turns and 2 stars stored, a result of 10 turns and 1 star leaves 10 and 2. Returns
// whether anything improved; a first result always counts.
bool ProfileData::RecordLevelResult(int locationID, int levelNumber, int turnsCount, int stars) {
    if (!levels.levelsInfo) {
        levels.levelsInfo.emplace();
    }
    for (LevelInfo& level : *levels.levelsInfo) {
        if (level.locationID == locationID && level.levelNumber == levelNumber) {
            // A stored 0 stands for no result yet; without that case no positive turn count could
            // ever beat it.
            const bool fewerTurns = level.bestResult == 0 || turnsCount < level.bestResult;
            const bool moreStars = stars > level.bestStars;
            if (fewerTurns) {
                level.bestResult = turnsCount;
            }
            if (moreStars) {
                level.bestStars = stars;
            }
            return fewerTurns || moreStars;
        }
    }
    levels.levelsInfo->push_back(LevelInfo{locationID, levelNumber, turnsCount, stars});
    return true;
}

int ProfileData::LevelBestResult(int locationID, int levelNumber) const {
    const LevelInfo* level = FindLevel(levels, locationID, levelNumber);
    return level != nullptr ? level->bestResult : 0;
}

int ProfileData::LevelBestStars(int locationID, int levelNumber) const {
    const LevelInfo* level = FindLevel(levels, locationID, levelNumber);
    return level != nullptr ? level->bestStars : 0;
}

int ProfileData::LocationLevel(int location) const {
    // Looks the location up without inserting, so asking for an unknown one gives 0 and adds no
    // entry that SyncLocationsList would later write out.
    const auto found = locationLevels.find(static_cast<GalaxyLocation>(location));
    return found == locationLevels.end() ? 0 : found->second;
}

void ProfileData::TakeLocationsList() {
    locationLevels.clear();
    for (GalaxyLocation location : {GalaxyLocation::Spaceship, GalaxyLocation::Forge, GalaxyLocation::Mars,
                                    GalaxyLocation::Laguna, GalaxyLocation::Pegasus, GalaxyLocation::Proxima}) {
        const auto index = static_cast<std::size_t>(location);
        // The enum value is the position in the stored list. A list too short for a location gives
        // it 0, so all six have an entry afterwards.
        locationLevels[location] = index < locations.locationLevels.size() ? locations.locationLevels[index] : 0;
    }
}

void ProfileData::SyncLocationsList() {
    // The stored list follows the dictionary; it grows when a stored list was short.
    for (const auto& [location, count] : locationLevels) {
        const auto index = static_cast<std::size_t>(location);
        if (locations.locationLevels.size() <= index) {
            // Gaps are filled with 0: a list of 4 that needs index 5 grows to 6 entries. Entries
            // with no location in the dictionary are left as they are.
            locations.locationLevels.resize(index + 1, 0);
        }
        locations.locationLevels[index] = count;
    }
}

void ProfileData::ClaimDailyReward(int dayNumber) {
    if (!dailyRewardsState.claimedSlots) {
        dailyRewardsState.claimedSlots.emplace();
    }
    dailyRewardsState.claimedSlots->push_back(dayNumber);
}

void ProfileData::ResetDailyRewards() {
    loginDaysInRow = 0;
    // The list is emptied but stays present, and it is cleared together with the login streak so
    // that claims from the old streak do not carry over.
    dailyRewardsState.claimedSlots = std::vector<int>{};
}

std::string ProfileData::DefaultUserName(const std::string& userId) {
    // FNV-1a: deterministic on every platform.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : userId) {
        hash = (hash ^ c) * 16777619u;
    }
    // The hash is printed as a signed number, so a name can contain a minus: an empty id keeps the
    // starting value and gives "Player-2128831035". Two ids may share a hash, so the name is no
    // unique key.
    return "Player" + std::to_string(static_cast<std::int32_t>(hash));
}
