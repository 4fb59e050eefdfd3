#pragma once
// The nine statistics a hero card shows: the template's base values, the
// bonuses of level and equipment, and the two stat columns' texts.

#include <string>

class HeroController;
struct HeroData;

struct HeroStatValues {
    int health = 0;
    int attack = 0;
    int regen = 0;
    int initiative = 0;
    float armor = 0.0f;
    float critChance = 0.0f;
    float accuracy = 0.0f;
    float resistance = 0.0f;
    float dodge = 0.0f;
};

struct HeroStatTexts {
    std::string partOne;  // health, attack, regeneration, armor, initiative
    std::string partTwo;  // crit chance, dodge, resistance, accuracy
};

HeroStatValues BaseStats(const HeroController& hero);
// The per-level values times (level - 1) plus every equipped catalog item's
// bonuses (the record's list is created when missing).
HeroStatValues LevelAndItemBonuses(const HeroController& hero, HeroData& data);
// Fractions are shown as whole percent, rounded down; bonuses in green.
HeroStatTexts FormatHeroStats(const HeroStatValues& base, const HeroStatValues& bonus);
// floor(value x 100) of a fraction, the product in single precision.
int WholePercent(float fraction);
