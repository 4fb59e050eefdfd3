// The long description of a skill for the skill information popup: built
// from the skill's current values, with a preview of what its next level
// improves and the buffs it applies.

#include <algorithm>
#include <string>
#include <vector>

#include "battle/Buff.h"
#include "battle/MathHelper.h"
#include "battle/Skill.h"

namespace {

// An opened colour must be closed with End. Many pieces below leave a tag open on purpose, and the
// piece appended next begins with End.
const std::string Yellow = "<color=#ffff00>";
const std::string Green = "<color=#00ff00>";
const std::string Red = "<color=#ff0000>";
const std::string End = "</color>";

std::string N(int value) {
    return std::to_string(value);
}

// Whole percent of a multiplier's share above 1; the next level's share is a
// tenth more. Single precision: 1.3 reads 29 and 39.
int CurrentPercent(float modifier) {
    return MathHelper::FloorToInt((modifier - 1.0f) * 100.0f);
}
// Taking off 0.9 instead of 1.0 adds the tenth before scaling: a modifier of 1.5 gives 50 from
// CurrentPercent and 60 here.
int NextPercent(float modifier) {
    return MathHelper::FloorToInt((modifier - 0.9f) * 100.0f);
}

// Finishes the sentence GetDescription starts with "When ". The colon and blank line at the end
// lead into the effects that follow; value matters only to the two health triggers.
std::string TriggerPhrase(Skill::SkillTrigger trigger, float value) {
    using Trigger = Skill::SkillTrigger;
    switch (trigger) {
        case Trigger::BattleStart:
            return "battle starts:\n\n";
        case Trigger::TurnStart:
            return "turn starts:\n\n";
        case Trigger::TurnEnd:
            return "turn ends:\n\n";
        case Trigger::GotDamage:
            return "hero gets damage:\n\n";
        case Trigger::GotCriticalDamage:
            return "hero gets critical damage:\n\n";
        case Trigger::AllyGotCriticalDamage:
            return "ally gets critical damage:\n\n";
        case Trigger::GotHealing:
            return "hero gets healing:\n\n";
        case Trigger::Death:
            return "hero dies:\n\n";
        case Trigger::TargetDeath:
            return "target dies:\n\n";
        case Trigger::EnemyDeath:
            return "enemy dies:\n\n";
        case Trigger::AllyDeath:
            return "ally dies:\n\n";
        case Trigger::BiggerHealthPercentage:
            // The fraction is shown as a whole percent, rounded up: 0.125 reads 13%.
            return "HP rises above " + Yellow + N(MathHelper::CeilToInt(value * 100.0f)) + "%" + End + ":\n\n";
        case Trigger::LesserHealthPercentage:
            return "HP falls below " + Yellow + N(MathHelper::CeilToInt(value * 100.0f)) + "%" + End + ":\n\n";
    }
    // Reached only by a number outside the enumerators, since each of them returns above. The
    // caller's "When " then stands without a phrase.
    return {};
}

// Zero and one both take the singular; the plural starts at two.
std::string Turns(int count) {
    return count > 1 ? "turns" : "turn";
}

// Names the creature kinds a buff may land on, as coloured words joined by commas. An empty list
// means no restriction, and the 5 matches the rows of the table below, so the two must change
// together.
std::string AllowedKinds(const Buff& buff) {
    using Type = HeroController::HeroType;
    const auto& allowed = buff.AllowedHeroTypes();
    if (allowed.empty() || allowed.size() >= 5) {
        return "any creature";
    }
    const std::pair<Type, const char*> names[] = {{Type::Animal, "animals"},
                                                  {Type::Mechanism, "mechanisms"},
                                                  {Type::Cyborg, "cyborgs"},
                                                  {Type::Humanoid, "humanoids"},
                                                  {Type::Insect, "insects"}};
    std::string kinds;
    // Walking the table instead of the buff's own list fixes the order and names each kind once: a
    // list of Insect, Animal reads "animals, insects".
    for (const auto& [type, name] : names) {
        if (std::find(allowed.begin(), allowed.end(), type) != allowed.end()) {
            kinds += (kinds.empty() ? "" : ", ") + Yellow + name + End;
        }
    }
    return kinds;
}

}  // namespace

