#pragma once
// One hero: its definition (authored in the hero template), its statistics
// for the current battle, its live skills and buffs, its experience and level,
// and the rules by which it takes damage, heals, regenerates, dies and fires
// its passive skills.
//
// The same component serves the hero catalog (templates that mirror the
// player's saved progress for screens and rewards) and the combatants of a
// battle (copies of templates, or enemies placed in a room).

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/ItemData.h"
#include "battle/Skill.h"
#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"

class Buff;
class HealthBar;
class Battlefield;
struct HeroData;

class HeroController : public engine::Component {
public:
    enum class HeroRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
    enum class HeroType { Mechanism = 0, Humanoid = 1, Animal = 2, Insect = 3, Cyborg = 4 };
    enum class UnlockType { Purchase = 0, Craft = 1 };
    enum class AnnounceType { Buff = 0, Debuff = 1, Damage = 2, Healing = 3 };
    enum class HeroState { Idle = 0, Run = 1, Attack = 2, Death = 3 };

    // Ids from here on are enemy-only heroes: no profile record, level cap 100.
    static constexpr int FirstEnemyID = 900;
    static constexpr int EnemyLevelCap = 100;
    // Time a fallen combatant with an animator stays before it is removed.
    static constexpr float DeathDelay = 2.0f;
    static constexpr float AnnouncementInterval = 0.2f;

    // One set of the nine statistics. The same type holds the authored base,
    // the growth per level, the modified values (base + equipment + growth)
    // and the current values that damage, healing, buffs and turns change.
    struct Stats {
        int health = 100;
        int attack = 10;
        int initiative = 1;
        int regen = 0;
        float resistance = 0.0f;
        float armor = 0.0f;
        float dodge = 0.05f;
        float accuracy = 0.0f;
        float critChance = 0.05f;

        Stats& operator+=(const Stats& other);
        // Every statistic multiplied by `levels`: the growth of that many levels.
        Stats Times(int levels) const;
    };

    // One blow as the victim receives it.
    struct Hit {
        int damage = 0;
        HeroController* attacker = nullptr;
        bool critical = false;
        bool ignoreArmor = false;
        bool ignoreDodge = false;
        bool dodged = false;  // the dodge roll already made for this blow
    };

    // A melee strike as the striker delivers it; the critical roll is made at the blow.
    struct Strike {
        int damage = 0;
        bool ignoreArmor = false;
        bool dodged = false;
        float critDamageModifier = 0.0f;
        engine::Handle<engine::GameObject> effect;  // spawned on the victim
        engine::Handle<engine::AudioSource> audioSource;
        std::shared_ptr<engine::AudioClip> endSound;  // played as the blow lands
    };

    void Awake() override;
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // ---- definition ----
    int ID() const { return m_ID; }
    HeroType Type() const { return m_type; }
    HeroRarity Rarity() const { return m_rarity; }
    UnlockType HeroUnlockType() const { return m_unlockType; }
    const std::vector<ItemData::ItemType>& ItemSlots() const { return m_itemSlots; }
    const std::string& Title() const { return m_title; }
    int Cost() const { return m_cost; }
    const std::shared_ptr<engine::Sprite>& Avatar() const { return m_avatar; }

    int MaxHealth() const { return m_modified.health; }
    float HealthPercent() const;
    int LevelCap() const;
    // 1 for common heroes, the balance's coefficient for the other rarities.
    float RarityCoef() const;
    int CurrentUpgradeCost() const;
    // The price rule itself, for a rarity coefficient and the upgrades bought.
    static int UpgradeCostFor(float rarityCoef, int upgradeLevel);

