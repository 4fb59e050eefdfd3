/*
 * Applies the battle rules of one combatant and keeps its statistics, levels, skills, buffs and
 * on-screen announcements. Statistics flow one way: base values, equipment and level growth build
 * m_modified, ResetCurrentToModified copies it into m_current, and hits, heals and turns then
 * change m_current. Those events also call ActivatePassiveSkills, whose skills may act on the same
 * hero again, so loops run over snapshots and m_dying guards the death. Health at zero leads
 * through ChangeState to Die, which records the Death state. The rules run whether or not the
 * battle is shown; texts and animation are skipped when it is not.
 */
#include "battle/HeroController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "battle/Ambience.h"
#include "battle/BattlePresentation.h"
#include "battle/BattleView.h"
#include "battle/Battlefield.h"
#include "battle/Buff.h"
#include "battle/GameLinks.h"
#include "battle/HealthBar.h"
#include "battle/HeroData.h"
#include "battle/MathHelper.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/Graphic.h"

namespace {

// Limits a fraction to the range 0 to 1: -0.2 gives 0, 1.3 gives 1, and 0.4 comes back unchanged.
float Clamp01(float value) {
    if (value <= 0.0f) {
        return 0.0f;
    }
    return value > 1.0f ? 1.0f : value;
}

// Builds one handle per pointer in the same order, so that a stored team list can later be
// filtered down to its live members instead of keeping raw pointers.
template <class T>
std::vector<engine::Handle<T>> Handles(const std::vector<T*>& list) {
    return std::vector<engine::Handle<T>>(list.begin(), list.end());
}

}  // namespace

// Ties content keys to members. The nine statistics of m_base and m_perLevel are flattened to one
// key each, so a member may be renamed freely, but a changed key no longer matches the authored
// content. Battle state such as m_level and m_current is not visited.
void HeroController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_ID", m_ID);
    v.Field("m_cost", m_cost);
    v.Field("m_avatar", m_avatar);
    v.Field("m_title", m_title);
    v.Field("m_rarity", m_rarity);
    v.Field("m_type", m_type);
    v.Field("m_unlockType", m_unlockType);
    v.Field("m_shootPosition", m_shootPosition);
    v.Field("m_healthBar", m_healthBar);
    v.Field("m_baseLevel", m_baseLevel);
    v.Field("m_health", m_base.health);
    v.Field("m_attack", m_base.attack);
    v.Field("m_initiative", m_base.initiative);
    v.Field("m_regen", m_base.regen);
    v.Field("m_resistance", m_base.resistance);
    v.Field("m_armor", m_base.armor);
    v.Field("m_dodge", m_base.dodge);
    v.Field("m_accuracy", m_base.accuracy);
    v.Field("m_critChance", m_base.critChance);
    v.Field("m_healthPerLevel", m_perLevel.health);
    v.Field("m_attackPerLevel", m_perLevel.attack);
    v.Field("m_initiativePerLevel", m_perLevel.initiative);
    v.Field("m_regenPerLevel", m_perLevel.regen);
    v.Field("m_resistancePerLevel", m_perLevel.resistance);
    v.Field("m_armorPerLevel", m_perLevel.armor);
    v.Field("m_dodgePerLevel", m_perLevel.dodge);
    v.Field("m_accuracyPerLevel", m_perLevel.accuracy);
    v.Field("m_critChancePerLevel", m_perLevel.critChance);
    v.Field("m_itemSlots", m_itemSlots);
    v.Field("m_deathEffect", m_deathEffect);
    v.Field("m_skills", m_skills);
}

// ---- creation -----------------------------------------------------------------

void HeroController::Awake() {
    m_animator = GetComponentInChildren<engine::Animator>(true);
    if (HealthBar* bar = m_healthBar.Get()) {
        bar->SetOwner(*this);
    }
    // m_skills holds templates; the battle works on the instances in m_currSkills, where trigger
    // counts and levels change for this combatant. Empty slots and failed instantiations are
    // skipped, so an index into one list need not match the other.
    for (const auto& skillTemplate : m_skills) {
        if (!skillTemplate) {
            continue;
        }
        if (engine::Handle<Skill> live = engine::Instantiate(skillTemplate, &GetGameObject())) {
            m_currSkills.push_back(live);
        }
    }
    // Kept because runs and strikes turn the model; ShowState goes back to this rotation on Idle.
    m_initRotation = GetTransform().Rotation();
    ResetCurrentToModified();
}

