/*
 * Checks the loaded value of one component or asset at a time and reports through the scope it is
 * given, so no function here returns a result or stops the others. Ranges are read from the typed
 * object, while questions of whether something was written at all go to the scope's raw JSON.
 * Nothing here looks at a second file: whether an id exists or is used twice is left to the
 * catalog checks that run after all files are loaded.
 */
#include "tools/sim/ComponentChecks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "battle/Buff.h"
#include "battle/Bullet.h"
#include "battle/CraftScheme.h"
#include "battle/FloatingText.h"
#include "battle/HealthBar.h"
#include "battle/HeroController.h"
#include "battle/ItemData.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"
#include "flow/GameController.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/ui/Operations.h"
#include "platform/sdl/synth/ClipRecipes.h"

namespace content_check {

// Squad slots: a room has no more enter points than this.
constexpr std::size_t SquadSlots = 3;

void CheckClip(const CheckScope& s, const engine::AudioClip& clip) {
    // Built on the first call and kept, so the name list is not made again for each clip.
    static const std::vector<std::string> known = synth::GameClipNames();
    if (std::find(known.begin(), known.end(), clip.clip) == known.end()) {
        s.Problem("clip", "no synthesised clip is called \"" + clip.clip + "\"");
    }
}

void CheckItem(const CheckScope& s, const ItemData& item) {
    s.Required("m_icon", "icon");
    if (item.m_name.empty()) {
        s.Problem("m_name", "the name is empty");
    }
    s.AtLeast("m_cost", item.m_cost, 1);
    s.AtLeast("m_stackSize", item.m_stackSize, 1);
    s.AtLeast("m_healthBonus", item.m_healthBonus, 0);
    s.AtLeast("m_attackBonus", item.m_attackBonus, 0);
    s.AtLeast("m_initiativeBonus", item.m_initiativeBonus, 0);
    s.AtLeast("m_regenBonus", item.m_regenBonus, 0);
    // Unlike the whole-number bonuses above, which have no upper limit, these stop at 1.
    s.Fraction("m_resistanceBonus", item.m_resistanceBonus);
    s.Fraction("m_armorBonus", item.m_armorBonus);
    s.Fraction("m_dodgeBonus", item.m_dodgeBonus);
    s.Fraction("m_accuracyBonus", item.m_accuracyBonus);
    s.Fraction("m_critChanceBonus", item.m_critChanceBonus);
}

void CheckRecipe(const CheckScope& s, const CraftScheme& recipe) {
    if (recipe.m_resources.size() != recipe.m_resourcesAmount.size()) {
        s.Problem("m_resourcesAmount", "has " + std::to_string(recipe.m_resourcesAmount.size()) +
                                           " entries and m_resources " + std::to_string(recipe.m_resources.size()) +
                                           ": the lists are parallel and must have the same length");
    }
    if (recipe.m_resources.empty()) {
        s.Problem("m_resources", "a recipe needs at least one resource");
    }
    // Runs over the amounts alone, so lists of different length, reported above, cannot lead to an
    // index past the end.
    for (std::size_t i = 0; i < recipe.m_resourcesAmount.size(); ++i) {
        s.AtLeast("m_resourcesAmount/" + std::to_string(i), recipe.m_resourcesAmount[i], 1);
    }
    s.AtLeast("m_creationCost", recipe.m_creationCost, 1);
}

// A hero's base statistics (fields "m_health" ...) or their growth per level
// ("m_healthPerLevel" ...): counts are never negative, chances are fractions.
void CheckStats(const CheckScope& s, const HeroController::Stats& stats, std::string_view suffix, int leastHealth) {
    // Joins name and suffix, so that one set of checks serves both groups: "m_health" with
    // "PerLevel" gives "m_healthPerLevel". The temporary string lives until the check it is passed
    // to has returned.
    const auto field = [suffix](std::string_view name) { return std::string(name) + std::string(suffix); };
    s.AtLeast(field("m_health"), stats.health, leastHealth);
    s.AtLeast(field("m_attack"), stats.attack, 0);
    s.AtLeast(field("m_initiative"), stats.initiative, 0);
    s.AtLeast(field("m_regen"), stats.regen, 0);
    s.Fraction(field("m_resistance"), stats.resistance);
    s.Fraction(field("m_armor"), stats.armor);
    s.Fraction(field("m_dodge"), stats.dodge);
    s.Fraction(field("m_accuracy"), stats.accuracy);
    s.Fraction(field("m_critChance"), stats.critChance);
}

void CheckHero(const CheckScope& s, const HeroController& hero) {
    s.AtLeast("m_cost", hero.m_cost, 0);
    s.AtLeast("m_baseLevel", hero.m_baseLevel, 1);
    // Base health must be at least 1, whereas growth per level may be 0, so a hero's health need
    // not rise.
    CheckStats(s, hero.m_base, "", 1);
    CheckStats(s, hero.m_perLevel, "PerLevel", 0);
    if (hero.m_title.empty()) {
        s.Problem("m_title", "the title is empty");
    }
    s.Required("m_avatar", "avatar");
    s.Required("m_healthBar", "health bar");
    s.Required("m_shootPosition", "shoot position");
    s.NoEmptyEntries("m_skills", "skill slot");
    if (hero.m_skills.empty()) {
        s.Problem("m_skills", "a hero needs at least one skill");
        // Leaves here because an empty list would also fail the search below and give a second
        // problem for the same cause.
        return;
    }
    // An automatic turn must always find a skill it may use.
    bool alwaysReady = false;
    // An empty slot is tested before it is read and does not count. Passive skills do not count
    // either: a passive with cooldown 0 next to an active one with cooldown 2 is still reported.
    for (const auto& skill : hero.m_skills) {
        alwaysReady = alwaysReady || (skill && !skill->m_passive && skill->m_cooldown <= 1);
    }
    if (!alwaysReady) {
        s.Problem("m_skills", "no active skill with a cooldown of at most 1, so an automatic turn can find none");
    }
}

void CheckSkill(const CheckScope& s, const Skill& skill) {
    s.Required("m_icon", "icon");
    s.AtLeast("m_cooldown", skill.m_cooldown, 0);
    // A passive skill needs a trigger count of at least 1; for an active one 0 is fine.
    s.AtLeast("m_triggerCount", skill.m_triggerCount, skill.m_passive ? 1 : 0);
    s.Fraction("m_triggerValue", skill.m_triggerValue);
    s.AtLeast("m_projectilesCount", skill.m_projectilesCount, 0);
    s.AtLeast("m_minValue", skill.m_minValue, 0);
    // Equal bounds are allowed: a minimum of 5 accepts a maximum of 5 but not of 4.
    if (skill.m_maxValue < skill.m_minValue) {
        s.Problem("m_maxValue", "must be at least m_minValue (" + std::to_string(skill.m_minValue) + "), found " +
                                    std::to_string(skill.m_maxValue));
    }
    s.AtLeast("m_buffsLengthIncrease", skill.m_buffsLengthIncrease, 0);
    s.AtLeast("m_attackModifier", skill.m_attackModifier, 1.0f);
    s.AtLeast("m_critDamageModifier", skill.m_critDamageModifier, 0.0f);
    s.AtLeast("m_maxUpgradeLevel", skill.m_maxUpgradeLevel, 1);
    s.NoEmptyEntries("m_buffs", "buff slot");
    // Melee attacks, skills that do not attack and attacks with no projectiles may leave the
    // projectile out.
    const bool ranged = skill.m_isAttacking && !skill.m_melee && skill.m_projectilesCount >= 1;
    if (ranged) {
        const engine::GameObject* projectile = skill.m_projectile.Get();
        if (projectile == nullptr) {
            // Required looks at the JSON, so only an absent or null field is reported here. A
            // reference that is written but did not resolve stays silent, as the loader has its
            // own line for it.
            s.Required("m_projectile", "projectile of a ranged attack");
        } else if (projectile->GetComponent<Bullet>() == nullptr) {
            s.Problem("m_projectile", "a ranged attack's projectile template needs a Bullet on its root");
        }
    }
}

void CheckBuff(const CheckScope& s, const Buff& buff) {
    s.Required("m_icon", "icon");
    s.AtLeast("m_lifetime", buff.m_lifetime, 1);
    s.Above("m_amount", buff.m_amount, 0.0f);
    // Together with the check above, these types need an amount over 0 and up to 1. An amount of 0
    // gives one problem, since 0 is itself a valid fraction; a negative one gives two. Other types
    // have the lower bound only, so they may exceed 1.
    switch (buff.m_type) {
        case Buff::BuffType::AttackPercent:
        case Buff::BuffType::CritChance:
        case Buff::BuffType::Accuracy:
        case Buff::BuffType::RegenPercent:
        case Buff::BuffType::ArmorPercent:
        case Buff::BuffType::PeriodicalDamage:
            s.Fraction("m_amount", buff.m_amount);
            break;
        default:
            break;
    }
}

void CheckBullet(const CheckScope& s, const Bullet& bullet) {
    s.Above("m_speed", bullet.m_speed, 0.0f);
}

void CheckHealthBar(const CheckScope& s, const HealthBar& bar) {
    s.Required("m_fill", "fill image");
    s.Fraction("m_mediumValueThreshold", bar.m_mediumValueThreshold);
    s.Fraction("m_lowValueThreshold", bar.m_lowValueThreshold);
    // Equal thresholds are reported as well, and the negated form also catches NaN.
    if (!(bar.m_lowValueThreshold < bar.m_mediumValueThreshold)) {
        s.Problem("m_lowValueThreshold", "must be below m_mediumValueThreshold");
    }
    s.NoEmptyEntries("m_buffsIcons", "buff icon slot");
}

void CheckFloatingText(const CheckScope& s, const FloatingText& text) {
    s.Above("m_lifetime", text.m_lifetime, 0.0f);
}

// Money, experience, drops and empty entries are checked for any room; the rest applies only when
// battleRoom is set. The caller decides that, since the room itself does not tell.
void CheckRoom(const CheckScope& s, const RoomController& room, bool battleRoom) {
    s.AtLeast("m_minMoneyReward", room.m_minMoneyReward, 0);
    if (room.m_maxMoneyReward < room.m_minMoneyReward) {
        s.Problem("m_maxMoneyReward", "must be at least m_minMoneyReward (" + std::to_string(room.m_minMoneyReward) +
                                          "), found " + std::to_string(room.m_maxMoneyReward));
    }
    s.AtLeast("m_expReward", room.m_expReward, 0);
    for (std::size_t i = 0; i < room.m_dropTable.size(); ++i) {
        const glm::vec2 entry = room.m_dropTable[i];
        const std::string at = "m_dropTable/" + std::to_string(i);
        // The id is stored as a float, so it is compared with its own floor: 12 passes, 12.5 is
        // reported, and so is NaN because it never equals itself. Whether such an item exists is
        // checked later against the item catalog.
        if (entry.x < 0.0f || std::floor(entry.x) != entry.x) {
            s.Problem(at + "/0", "an item id must be a whole number of at least 0, found " + FormatNumber(entry.x));
        }
        s.Above(at + "/1", entry.y, 0.0f);
    }
    s.NoEmptyEntries("m_enterPoints", "enter point");
    s.NoEmptyEntries("m_standPoints", "stand point");
    s.NoEmptyEntries("m_enemyHeroes", "enemy slot");
    // Points, camera and enemies may be missing in other rooms, such as the hub.
    if (!battleRoom) {
        return;
    }
    s.Required("m_cameraPosition", "camera point");
    const std::size_t enter = room.m_enterPoints.size();
    const std::size_t stand = room.m_standPoints.size();
    if (enter == 0) {
        s.Problem("m_enterPoints", "a battle room needs an enter point for the squad");
    } else if (enter > SquadSlots) {
        s.Problem("m_enterPoints",
                  std::to_string(enter) + " enter points, but a squad has " + std::to_string(SquadSlots) + " slots");
    }
    // Spare stand points are fine: 3 enter points with 4 stand points pass, with 2 they do not.
    if (stand < enter) {
        s.Problem("m_standPoints", "every enter point needs a stand point (enter points: " + std::to_string(enter) +
                                       ", stand points: " + std::to_string(stand) + ")");
    }
    if (room.m_enemyHeroes.empty()) {
        s.Problem("m_enemyHeroes", "a battle room needs at least one enemy");
    }
}

void CheckGameScene(const CheckScope& s, const GameController& game) {
    if (game.m_playerHeroes.empty()) {
        s.Problem("m_playerHeroes", "the hero catalog is empty");
    }
    if (game.m_arenaLevels.empty()) {
        s.Problem("m_arenaLevels", "there are no arena rooms");
    }
    s.NoEmptyEntries("m_playerHeroes", "hero slot");
    s.NoEmptyEntries("m_arenaLevels", "arena room slot");
    if (game.m_rarityColors.size() != 4) {
        s.Problem("m_rarityColors",
                  "needs one colour per rarity (4), found " + std::to_string(game.m_rarityColors.size()));
    }
    // Tests for absence only: a colour written as null would pass here, whereas Required would
    // report it.
    if (s.Raw("m_buffColor") == nullptr) {
        s.Problem("m_buffColor", "missing buff colour");
    }
    if (s.Raw("m_debuffColor") == nullptr) {
        s.Problem("m_debuffColor", "missing debuff colour");
    }
    s.Required("m_baseRoom", "hub room");
    s.Required("m_activeHeroIndicator", "active hero indicator");
    s.Required("m_floatingTextDamage", "damage text template");
    s.Required("m_floatingTextHealing", "healing text template");
    s.Required("m_floatingTextBuff", "buff text template");
}

void CheckBinding(const CheckScope& s, const engine::UiBinding& binding) {
    // Asks the live registry, so the game's operations have to be registered before this check
    // runs.
    if (!binding.operation.empty() && !engine::Operations::Instance().Has(binding.operation)) {
        s.Problem("operation", "no operation named \"" + binding.operation + "\" is registered by the game");
    }
}

}  // namespace content_check