    // ---- read-write properties ----
    bool IsAI() const { return m_AIcontrolled; }
    void SetIsAI(bool ai) { m_AIcontrolled = ai; }
    int BaseLevel() const { return m_baseLevel; }
    void SetBaseLevel(int level) { m_baseLevel = level; }
    int StunCount() const { return m_stunCount; }
    void SetStunCount(int count) { m_stunCount = count; }
    int ReflectionCount() const { return m_reflectionCount; }
    void SetReflectionCount(int count) { m_reflectionCount = count; }
    int Level() const { return m_level; }
    // The level property's setter: copies into the record and saves.
    // (SetLevel is the level growth of a battle.)
    void SetLevelAndSave(int level);
    int Experience() const { return m_exp; }
    // Copies into the record and runs the experience check.
    void SetExperience(int exp);
    int Health() const { return m_current.health; }
    void SetHealth(int value);
    int Attack() const { return m_current.attack; }
    void SetAttack(int value);
    int Regen() const { return m_current.regen; }
    void SetRegen(int value);
    int Initiative() const { return m_current.initiative; }
    void SetInitiative(int value) { m_current.initiative = value; }
    float CritChance() const { return m_current.critChance; }
    void SetCritChance(float value);
    float Dodge() const { return m_current.dodge; }
    void SetDodge(float value);
    float Accuracy() const { return m_current.accuracy; }
    void SetAccuracy(float value);
    float Armor() const { return m_current.armor; }
    void SetArmor(float value);
    float Resistance() const { return m_current.resistance; }
    HeroState State() const { return m_state; }
    // Dead or in its death delay (still on the field, falling): no skill takes it as a target.
    bool HasFallen() const { return m_state == HeroState::Death || m_current.health <= 0; }
    const std::shared_ptr<HeroData>& GetHeroData() const { return m_heroData; }

    // ---- set-up and levels ----
    // Mirrors a profile record: level, experience, base statistics plus
    // equipment, skill levels. No level growth.
    void SetHeroData(std::shared_ptr<HeroData> data);
    // Adds the growth of `level` (capped) on top of the modified statistics.
    void SetLevel(int level);
    static int GetNeededExpForLevel(int level);
    void SaveState();
    void FillRarityLevelLabels(engine::Image* levelIcon, engine::Text* levelLabel) const;

    // ---- battle rules ----
    void GetDamage(const Hit& hit);
    // `healer` only names who is credited in the battle's event report.
    void Heal(int healAmount, const HeroController* healer = nullptr);
    bool CheckDodge(const HeroController& attacker) const;
    void ActivatePassiveSkills(Skill::SkillTrigger triggerType);
    void OnTurnStart();
    void OnTurnEnd();
    void ChangeState(HeroState newState, float animSpeed = 1.0f);
    // The model cheers from now on (a won battle's survivors); only when seen.
    void ShowVictory();

    // ---- buffs ----
    void PushBuff(const Buff& buff, HeroController* attacker, int level);
    void PushBuffToTeamMembers(const Buff& buff, HeroController* attacker, int level);
    void PopBuff(Buff& buff);
    Buff* GetBuff(int idx) const;
    std::vector<Buff*> GetBuffs() const;
    void ExtendBuffs(int turns, bool negative);
    void RefreshBuffsIndication();

    // ---- teams, skills, points ----
    // The battle this combatant fights in (the room it is an object of);
    // none outside a battle, where a death, a turn end or an announcement
    // reaches nobody.
    void SetBattle(Battlefield* battle) { m_battle = battle; }
    Battlefield* Battle() const { return m_battle; }
    void SetTeamMembers(const std::vector<HeroController*>& list);
    void SetEnemyTeamMembers(const std::vector<HeroController*>& list);
    std::vector<HeroController*> GetTeamMembers() const;
    std::vector<HeroController*> GetEnemyTeamMembers() const;
    std::vector<Skill*> GetSkills() const;
    std::vector<Skill*> GetBaseSkills() const;
    glm::vec3 GetShootPosition() const;
    HealthBar* GetHealthBar() const;
    void ShowArrow(bool disableAllArrows);
    void HideArrow();

    // ---- movement, strikes and the automatic choice ----
    static constexpr float RunTime = 1.0f;       // any run to a point
    static constexpr float MeleeRunTime = 0.6f;  // the approach of a strike
    static constexpr float StrikePause = 0.5f;   // from the blow to the run back
    // Runs to `point`'s x and z at the combatant's own height.
    void RunToPoint(glm::vec3 point, bool nextTurnOnEnd, bool transition);
    // The melee sequence: run up, strike, run back, end the turn.
    void RunAndAttackTarget(HeroController& target, Strike strike);
    // Faces the target and strikes (a ranged volley begins).
    void AttackTarget(HeroController& target);
    // Idle, then the turn ends (a ranged volley is over).
    void StopAttack();
    // Ends the turn `seconds` of game time from now, unless the combatant dies first.
    void EndTurnAfter(float seconds);
    // Turns to face `position`, changing only the horizontal direction.
    void LookAt(glm::vec3 position);
    HeroController* AI_GetMostImportantEnemy() const;
    void AI_UseSkill();