void HeroController::Start() {
    // Matches PushAnnounce, which queues nothing while the battle is not shown, so no coroutine is
    // needed then.
    if (BattlePresentation::Shown()) {
        StartCoroutine(AnnouncementSequence());
    }
    // Only a player's hero reads saved progress: an id below 900, not AI controlled, with a
    // profile installed. The AI flag therefore has to be set before Start runs.
    if (ProfileLinks* profile = GameLinks::InstalledProfile(); m_ID < FirstEnemyID && !m_AIcontrolled && profile) {
        profile->LoadHeroState(*this);
        // Comes after the load because it reads m_level, and it adds that level's growth to the
        // statistics.
        SetLevel(m_level);
    }
}

// Copies all nine values, so besides refilling health it drops every battle change to attack,
// initiative, chances and the rest.
void HeroController::ResetCurrentToModified() {
    m_current = m_modified;
}

// Adds field by field: a new statistic has to be added here, in Times, in VisitFields and in the
// item bonuses of SetHeroData, or it is silently left out.
HeroController::Stats& HeroController::Stats::operator+=(const Stats& other) {
    health += other.health;
    attack += other.attack;
    initiative += other.initiative;
    regen += other.regen;
    resistance += other.resistance;
    armor += other.armor;
    dodge += other.dodge;
    accuracy += other.accuracy;
    critChance += other.critChance;
    return *this;
}

// Four levels of the default growth give 40 health, 20 attack, 0.08 accuracy and 0.04 critical
// chance; zero levels give all zeros. Every field is named because the defaults of Stats are not
// zero: an omitted health would add 100.
HeroController::Stats HeroController::Stats::Times(int levels) const {
    const auto f = static_cast<float>(levels);
    return Stats{.health = health * levels,
                 .attack = attack * levels,
                 .initiative = initiative * levels,
                 .regen = regen * levels,
                 .resistance = resistance * f,
                 .armor = armor * f,
                 .dodge = dodge * f,
                 .accuracy = accuracy * f,
                 .critChance = critChance * f};
}

// ---- properties -----------------------------------------------------------------

float HeroController::HealthPercent() const {
    // Avoids a division by zero. Despite the name the result is a fraction, 45 of 60 giving 0.75,
    // and passive trigger values are compared with it on that scale.
    if (m_modified.health <= 0) {
        return 0.0f;
    }
    return static_cast<float>(m_current.health) / static_cast<float>(m_modified.health);
}

int HeroController::LevelCap() const {
    if (m_ID >= FirstEnemyID || m_AIcontrolled) {
        return EnemyLevelCap;
    }
    int upgradeLevel = 0;
    // An installed profile takes precedence: if it has no record for this id the upgrade level
    // stays 0, and m_heroData is consulted only when no profile is installed.
    if (ProfileLinks* profile = GameLinks::InstalledProfile()) {
        if (auto record = profile->GetHeroData(m_ID)) {
            upgradeLevel = record->UpgradeLevel;
        }
    } else if (m_heroData) {
        upgradeLevel = m_heroData->UpgradeLevel;
    }
    // No upgrades allow level 10, and each upgrade adds ten more, so two upgrades allow level 30.
    return 10 * (upgradeLevel + 1);
}

float HeroController::RarityCoef() const {
    const ProfileLinks& profile = GameLinks::Profile();
    switch (m_rarity) {
        case HeroRarity::Rare:
            return profile.UpgradeCostModRare();
        case HeroRarity::Epic:
            return profile.UpgradeCostModEpic();
        case HeroRarity::Legendary:
            return profile.UpgradeCostModLegendary();
        // Common leaves the switch and gets the neutral factor 1, as does any value outside the
        // enum.
        case HeroRarity::Common:
            break;
    }
    return 1.0f;
}

// Without a record the price is that of the first upgrade.
int HeroController::CurrentUpgradeCost() const {
    return UpgradeCostFor(RarityCoef(), m_heroData ? m_heroData->UpgradeLevel : 0);
}