// Appends the text block by block: passive trigger, attack or healing, buffs by receiver, extra
// turn, cooldown, firings. Each block brings its own line breaks, so one that is left out leaves
// no gap. It reads the skill's fields directly and draws no random value, so repeated calls on an
// unchanged skill give the same text.
std::string Skill::GetDescription() const {
    const int min = m_minValue;
    const int max = m_maxValue;
    // A skill that never got a level has its level-1 values as its base.
    const int baseMin = m_levelApplied ? m_baseMinValue : m_minValue;
    const int baseMax = m_levelApplied ? m_baseMaxValue : m_maxValue;
    // The next level is m_level + 1, and each level above the first adds a tenth of the base.
    // Scaling the base instead of the current range keeps rounding from piling up. At level 1, a
    // base of 5-8 becomes 5.5 and 8.8, shown as 6-9.
    const float nextFactor = 1.0f + static_cast<float>(m_level) * 0.1f;
    const std::string nextRange = N(MathHelper::CeilToInt(nextFactor * static_cast<float>(baseMin))) + "-" +
                                  N(MathHelper::CeilToInt(nextFactor * static_cast<float>(baseMax)));
    const std::string range = N(min) + "-" + N(max);
    const bool canLevel = m_level < m_maxUpgradeLevel;
    // A skill improves one thing only, so at most one of the previews that ask this appears, and
    // none of them at the maximum level.
    const auto upgradable = [this, canLevel](UpgradeType type) { return m_upgradeType == type && canLevel; };
    // A 0-0 range marks a skill that neither strikes nor heals by value. Its damage or healing
    // text is left out, while its buffs and lengthening are still listed.
    const bool hasValue = min + max >= 1;

    std::string text;
    if (m_passive) {
        text += " (Passive)\n\n";
        text += "When " + TriggerPhrase(m_trigger, m_triggerValue);
    }

    if (m_isAttacking && hasValue) {
        const int n = m_projectilesCount;
        bool armorLine = true;
        // Melee comes first because it has no use for the projectile count: neither the number nor
        // its upgrade preview is mentioned for such a skill.
        if (m_melee) {
            text += "Inflicts " + Yellow + range + End + " damage";
            if (m_AoE) {
                text += " to all enemies";
            }
            text += upgradable(UpgradeType::MinMaxValue) ? "(" + Green + nextRange + End + " on the next level)\n\n"
                                                         : "\n\n";
        } else if (n >= 1) {
            // Ends with yellow still open after the number, so every continuation below has to
            // start with End.
            const std::string count = "Shoots " + Yellow + N(n);
            if (m_AoE) {
                const std::string a = n > 1 ? End + " times to all enemies, each shot does " + Yellow
                                            : End + " time to all enemies, inflicting " + Yellow;
                // The projectile upgrade is tested before the range upgrade, with separate wording
                // for one shot and for several. With n = 3 the preview shows 4; with n = 1 it is
                // the literal "2".
                if (upgradable(UpgradeType::ProjectilesCount) && n > 1) {
                    text += count + End + " times to all enemies (" + Green + N(n + 1) + End +
                            " on the next level), each shot does " + Yellow + range + End + " damage\n\n";
                } else if (upgradable(UpgradeType::ProjectilesCount)) {
                    text += count + End + " time to all enemies (" + Green + "2" + End +
                            "times on the next level), inflicting " + Yellow + range + End + " damage\n\n";
                } else if (upgradable(UpgradeType::MinMaxValue)) {
                    text += count + a + range + End + " damage (" + Green + nextRange + End + " on the next level)\n\n";
                } else {
                    text += count + a + range + End + " damage\n\n";
                }
            } else {
                const std::string s = n > 1 ? End + " bullets, " + Yellow : End + " bullet, which does " + Yellow;
                if (upgradable(UpgradeType::ProjectilesCount) && n > 1) {
                    text += count + End + " bullets (" + Green + N(n + 1) + End + " on the next level), " + Yellow +
                            range + End + " damage each\n\n";
                } else if (upgradable(UpgradeType::ProjectilesCount)) {
                    text += count + End + " bullet (" + Green + "2" + End + "bullets on the next level), which does " +
                            Yellow + range + End + " damage\n\n";
                } else if (upgradable(UpgradeType::MinMaxValue)) {
                    // For two bullets of 5-8 at level 1, without the tags: "Shoots 2 bullets, 5-8
                    // damage each (6-9 on the next level)".
                    text += count + s + range + (n > 1 ? End + " damage each (" + Green : End + " damage (" + Green) +
                            nextRange + End + " on the next level)\n\n";
                } else {
                    text += count + s + range + (n > 1 ? End + " damage each\n\n" : End + " damage\n\n");
                }
            }
        } else {
            armorLine = false;  // a ranged skill without projectiles says nothing of its shots
        }
        if (armorLine && m_ignoreArmor) {
            text += "Ignores armor\n\n";
        }
        // Stands outside the melee and projectile branches, so a ranged skill without projectiles
        // still shows its modifiers. A modifier of 1 or less adds no text.
        if (m_attackModifier > 1.0f) {
            text += "Damage will be increased by " + Yellow + N(CurrentPercent(m_attackModifier)) + "%" + End +
                    " of hero Attack";
            text += upgradable(UpgradeType::AttackModifier)
                        ? " (" + Green + N(NextPercent(m_attackModifier)) + "%" + End + " on the next level)\n\n"
                        : "\n\n";
        }
        if (m_critDamageModifier > 1.0f) {
            text += "Critical damage increased by " + Yellow + N(CurrentPercent(m_critDamageModifier)) + "%" + End;
            text += upgradable(UpgradeType::CriticalDamage)
                        ? " (" + Green + N(NextPercent(m_critDamageModifier)) + "%" + End + " on the next level)\n\n"
                        : "\n\n";
        }
    }

    const int k = m_buffsLengthIncrease;
    // Does not ask for hasValue: an attack with a 0-0 range may exist just to lengthen debuffs.
    if (m_isAttacking && k > 0) {
        text += (m_AoE ? "Debuffs on all targets will be extended by " : "Debuffs on target will be extended by ") +
                Yellow + N(k) + End + " " + Turns(k) + "\n\n";
    }

    if (!m_isAttacking && hasValue) {
        if (upgradable(UpgradeType::MinMaxValue)) {
            text += "Restores " + Yellow + range +
                    (m_AoE ? End + " HP for all allies (" + Green : End + " HP (" + Green) + nextRange + End +
                    " HP on the next level)\n\n";
        } else {
            text += "Restores " + Yellow + range + (m_AoE ? End + " HP for all allies\n\n" : End + " HP\n\n");
        }
        // The same m_attackModifier field serves healing, but here the text ties the share to the
        // hero's Accuracy instead of Attack.
        if (m_attackModifier > 1.0f) {
            text += "Healing amount will be increased by " + Yellow + N(CurrentPercent(m_attackModifier)) + "%" + End +
                    " of hero Accuracy";
            text += upgradable(UpgradeType::AttackModifier)
                        ? " (" + Green + N(NextPercent(m_attackModifier)) + "%" + End + " on the next level)\n\n"
                        : "\n\n";
        }
    }

    if (!m_isAttacking && k > 0) {
        text += (m_AoE ? "Buffs on allies will be extended by " : "Buffs on hero will be extended by ") + Yellow +
                N(k) + End + " " + Turns(k) + "\n\n";
    }

    // The buffs, by who receives them (the same routing as performing the skill).
    std::vector<const Buff*> lists[4];  // allies, enemies, hero, target
    for (const auto& handle : m_buffs) {
        if (const Buff* buff = handle.Get()) {
            // The index combines two flags of the buff itself; the skill's own m_AoE plays no
            // part. For example, a negative buff that does not apply to all goes to list 3, the
            // target.
            const int list = buff->IsApplyingToAll() ? (buff->IsNegative() ? 1 : 0) : (buff->IsNegative() ? 3 : 2);
            lists[list].push_back(buff);
        }
    }
    // The headings are picked by the same index as the lists, so both must keep the order allies,
    // enemies, hero, target.
    const char* headings[4] = {"Imposes effects on allies:\n", "Imposes effects on enemies:\n",
                               "Imposes effects on hero:\n", "Imposes effects on target:\n"};
    const bool betterBuffs = m_upgradeType == UpgradeType::BetterBuffs;
    for (int list = 0; list < 4; ++list) {
        if (lists[list].empty()) {
            continue;
        }
        text += headings[list];
        for (const Buff* buff : lists[list]) {
            // The skill's level counts towards the length only when buffs are what it improves;
            // otherwise the buff's plain length is shown.
            const int length = betterBuffs ? buff->GetLengthForLevel(m_level) : buff->GetLength();
            text += (buff->IsNegative() ? Red : Green) + buff->GetTitle() + End + " for " + Yellow + N(length) + End +
                    " " + Turns(length);
            if (betterBuffs) {
                text += " (" + Green + N(length + 1) + End + " turns on next level)";
            }
            text += "\n";
            // Kinds are named for the group lists and for the target of an attack. Buffs on the
            // hero, or on the target of a support skill, go without the note.
            if (list <= 1 || (list == 3 && m_isAttacking)) {
                text += "(Can be applied to " + AllowedKinds(*buff) + ")\n";
            }
        }
        // Looks for another filled list further on, since the spacing after this one depends on
        // whether it is the last.
        bool later = false;
        for (int next = list + 1; next < 4; ++next) {
            later = later || !lists[next].empty();
        }
        // Each buff line already ended with a break, so one more gives a single blank line. The
        // last list of a skill that is neither passive nor grants a turn gets two.
        text += m_passive || m_oneMoreTurn || later ? "\n" : "\n\n";
    }

    if (m_passive && m_oneMoreTurn) {
        text += "The hero takes " + Yellow + "1" + End + " more turn\n\n";
    }

    // This is the full cooldown, not the turns left in m_currCD, so the line stays the same while
    // the cooldown runs down.
    text += "Cooldown: " + Yellow + N(m_cooldown) + End + " turns";
    text += upgradable(UpgradeType::ReducedCooldown)
                ? " (" + Green + N(m_cooldown - 1) + End + " turns on next level)\n"
                : "\n";

    // The allowance the skill is set up with, not the firings left in m_currTriggerCount. At zero,
    // no limit is mentioned.
    const int t = m_triggerCount;
    if (m_passive && t > 0) {
        text += "Can be activated " + Yellow + N(t) + End + " " + (t > 1 ? "times" : "time");
        if (upgradable(UpgradeType::TriggerCount)) {
            text += "(" + Green + N(t + 1) + End + " times on next level)";
        }
    }
    return text;
}