    // ---- announcements ----
    struct Announce {
        AnnounceType type = AnnounceType::Buff;
        std::string announceText;
        int value = 0;
        bool flag = false;  // damage: the hit was critical
    };
    void PushAnnounce(AnnounceType type, std::string announceText, int value, bool flag);
    const std::deque<Announce>& PendingAnnouncements() const { return m_announcementsOrder; }

    // ---- editor fields ----
    int m_ID = 0;
    int m_cost = 1000;
    std::shared_ptr<engine::Sprite> m_avatar;
    std::string m_title = "Hero";
    HeroRarity m_rarity = HeroRarity::Common;
    HeroType m_type = HeroType::Mechanism;
    UnlockType m_unlockType = UnlockType::Purchase;
    engine::Handle<engine::GameObject> m_shootPosition;
    engine::Handle<HealthBar> m_healthBar;
    int m_baseLevel = 1;
    // Content keys stay one per statistic ("m_health", "m_healthPerLevel", ...).
    Stats m_base;
    Stats m_perLevel{.health = 10,
                     .attack = 5,
                     .initiative = 0,
                     .regen = 0,
                     .resistance = 0.0f,
                     .armor = 0.0f,
                     .dodge = 0.0f,
                     .accuracy = 0.02f,
                     .critChance = 0.01f};
    std::vector<ItemData::ItemType> m_itemSlots;
    engine::Handle<engine::GameObject> m_deathEffect;
    std::vector<engine::Handle<Skill>> m_skills;

private:
    void CheckExp();
    void TakeHit(const Hit& hit, const HeroController* creditTo);
    // Moves from `start` to `end` over `duration` seconds of game time, facing `end`.
    engine::Coroutine MoveTo(glm::vec3 start, glm::vec3 end, float duration);
    engine::Coroutine RunSequence(glm::vec3 point, bool nextTurnOnEnd, bool transition);
    engine::Coroutine MeleeSequence(engine::Handle<HeroController> target, Strike strike);
    engine::Coroutine TurnEndSequence(float seconds);
    void ResetCurrentToModified();
    void Die();
    void ShowAnnounce(const Announce& announce) const;
    engine::Coroutine AnnouncementSequence();
    void SetHoverEnabled(bool enabled);
    // What a new state shows: the hover, the animator, the facing.
    void ShowState(HeroState newState, float animSpeed);
    // The model flinches from a hit that took health; only when seen.
    void ShowFlinch();

    // Battle state: modified = base + equipment + growth (the full values),
    // current = what damage, healing, buffs and turns change.
    Stats m_modified;
    Stats m_current;
    int m_stunCount = 0;
    int m_reflectionCount = 0;
    int m_level = 1;
    int m_exp = 0;
    bool m_AIcontrolled = false;
    bool m_dying = false;
    glm::quat m_initRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<HeroData> m_heroData;
    HeroState m_state = HeroState::Idle;
    engine::Handle<engine::Animator> m_animator;
    Battlefield* m_battle = nullptr;  // the room this combatant is part of outlives it
    std::vector<engine::Handle<HeroController>> m_teamMembers;
    std::vector<engine::Handle<HeroController>> m_enemyTeamMembers;
    std::vector<engine::Handle<Buff>> m_activeBuffs;
    std::deque<Announce> m_announcementsOrder;
    std::vector<engine::Handle<Skill>> m_currSkills;
};

using Announce = HeroController::Announce;

template <>
struct engine::EnumTraits<HeroController::HeroRarity> {
    static constexpr EnumEntry Entries[] = {{"Common", 0}, {"Rare", 1}, {"Epic", 2}, {"Legendary", 3}};
};
template <>
struct engine::EnumTraits<HeroController::HeroType> {
    static constexpr EnumEntry Entries[] = {
        {"Mechanism", 0}, {"Humanoid", 1}, {"Animal", 2}, {"Insect", 3}, {"Cyborg", 4}};
};
template <>
struct engine::EnumTraits<HeroController::UnlockType> {
    static constexpr EnumEntry Entries[] = {{"Purchase", 0}, {"Craft", 1}};
};