// Rarity raises both the base price and the steepness. With coefficient 1 the base is 500 and the
// exponent 2.2: the first upgrade costs 500 × 1 = 500, the second 500 × 2^2.2, about 2297.4,
// rounded up to 2298.
int HeroController::UpgradeCostFor(float coef, int upgradeLevel) {
    const float base = coef * 100.0f + 400.0f;
    const float exponent = coef * 0.2f + 2.0f;
    const float growth = std::pow(static_cast<float>(upgradeLevel + 1), exponent);
    return MathHelper::CeilToInt(base * growth);
}

// Applies no cap and changes no statistic; level growth comes from SetLevel alone.
void HeroController::SetLevelAndSave(int level) {
    m_level = level;
    if (m_heroData) {
        m_heroData->Level = level;
    }
    SaveState();
}

// The record first gets the raw amount; CheckExp then turns it into levels, writes the remainder
// back and saves.
void HeroController::SetExperience(int exp) {
    m_exp = exp;
    if (m_heroData) {
        m_heroData->Experience = exp;
    }
    CheckExp();
}

void HeroController::SetHealth(int value) {
    m_current.health = std::min(value, m_modified.health);
    // A fatal value returns before the health passives below, leaving only the passives that Die
    // itself fires.
    if (m_current.health <= 0) {
        ChangeState(HeroState::Death);
        return;
    }
    // The setter does not track whether health rose or fell, so both triggers are asked;
    // ActivatePassiveSkills compares each skill's threshold with the new fraction.
    ActivatePassiveSkills(Skill::SkillTrigger::LesserHealthPercentage);
    ActivatePassiveSkills(Skill::SkillTrigger::BiggerHealthPercentage);
}

// Like the setters below, this changes m_current only, so the value lasts until the next
// ResetCurrentToModified. Attack and regeneration stop at 0 with no upper limit; the chances and
// armor stay within 0 to 1.
void HeroController::SetAttack(int value) {
    m_current.attack = std::max(0, value);
}
void HeroController::SetRegen(int value) {
    m_current.regen = std::max(0, value);
}
void HeroController::SetCritChance(float value) {
    m_current.critChance = Clamp01(value);
}
void HeroController::SetDodge(float value) {
    m_current.dodge = Clamp01(value);
}
void HeroController::SetAccuracy(float value) {
    m_current.accuracy = Clamp01(value);
}
void HeroController::SetArmor(float value) {
    m_current.armor = Clamp01(value);
}

// ---- set-up and levels ----------------------------------------------------------

void HeroController::SetHeroData(std::shared_ptr<HeroData> data) {
    if (!data) {
        return;
    }
    // The record is shared, not copied: later level and experience changes are written into the
    // same object the caller holds.
    m_heroData = std::move(data);
    HeroData& record = *m_heroData;
    // The level goes first because SetExperience runs CheckExp, which takes the needed experience
    // from m_level and may raise the level further.
    SetLevelAndSave(record.Level);
    SetExperience(record.Experience);

    // Starting again from the base keeps equipment from stacking when a record is applied twice,
    // and it also drops any level growth added before.
    m_modified = m_base;
    // Runs before m_equippedItems is dereferenced; keep this order.
    record.CheckItemsList();
    for (int id : *record.m_equippedItems) {
        const auto item = GameLinks::Catalog().GetItemByID(id);
        if (!item) {
            // The profile keeps equipment consistent with the catalog; an unknown
            // id (content removed since the save) simply adds nothing.
            spdlog::error("hero {}: equipped item {} is not in the item catalog", m_ID, id);
            continue;
        }
        // Bonuses are flat sums: two items with 5 attack each raise a base of 10 to 20. As in
        // Times, every field must be named, or the non-zero defaults of Stats would be added.
        m_modified += Stats{.health = item->HealthBonus(),
                            .attack = item->AttackBonus(),
                            .initiative = item->InitiativeBonus(),
                            .regen = item->RegenBonus(),
                            .resistance = item->ResistanceBonus(),
                            .armor = item->ArmorBonus(),
                            .dodge = item->DodgeBonus(),
                            .accuracy = item->AccuracyBonus(),
                            .critChance = item->CritChanceBonus()};
    }
    // A record with fewer skill levels than live skills leaves the rest at level 1.
    for (std::size_t i = 0; i < m_currSkills.size() && i < record.SkillLevels.size(); ++i) {
        if (Skill* skill = m_currSkills[i].Get()) {
            skill->SetSkillLevel(record.SkillLevels[i]);
        }
    }
    // Must come last, because current values are copied from the finished m_modified.
    ResetCurrentToModified();
}

