// Operations on the profile with their save rules: credits, inventory
// stacks, hero records, the squad, level results and the display name. The
// record rules themselves are ProfileData's; this adds the catalog, the
// saves and the achievement check.

#include <spdlog/spdlog.h>

#include "battle/HeroController.h"
#include "profile/PlayerProfile.h"

namespace {
constexpr const char* TeamBuildingAchievement = "achievement_team_building";
// Heroes 0 to 2, the ones in the default squad, do not count towards the achievement; unlocking
// hero 3 or a later one does.
constexpr int TeamBuildingFirstHero = 3;
}  // namespace

// ---- credits ----

void PlayerProfile::SetMoney(int value) {
    // `value` is the new total, not an amount to add. The total is set first because the label is
    // drawn from it, and this method makes no SaveProfile call itself.
    m_data.money = value;
    CheckAchievements();
    RefreshMoneyLabel();
}

void PlayerProfile::RefreshMoneyLabel() {
    // The label may be absent; the credits are kept in `m_data` either way, and a later call shows
    // the current total.
    if (engine::Text* label = m_moneyLabel.Get()) {
        label->text = std::to_string(m_data.money);
    }
}

// ---- catalog lookups ----

int PlayerProfile::TemplateSkillCount(int heroId) {
    HeroController* hero = GameLinks::Catalog().GetHeroByID(heroId);
    if (hero == nullptr) {
        spdlog::error("hero {} is not in the hero catalog", heroId);
        // With 0 the caller still gets a hero record, only without skill levels.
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
    // The change comes before the save, so that the save writes the new stacks; only the inventory
    // is asked to be saved.
    m_data.AddItem(id, amount, StackSizeOf(id));
    SaveProfile(SaveMode::Inventory);
}

void PlayerProfile::RemoveItemFromInventory(int id, int amount) {
    m_data.RemoveItem(id, amount);
    SaveProfile(SaveMode::Inventory);
}

// ---- heroes ----

std::shared_ptr<HeroData> PlayerProfile::GetHeroData(int id) {
    // A lookup can change the profile: an unknown id gets a new locked record at level 1 with no
    // experience. Nothing is saved here.
    if (std::shared_ptr<HeroData> found = m_data.FindHero(id)) {
        return found;
    }
    return m_data.AddHero(ProfileData::NewHeroRecord(id, 1, 0, TemplateSkillCount(id)));
}

void PlayerProfile::UnlockHero(int id) {
    if (std::shared_ptr<HeroData> found = m_data.FindHero(id)) {
        found->Locked = false;
        const std::shared_ptr<online::Backend>& backend = m_context.backend;
        if (id >= TeamBuildingFirstHero && backend && backend->Games().IsAuthenticated()) {
            backend->Games().UnlockAchievementAsync(TeamBuildingAchievement);
        }
        return;
    }
    // GetHeroData adds the missing record as locked, and the flag is then cleared through the
    // shared pointer, which changes the stored record itself.
    GetHeroData(id)->Locked = false;
}

void PlayerProfile::SaveHeroState(const HeroData& heroData) {
    // The number of skill levels comes from the catalog, not from the hero data passed in.
    m_data.StoreHeroState(heroData, TemplateSkillCount(heroData.ID));
}

void PlayerProfile::LoadHeroState(HeroController& hero) {
    const int skills = static_cast<int>(hero.m_skills.size());
    std::shared_ptr<HeroData> record = m_data.FindHero(hero.ID());
    if (record) {
        // The stored record may hold a different number of skill levels than the hero now has, so
        // it is adjusted before the hero receives it.
        record->SetSkillsCount(skills);
    } else {
        // Unlike GetHeroData, a missing record starts from the hero's own level and experience
        // instead of 1 and 0.
        record = m_data.AddHero(ProfileData::NewHeroRecord(hero.ID(), hero.Level(), hero.Experience(), skills));
    }
    hero.SetHeroData(record);
}

// ---- squad, levels, name ----

void PlayerProfile::SetSquadHero(int squadCell, int heroID) {
    m_data.SetSquadHero(squadCell, heroID);
    SaveProfile(SaveMode::Squad);
}

void PlayerProfile::LevelCompleted(int locationID, int levelNumber, int turnsCount, int stars) {
    // Saves only when the record improved. With a best of 5 turns and 2 stars, a win in 6 turns
    // with 2 stars changes nothing and writes nothing.
    if (m_data.RecordLevelResult(locationID, levelNumber, turnsCount, stars)) {
        SaveProfile(SaveMode::Locations);
    }
}

void PlayerProfile::SetUserName(const std::string& name) {
    m_data.userName = name;
    // The name is an account scalar rather than one of the records, and it is saved with the full
    // mode.
    SaveProfile(SaveMode::All);
}
