/*
 * Computes the numbers and texts of the two stat columns. BaseStats copies the template's values,
 * LevelAndItemBonuses adds up what level and equipment give, and FormatHeroStats joins the two
 * results line by line without summing them. Chances, armor and resistance are fractions until
 * WholePercent turns them into text.
 */
#include "screens/HeroStats.h"

#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "battle/HeroData.h"
#include "battle/ItemData.h"
#include "battle/MathHelper.h"

// Rounds down, not to nearest: 0.125 becomes 12.5 and shows as 12.
int WholePercent(float fraction) {
    return MathHelper::FloorToInt(fraction * 100.0f);
}

HeroStatValues BaseStats(const HeroController& hero) {
    HeroStatValues base;
    base.health = hero.m_base.health;
    base.attack = hero.m_base.attack;
    base.regen = hero.m_base.regen;
    base.initiative = hero.m_base.initiative;
    base.armor = hero.m_base.armor;
    base.critChance = hero.m_base.critChance;
    base.accuracy = hero.m_base.accuracy;
    base.resistance = hero.m_base.resistance;
    base.dodge = hero.m_base.dodge;
    return base;
}

HeroStatValues LevelAndItemBonuses(const HeroController& hero, HeroData& data) {
    // A level 1 hero has no level bonus; at level 4 a per-level health of 10 gives 30.
    const int levels = data.Level - 1;
    const auto levelsF = static_cast<float>(levels);
    HeroStatValues bonus;
    bonus.health = hero.m_perLevel.health * levels;
    bonus.attack = hero.m_perLevel.attack * levels;
    bonus.regen = hero.m_perLevel.regen * levels;
    bonus.initiative = hero.m_perLevel.initiative * levels;
    bonus.armor = hero.m_perLevel.armor * levelsF;
    bonus.critChance = hero.m_perLevel.critChance * levelsF;
    bonus.accuracy = hero.m_perLevel.accuracy * levelsF;
    bonus.resistance = hero.m_perLevel.resistance * levelsF;
    bonus.dodge = hero.m_perLevel.dodge * levelsF;
    // Has to come before the loop, which walks the list this call makes sure exists. That is why
    // the record is taken as non-const.
    data.CheckItemsList();
    for (const int id : data.EquippedItems()) {
        const std::shared_ptr<ItemData> item = GameLinks::Catalog().GetItemByID(id);
        if (!item) {
            // An id the catalog does not know adds nothing, and the remaining items still count.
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

// Base 120 with bonus 30 reads 120+30, the 30 in green; a zero bonus is still written as +0. Base
// and bonus percentages are rounded separately, so 0.125 and 0.125 read 12+12% although they add
// up to 25%.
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
    // The line order is fixed here and differs from the struct's: armor stands before initiative.
    texts.partOne = whole(base.health, bonus.health, e) + whole(base.attack, bonus.attack, e) +
                    whole(base.regen, bonus.regen, e) + percent(base.armor, bonus.armor, p) +
                    whole(base.initiative, bonus.initiative, e);
    // The last line of this column ends without a line break.
    texts.partTwo = percent(base.critChance, bonus.critChance, p) + percent(base.dodge, bonus.dodge, p) +
                    percent(base.resistance, bonus.resistance, p) + percent(base.accuracy, bonus.accuracy, "%</color>");
    return texts;
}