void HeroController::SetLevel(int level) {
    // The cap applies before the growth is computed: a request for level 15 under a cap of 10
    // grows the hero by nine levels, not fourteen.
    const int capped = std::min(LevelCap(), level);
    m_level = capped;
    // Level 1 is the base, so level 5 adds four steps, 40 health with the default growth. The
    // growth goes on top of whatever m_modified holds, so calling this again adds it again;
    // SetHeroData starts over from the base.
    m_modified += m_perLevel.Times(capped - 1);
    ResetCurrentToModified();
    if (HealthBar* bar = m_healthBar.Get()) {
        bar->SetOwner(*this);
    }
}

// Starts from 100 and rises by about 20 per level: level 1 needs 120 and level 5 needs 200.
int HeroController::GetNeededExpForLevel(int level) {
    // Each product is rounded to single precision before the next step: level 3
    // needs 161, because 0.6f × 100 lands just above 60.
    const float fraction = static_cast<float>(level) * 0.2f;
    const float percent = fraction * 100.0f;
    return MathHelper::CeilToInt(percent) + 100;
}

void HeroController::CheckExp() {
    const int cap = LevelCap();
    if (m_level < cap) {
        const int need = GetNeededExpForLevel(m_level);
        // Every level gained in one call costs the amount of the level held on entry.
        while (need > 0 && m_exp >= need) {
            m_exp -= need;
            m_level += 1;
        }
        m_level = std::min(cap, m_level);
    } else {
        // At the cap the experience is pinned to the full amount of that level, 300 for a cap of
        // 10, so further gains do not accumulate.
        m_level = cap;
        m_exp = GetNeededExpForLevel(cap);
    }
    // The record is updated before SaveState because the record, not the members, is what gets
    // saved.
    if (m_heroData) {
        m_heroData->Experience = m_exp;
        m_heroData->Level = m_level;
    }
    SaveState();
}

// A hero without a record, such as an enemy that was never given one, saves nothing. Members must
// already be copied into the record when this is called.
void HeroController::SaveState() {
    if (m_heroData) {
        GameLinks::Profile().SaveHeroState(*m_heroData);
    }
}

void HeroController::FillRarityLevelLabels(engine::Image* levelIcon, engine::Text* levelLabel) const {
    if (levelIcon != nullptr) {
        const auto& colors = GameLinks::Catalog().RarityColors();
        const auto index = static_cast<std::size_t>(m_rarity);
        // The numeric value of the rarity is the index into the catalog's colors; a shorter list
        // leaves the icon's color as it was.
        if (index < colors.size()) {
            levelIcon->color = colors[index];
        }
    }
    if (levelLabel != nullptr) {
        levelLabel->text = std::to_string(m_level);
    }
}

// ---- battle rules ---------------------------------------------------------------

bool HeroController::CheckDodge(const HeroController& attacker) const {
    const float r = MathHelper::RandomValue();
    return r + attacker.m_current.accuracy < m_current.dodge;
}

// An ordinary hit is credited to its attacker; only a reflected one names someone else.
void HeroController::GetDamage(const Hit& hit) {
    TakeHit(hit, hit.attacker);
}

