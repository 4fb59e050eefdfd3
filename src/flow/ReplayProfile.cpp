/*
 * Builds a replay's hero records from the fight log when constructed, then answers lookups from
 * that one map, so repeated requests for an id share a record.
 */
#include "flow/ReplayProfile.h"

#include "battle/HeroController.h"
#include "flow/BattleRunner.h"

ReplayProfile::ReplayProfile(const BattleInputLog& log, ProfileLinks& player) : m_player(player) {
    for (const LoggedHero& hero : log.squad) {
        m_squad.push_back(hero.id);
        // A negative id skips the catalogue and gets no record, yet keeps its place in m_squad.
        const HeroController* heroTemplate = hero.id >= 0 ? GameLinks::Catalog().GetHeroByID(hero.id) : nullptr;
        if (heroTemplate != nullptr) {
            const BattleHero fought{hero.id, hero.level, hero.upgradeLevel, hero.skillLevels, hero.items};
            m_records[hero.id] = BattleHeroRecord(fought, *heroTemplate);
        }
    }
}

std::shared_ptr<HeroData> ReplayProfile::GetHeroData(int id) {
    const auto it = m_records.find(id);
    if (it != m_records.end()) {
        return it->second;
    }
    // Not in the replayed squad: a throwaway record, so the player's stay untouched.
    auto record = std::make_shared<HeroData>();
    record->ID = id;
    // Stored so that later calls with this id return the same object.
    m_records[id] = record;
    return record;
}

void ReplayProfile::LoadHeroState(HeroController& hero) {
    hero.SetHeroData(GetHeroData(hero.ID()));
}
