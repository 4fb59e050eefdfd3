#include "screens/HeroStats.h"

#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "battle/HeroData.h"
#include "battle/ItemData.h"
#include "battle/MathHelper.h"

int WholePercent(float fraction) {
    return MathHelper::FloorToInt(fraction * 100.0f);
}

HeroStatValues BaseStats(const HeroController& hero) {
    HeroStatValues base;
    base.health = hero.m_health;
    base.attack = hero.m_attack;
    base.regen = hero.m_regen;
    base.initiative = hero.m_initiative;
    base.armor = hero.m_armor;
    base.critChance = hero.m_critChance;
    base.accuracy = hero.m_accuracy;
    base.resistance = hero.m_resistance;
    base.dodge = hero.m_dodge;
    return base;
}

HeroStatValues LevelAndItemBonuses(const HeroController& hero, HeroData& data) {
    const int levels = data.Level - 1;
    const auto levelsF = static_cast<float>(levels);
    HeroStatValues bonus;
    bonus.health = hero.m_healthPerLevel * levels;
    bonus.attack = hero.m_attackPerLevel * levels;
    bonus.regen = hero.m_regenPerLevel * levels;
    bonus.initiative = hero.m_initiativePerLevel * levels;
    bonus.armor = hero.m_armorPerLevel * levelsF;
    bonus.critChance = hero.m_critChancePerLevel * levelsF;
    bonus.accuracy = hero.m_accuracyPerLevel * levelsF;
    bonus.resistance = hero.m_resistancePerLevel * levelsF;
    bonus.dodge = hero.m_dodgePerLevel * levelsF;
    data.CheckItemsList();
    for (const int id : data.EquippedItems()) {
        const std::shared_ptr<ItemData> item = GameLinks::Catalog().GetItemByID(id);
        if (!item) {
            continue;
        }
        bonus.health += item->HealthBonus();
        bonus.attack += item->AttackBonus();
        bonus.regen += item->RegenBonus();
        bonus.initiative += item->InitiativeBonus();
        bonus.armor += item->ArmorBonus();
        bonus.critChance += item->CritChanceBonus();
        bonus.accuracy += item->AccuracyBonus();
        bonus.resistance += item->ResistanceBonus();
        bonus.dodge += item->DodgeBonus();
    }
    return bonus;
}

HeroStatTexts FormatHeroStats(const HeroStatValues& base, const HeroStatValues& bonus) {
    const std::string g = "+<color=#5FE346>";
    const std::string e = "</color>\n";
    const std::string p = "%</color>\n";
    const auto whole = [&](int value, int extra, const std::string& end) {
        return std::to_string(value) + g + std::to_string(extra) + end;
    };
    const auto percent = [&](float value, float extra, const std::string& end) {
        return std::to_string(WholePercent(value)) + g + std::to_string(WholePercent(extra)) + end;
    };
    HeroStatTexts texts;
    texts.partOne = whole(base.health, bonus.health, e) + whole(base.attack, bonus.attack, e) +
                    whole(base.regen, bonus.regen, e) + percent(base.armor, bonus.armor, p) +
                    whole(base.initiative, bonus.initiative, e);
    texts.partTwo = percent(base.critChance, bonus.critChance, p) + percent(base.dodge, bonus.dodge, p) +
                    percent(base.resistance, bonus.resistance, p) + percent(base.accuracy, bonus.accuracy, "%</color>");
    return texts;
}