// Exactly one outcome applies, tested in this order: dodge, block, reflection, damage.
// `hit.attacker` drives the rules, while `creditTo` only names who the event report credits.
void HeroController::TakeHit(const Hit& hit, const HeroController* creditTo) {
    HeroController* attacker = hit.attacker;
    const float armor = hit.ignoreArmor ? 0.0f : m_current.armor;
    // Armor is the fraction taken off, and the rest is rounded down: 30 damage against armor 0.25
    // is 22.5, so 22. Armor 1, or a blow too small to leave a whole point, ends as a block.
    const int d = std::max(0, MathHelper::FloorToInt((1.0f - armor) * static_cast<float>(hit.damage)));
    BattleEventLinks& events = GameLinks::Events();
    if (!hit.ignoreDodge && hit.dodged) {
        PushAnnounce(AnnounceType::Buff, "Dodge", 0, false);
        events.HitAvoided(*this, creditTo, "Dodge");
    } else if (d <= 0) {
        PushAnnounce(AnnounceType::Buff, "Block", 0, false);
        events.HitAvoided(*this, creditTo, "Block");
    } else if (m_reflectionCount > 0 && attacker != this) {
        events.HitAvoided(*this, creditTo, "Reflected");
        // The attacker is named as its own attacker, so the hit cannot bounce again.
        if (attacker != nullptr) {
            // The damage sent back is already reduced by this hero's armor and is reduced again by
            // the attacker's, unless armor is ignored: 22 against armor 0.5 costs 11. `dodged`
            // stays false, so it cannot be avoided by a dodge. The event report credits this hero.
            attacker->TakeHit(
                Hit{.damage = d, .attacker = attacker, .critical = hit.critical, .ignoreArmor = hit.ignoreArmor}, this);
        }
        PushAnnounce(AnnounceType::Buff, "Reflected", 0, false);
    } else {
        m_current.health -= d;
        events.DamageTaken(*this, creditTo, d, hit.critical);
        if (m_current.health > 0) {
            ShowFlinch();  // a fatal hit shows the fall alone
        }
        PushAnnounce(AnnounceType::Damage, "", d, hit.critical);
        BattlePresentation::ShowHit(*this, attacker, hit.critical);
        // These passives run before the death check below, so one that heals its owner above zero
        // can still prevent the death.
        ActivatePassiveSkills(Skill::SkillTrigger::GotDamage);
        if (hit.critical) {
            ActivatePassiveSkills(Skill::SkillTrigger::GotCriticalDamage);
            for (HeroController* member : GetTeamMembers()) {
                member->ActivatePassiveSkills(Skill::SkillTrigger::AllyGotCriticalDamage);
            }
        }
        ActivatePassiveSkills(Skill::SkillTrigger::LesserHealthPercentage);
    }
    // After every hit, whatever it did: a hit on a fallen combatant still
    // counts as a kill for the attacker's passives.
    if (m_current.health <= 0) {
        // Removes the overshoot of a fatal blow before Die runs, so a Death passive that heals
        // starts from 0 and not from a negative value.
        m_current.health = 0;
        ChangeState(HeroState::Death);
        if (attacker != nullptr && attacker != this) {
            attacker->ActivatePassiveSkills(Skill::SkillTrigger::TargetDeath);
        }
    }
}

void HeroController::Heal(int healAmount, const HeroController* healer) {
    // Remembered to report how much healing took effect: 30 points at 90 of 100 health restore 10.
    // The event gets both numbers, while the announcement shows the full 30.
    const int before = m_current.health;
    m_current.health = std::min(m_current.health + healAmount, m_modified.health);
    GameLinks::Events().Healed(*this, healer, healAmount, m_current.health - before);
    PushAnnounce(AnnounceType::Healing, "", healAmount, false);
    BattlePresentation::ShowHeal(*this);
    ActivatePassiveSkills(Skill::SkillTrigger::GotHealing);
    ActivatePassiveSkills(Skill::SkillTrigger::BiggerHealthPercentage);
}

void HeroController::ActivatePassiveSkills(Skill::SkillTrigger triggerType) {
    // Asked at every hit, heal and turn; mostly no skill answers, and then
    // no snapshot of the skills is needed.
    const bool anyArmed = std::any_of(m_currSkills.begin(), m_currSkills.end(), [triggerType](const auto& handle) {
        const Skill* skill = handle.Get();
        return skill != nullptr && skill->IsPassive() && skill->TriggerType() == triggerType &&
               skill->TriggerCount() > 0;
    });
    if (!anyArmed) {
        return;
    }
    // Walks a snapshot because an action may change the skill list. The conditions are tested
    // again since an earlier skill in this loop may have set off the same trigger and spent a
    // charge.
    for (Skill* skill : engine::LiveTargets(m_currSkills)) {
        if (!skill->IsPassive() || skill->TriggerType() != triggerType || skill->TriggerCount() <= 0) {
            continue;
        }
        // Read anew for each skill, as the previous one may have changed the health.
        const float fraction = HealthPercent();
        // Both comparisons are strict: a threshold of 0.5 fires neither trigger at exactly half
        // health.
        if (triggerType == Skill::SkillTrigger::BiggerHealthPercentage && !(skill->TriggerValue() < fraction)) {
            continue;
        }
        if (triggerType == Skill::SkillTrigger::LesserHealthPercentage && !(skill->TriggerValue() > fraction)) {
            continue;
        }
        // The charge is spent before the action. If the action sets off the same trigger again, a
        // skill with one charge is already at 0 and cannot run a second time.
        skill->SetTriggerCount(skill->TriggerCount() - 1);
        skill->PerformAction(*this, *this);
    }
}

