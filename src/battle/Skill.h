#pragma once
// One ability of a combatant. Each combatant makes a live copy of every skill
// template it lists; the copy holds the skill's level, its cooldown and its
// passive firings for one battle.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class Buff;
class HeroController;

class Skill : public engine::Component {
public:
    enum class SkillTrigger {
        BattleStart = 0,
        TurnStart = 1,
        TurnEnd = 2,
        GotDamage = 3,
        GotCriticalDamage = 4,
        AllyGotCriticalDamage = 5,
        GotHealing = 6,
        Death = 7,
        TargetDeath = 8,
        EnemyDeath = 9,
        AllyDeath = 10,
        BiggerHealthPercentage = 11,
        LesserHealthPercentage = 12,
    };
    // What a skill level improves.
    enum class UpgradeType {
        None = 0,
        ReducedCooldown = 1,
        ProjectilesCount = 2,
        MinMaxValue = 3,
        AttackModifier = 4,
        TriggerCount = 5,
        CriticalDamage = 6,
        BetterBuffs = 7,
    };

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Performs the skill: healing, lengthening and buffs here; strikes and
    // volleys run through the owner's movement and the projectiles.
    void PerformAction(HeroController& owner, HeroController& target);
    // Applies a skill level to a live skill that still has its level-1 values.
    void SetSkillLevel(int level);
    // Counts the cooldown down at the owner's turn start.
    void OnTurnStart();

    // Damage and healing of one use, with a fresh random part.
    int CalcDamage() const;
    int CalcHealing() const;

    int SkillLevel() const { return m_level; }
    int MaxUpgradeLevel() const { return m_maxUpgradeLevel; }
    bool IsUpgradable() const { return m_upgradeType != UpgradeType::None; }
    bool IsAoE() const { return m_AoE; }
    bool IsOffensive() const { return m_isAttacking; }
    bool IsPassive() const { return m_passive; }
    SkillTrigger TriggerType() const { return m_trigger; }
    float TriggerValue() const { return m_triggerValue; }
    // Passive firings left in this battle.
    int TriggerCount() const { return m_currTriggerCount; }
    void SetTriggerCount(int count) { m_currTriggerCount = count; }
    bool OnCooldown() const { return m_currCD > 0; }
    int GetCurrentCD() const { return m_currCD; }
    const std::shared_ptr<engine::Sprite>& GetIcon() const { return m_icon; }
    const std::string& Title() const { return m_title; }
    // "<title> [Level <n>]".
    std::string GetTitle() const;
    // The long description for the skill information popup, with colour tags.
    std::string GetDescription() const;
    UpgradeType GetUpgradeType() const { return m_upgradeType; }
    const std::vector<engine::Handle<Buff>>& Buffs() const { return m_buffs; }

    // Editor fields.
    std::string m_title = "Skill";
    std::shared_ptr<engine::Sprite> m_icon;
    int m_cooldown = 1;
    bool m_passive = false;
    SkillTrigger m_trigger = SkillTrigger::BattleStart;
    int m_triggerCount = 0;
    float m_triggerValue = 0.0f;  // health fraction of the two health triggers
    bool m_isAttacking = true;
    bool m_melee = false;
    bool m_AoE = false;
    bool m_oneMoreTurn = false;
    engine::Handle<engine::GameObject> m_projectile;  // bullet (ranged) or hit effect (melee)
    int m_projectilesCount = 1;
    int m_minValue = 1;  // random part: min inclusive, max exclusive
    int m_maxValue = 2;
    int m_buffsLengthIncrease = 0;
    float m_attackModifier = 1.0f;
    float m_critDamageModifier = 1.0f;
    bool m_ignoreArmor = false;
    int m_maxUpgradeLevel = 5;
    UpgradeType m_upgradeType = UpgradeType::None;
    std::vector<engine::Handle<Buff>> m_buffs;
    std::shared_ptr<engine::AudioClip> m_beginSound;
    std::shared_ptr<engine::AudioClip> m_endSound;

    // A support skill or an attack that strikes nothing ends the turn this late.
    static constexpr float TurnEndDelay = 1.0f;

private:
    int DrawValue() const;
    void Fire(HeroController& owner, HeroController& aim, bool critical);
    engine::Coroutine VolleySequence();
    void ApplyBuffs(HeroController& owner, HeroController& target, bool dodged);

    int m_level = 1;
    int m_currCD = 0;
    int m_currTriggerCount = 0;
    engine::Handle<HeroController> m_owner;
    engine::Handle<HeroController> m_target;
    bool m_levelApplied = false;
    int m_baseMinValue = 0;
    int m_baseMaxValue = 0;
    engine::Handle<engine::AudioSource> m_audioSource;
};

template <>
struct engine::EnumTraits<Skill::SkillTrigger> {
    static constexpr EnumEntry Entries[] = {{"BattleStart", 0},
                                            {"TurnStart", 1},
                                            {"TurnEnd", 2},
                                            {"GotDamage", 3},
                                            {"GotCriticalDamage", 4},
                                            {"AllyGotCriticalDamage", 5},
                                            {"GotHealing", 6},
                                            {"Death", 7},
                                            {"TargetDeath", 8},
                                            {"EnemyDeath", 9},
                                            {"AllyDeath", 10},
                                            {"BiggerHealthPercentage", 11},
                                            {"LesserHealthPercentage", 12}};
};

template <>
struct engine::EnumTraits<Skill::UpgradeType> {
    static constexpr EnumEntry Entries[] = {{"None", 0},           {"ReducedCooldown", 1}, {"ProjectilesCount", 2},
                                            {"MinMaxValue", 3},    {"AttackModifier", 4},  {"TriggerCount", 5},
                                            {"CriticalDamage", 6}, {"BetterBuffs", 7}};
};