void HeroController::ChangeState(HeroState newState, float animSpeed) {
    // Also keeps a combatant that is already dead from going through Die again.
    if (newState == m_state) {
        return;
    }
    if (newState == HeroState::Death) {
        Die();
        return;  // Die records the state unless a passive cancelled the death
    }
    if (BattlePresentation::Shown()) {
        ShowState(newState, animSpeed);
    }
    m_state = newState;
}

void HeroController::ShowState(HeroState newState, float animSpeed) {
    engine::Animator* animator = m_animator.Get();
    switch (newState) {
        // Undoes what a run left behind: hovering resumes, the Move flag is cleared and the model
        // faces its original direction again.
        case HeroState::Idle:
            SetHoverEnabled(true);
            if (animator != nullptr) {
                animator->SetBool("Move", false);
            }
            GetTransform().SetRotation(m_initRotation);
            break;
        case HeroState::Run:
            SetHoverEnabled(false);
            if (animator != nullptr) {
                animator->speed = animSpeed;
                animator->SetBool("Move", true);
            }
            break;
        case HeroState::Attack:
            SetHoverEnabled(false);
            if (animator != nullptr) {
                animator->SetTrigger("Attack");
            }
            break;
        // ChangeState hands Death to Die, which starts the fall itself, so there is nothing to
        // show here.
        case HeroState::Death:
            break;
    }
}

void HeroController::ShowFlinch() {
    if (!BattlePresentation::Shown()) {
        return;
    }
    if (engine::Animator* animator = m_animator.Get()) {
        animator->SetTrigger("Hit");
    }
}

void HeroController::ShowVictory() {
    if (!BattlePresentation::Shown()) {
        return;
    }
    if (engine::Animator* animator = m_animator.Get()) {
        animator->SetBool("Victory", true);
    }
}

void HeroController::Die() {
    if (m_dying) {
        return;  // a passive of the death itself reached the death check again
    }
    // Needed because m_state becomes Death only at the end: until then a further fatal hit would
    // pass the check in ChangeState and start the death again.
    m_dying = true;
    ActivatePassiveSkills(Skill::SkillTrigger::Death);
    if (m_current.health > 0) {
        m_dying = false;  // a Death passive healed it: the death does not happen
        return;
    }
    // From here on the health is not looked at again and the death goes through. The passives of
    // allies and enemies therefore answer only to a death that was not cancelled.
    GameLinks::Events().Died(*this);
    for (HeroController* member : GetTeamMembers()) {
        member->ActivatePassiveSkills(Skill::SkillTrigger::AllyDeath);
    }
    for (HeroController* enemy : GetEnemyTeamMembers()) {
        enemy->ActivatePassiveSkills(Skill::SkillTrigger::EnemyDeath);
    }
    SetHoverEnabled(false);
    engine::Animator* animator = m_animator.Get();
    if (animator != nullptr && BattlePresentation::Shown()) {
        animator->SetTrigger("Die");
    }
    StopAllCoroutines();  // movement, strikes and the announcements still queued
    if (m_type == HeroType::Mechanism || m_type == HeroType::Cyborg) {
        GameLinks::Sound().PlaySound(SoundType::RobotDeath);
    }
    BattlePresentation::SpawnEffect(m_deathEffect.Get(), GetTransform().Position(), GetGameObject().Parent());
    if (m_battle != nullptr) {
        // The delay leaves 2 seconds for the fall; without an animator it is 0. During this call
        // State() still gives the old state, so code asking about this hero should use HasFallen,
        // which also looks at the health.
        m_battle->HeroDied(*this, animator != nullptr ? DeathDelay : 0.0f);
    }
    m_state = HeroState::Death;
    BattlePresentation::ShowAuras(*this);  // a fallen combatant's auras fade with it
    m_dying = false;
}

void HeroController::SetHoverEnabled(bool enabled) {
    if (!BattlePresentation::Shown()) {
        return;  // the hover only moves the model
    }
    if (FloatingItem* hover = GetComponent<FloatingItem>()) {
        hover->SetEnabled(enabled);
    }
}

void HeroController::OnTurnStart() {
    for (const auto& handle : m_currSkills) {
        if (Skill* skill = handle.Get()) {
            skill->OnTurnStart();  // counts its cooldown down; the list stays as it is
        }
    }
    ActivatePassiveSkills(Skill::SkillTrigger::TurnStart);
    if (m_current.regen > 0) {
        // At 95 of 100 with 10 regeneration, 5 is announced. SetHealth then receives 105, caps it
        // at 100 and fires the health passives.
        const int restored = std::min(m_modified.health - m_current.health, m_current.regen);
        PushAnnounce(AnnounceType::Healing, "", restored, false);
        GameLinks::Events().Healed(*this, this, m_current.regen, std::max(0, restored));
        SetHealth(m_current.health + m_current.regen);
    }
    // If the stun count drops while the buffs tick, this turn is still lost.
    const bool stunned = m_stunCount > 0;  // noted before the buffs tick
    // A snapshot, because a buff that is removed during its tick goes through PopBuff, which edits
    // m_activeBuffs.
    for (Buff* buff : engine::LiveTargets(m_activeBuffs)) {
        buff->OnTurnStart();
    }
    RefreshBuffsIndication();
    // A stunned combatant that died of its buffs has handed the turn on already.
    if (stunned && m_state != HeroState::Death) {
        // A lost turn costs 100 initiative and ends here directly instead of through OnTurnEnd, so
        // TurnEnd passives do not fire for it.
        m_current.initiative -= 100;
        if (m_battle != nullptr) {
            m_battle->TurnEnded(true);
        }
    }
}

void HeroController::OnTurnEnd() {
    // Passives run before the battle is told, while the turn still belongs to this combatant.
    ActivatePassiveSkills(Skill::SkillTrigger::TurnEnd);
    if (m_battle != nullptr) {
        m_battle->TurnEnded(false);
    }
}

// ---- buffs ------------------------------------------------------------------------

void HeroController::PushBuff(const Buff& buff, HeroController* attacker, int level) {
    const auto& allowed = buff.AllowedHeroTypes();
    // An empty list allows every hero type; otherwise a type not listed makes the call do nothing,
    // with no event and no text.
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), m_type) == allowed.end()) {
        return;
    }
    engine::Handle<Buff> copy = engine::Instantiate(&buff, &GetGameObject());
    if (!copy) {
        return;
    }
    // Level and owner are set before the copy is listed and reported, so listeners see a complete
    // buff. Existing buffs are not compared: applying the same one twice gives two entries.
    copy->SetLevel(level);
    copy->SetOwnerAndAttacker(*this, attacker);
    m_activeBuffs.push_back(copy);
    GameLinks::Events().BuffApplied(*this, *copy, attacker);
    RefreshBuffsIndication();
    if (BattlePresentation::Shown()) {  // the title is built only to be shown
        PushAnnounce(AnnounceType::Buff, buff.GetTitle(), 0, false);
    }
}

// Each member goes through PushBuff, so the type filter applies individually and everyone who
// qualifies gets a separate copy.
void HeroController::PushBuffToTeamMembers(const Buff& buff, HeroController* attacker, int level) {
    for (HeroController* member : GetTeamMembers()) {
        member->PushBuff(buff, attacker, level);
    }
}

void HeroController::PopBuff(Buff& buff) {
    // Taken off the list before Destroy, so the refresh below does not draw it; expired handles
    // are cleared in the same pass. The caller must not use the buff afterwards.
    std::erase_if(m_activeBuffs, [&buff](const engine::Handle<Buff>& h) { return h.Get() == &buff || !h; });
    engine::Object::Destroy(&buff);
    RefreshBuffsIndication();
}

// The index counts live buffs only, so it can shift once a buff is gone; an index out of range
// gives null.
Buff* HeroController::GetBuff(int idx) const {
    const std::vector<Buff*> buffs = GetBuffs();
    if (idx < 0 || static_cast<std::size_t>(idx) >= buffs.size()) {
        return nullptr;
    }
    return buffs[static_cast<std::size_t>(idx)];
}

std::vector<Buff*> HeroController::GetBuffs() const {
    return engine::LiveTargets(m_activeBuffs);
}

// Touches only one kind, debuffs or helpful buffs, as `negative` says. The announcement appears
// even if no buff matched.
void HeroController::ExtendBuffs(int turns, bool negative) {
    for (Buff* buff : engine::LiveTargets(m_activeBuffs)) {
        if (buff->IsNegative() == negative) {
            buff->IncreaseCurrLifetime(turns);
        }
    }
    PushAnnounce(AnnounceType::Buff, negative ? "Debuffs extended" : "Buffs extended", 0, false);
    RefreshBuffsIndication();
}

// Call after any change to the buff list or to lifetimes, so that the health bar and the auras
// agree with it.
void HeroController::RefreshBuffsIndication() {
    if (HealthBar* bar = m_healthBar.Get()) {
        bar->RefreshBuffs();
    }
    BattlePresentation::ShowAuras(*this);
}

// ---- teams, skills, points -------------------------------------------------------

void HeroController::SetTeamMembers(const std::vector<HeroController*>& list) {
    m_teamMembers = Handles(list);
}

void HeroController::SetEnemyTeamMembers(const std::vector<HeroController*>& list) {
    m_enemyTeamMembers = Handles(list);
}

// Returns a fresh list without destroyed members, so callers may loop over it while passives
// change the battle. Fallen members that still exist are included.
std::vector<HeroController*> HeroController::GetTeamMembers() const {
    return engine::LiveTargets(m_teamMembers);
}

std::vector<HeroController*> HeroController::GetEnemyTeamMembers() const {
    return engine::LiveTargets(m_enemyTeamMembers);
}

std::vector<Skill*> HeroController::GetSkills() const {
    return engine::LiveTargets(m_currSkills);
}

// Returns the templates, whereas GetSkills returns the live copies whose levels and counts change.
std::vector<Skill*> HeroController::GetBaseSkills() const {
    return engine::LiveTargets(m_skills);
}

glm::vec3 HeroController::GetShootPosition() const {
    if (const engine::GameObject* point = m_shootPosition.Get()) {
        return point->GetTransform().Position();
    }
    // Without a shoot point the hero's own position serves.
    return GetTransform().Position();
}

HealthBar* HeroController::GetHealthBar() const {
    return m_healthBar.Get();
}

void HeroController::ShowArrow(bool disableAllArrows) {
    // Hiding comes before showing, so this hero's arrow ends up visible even if it is in its own
    // team list.
    if (disableAllArrows) {
        for (HeroController* enemy : GetEnemyTeamMembers()) {
            enemy->HideArrow();
        }
        for (HeroController* member : GetTeamMembers()) {
            member->HideArrow();
        }
    }
    if (HealthBar* bar = m_healthBar.Get()) {
        bar->ShowArrow();
    }
}

void HeroController::HideArrow() {
    if (HealthBar* bar = m_healthBar.Get()) {
        bar->HideArrow();
    }
}

// ---- announcements -------------------------------------------------------------

void HeroController::PushAnnounce(AnnounceType type, std::string announceText, int value, bool flag) {
    // While nothing is shown no coroutine drains the queue, so texts are dropped instead of piling
    // up.
    if (!BattlePresentation::Shown()) {
        return;
    }
    m_announcementsOrder.push_back(Announce{type, std::move(announceText), value, flag});
}

void HeroController::ShowAnnounce(const Announce& announce) const {
    BattleView* view = m_battle != nullptr ? m_battle->View() : nullptr;
    // Without a battle or a view the text is lost, as it has already left the queue.
    if (view == nullptr) {
        return;
    }
    // Texts appear one unit above the hero's position.
    const glm::vec3 position = GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    switch (announce.type) {
        case AnnounceType::Healing:
            view->ShowHealingText(announce.value, position);
            break;
        case AnnounceType::Damage:
            view->ShowDamageText(announce.value, announce.flag, position);
            break;
        case AnnounceType::Buff:
            view->ShowBuffText(announce.announceText, position);
            break;
        case AnnounceType::Debuff:
            break;  // never queued; shows nothing
    }
}

engine::Coroutine HeroController::AnnouncementSequence() {
    // One text every 0.2 seconds, so a burst of events reads one at a time.
    while (true) {
        if (!m_announcementsOrder.empty()) {
            const Announce next = m_announcementsOrder.front();
            m_announcementsOrder.pop_front();
            ShowAnnounce(next);
        }
        // The pause also follows a pass that found nothing, so a new text may wait up to 0.2
        // seconds. The loop has no exit of its own; Die ends it with StopAllCoroutines.
        co_await engine::WaitForSeconds(AnnouncementInterval);
    }
}
