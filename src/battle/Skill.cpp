/*
 * Carries out one combatant's skill: rolls its values, strikes, fires projectiles or heals, then
 * applies buffs and keeps the cooldown. PerformAction is the entry point and stores the owner and
 * target that the damage and healing formulas and the volley coroutine read afterwards. A melee
 * blow is handed to the owner in one call, while a projectile attack runs on over several frames
 * in VolleySequence, which launches its bullets through Fire. SetSkillLevel rewrites the editor
 * values in place, so it belongs before the first use.
 */
#include "battle/Skill.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "battle/BattlePresentation.h"
#include "battle/Battlefield.h"
#include "battle/Buff.h"
#include "battle/Bullet.h"
#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "battle/MathHelper.h"
#include "platform/engine/Instantiate.h"

// Only the editor settings are visited. Battle state such as m_level, m_currCD,
// m_currTriggerCount, m_owner and m_target is left out.
void Skill::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_title", m_title);
    v.Field("m_icon", m_icon);
    v.Field("m_cooldown", m_cooldown);
    v.Field("m_passive", m_passive);
    v.Field("m_trigger", m_trigger);
    v.Field("m_triggerCount", m_triggerCount);
    v.Field("m_triggerValue", m_triggerValue);
    v.Field("m_isAttacking", m_isAttacking);
    v.Field("m_melee", m_melee);
    v.Field("m_AoE", m_AoE);
    v.Field("m_oneMoreTurn", m_oneMoreTurn);
    v.Field("m_projectile", m_projectile);
    v.Field("m_projectilesCount", m_projectilesCount);
    v.Field("m_minValue", m_minValue);
    v.Field("m_maxValue", m_maxValue);
    v.Field("m_buffsLengthIncrease", m_buffsLengthIncrease);
    v.Field("m_attackModifier", m_attackModifier);
    v.Field("m_critDamageModifier", m_critDamageModifier);
    v.Field("m_ignoreArmor", m_ignoreArmor);
    v.Field("m_maxUpgradeLevel", m_maxUpgradeLevel);
    v.Field("m_upgradeType", m_upgradeType);
    v.Field("m_buffs", m_buffs);
    v.Field("m_beginSound", m_beginSound);
    v.Field("m_endSound", m_endSound);
}

void Skill::Awake() {
    m_audioSource = GetComponent<engine::AudioSource>();
    // A fresh live skill has all its passive firings for the battle.
    m_currTriggerCount = m_triggerCount;
}

std::string Skill::GetTitle() const {
    return m_title + " [Level " + std::to_string(m_level) + "]";
}

// Equal bounds return directly, without a random draw.
int Skill::DrawValue() const {
    return m_minValue == m_maxValue ? m_minValue : MathHelper::RandomRange(m_minValue, m_maxValue);
}

// The attack modifier adds a share of the owner's attack on top of the drawn value. With modifier
// 1.5, attack 40 and a draw of 10 this gives 0.5 * 40 + 10 = 30. A modifier of 1 leaves the draw
// alone, as does a missing owner. Each call draws afresh.
int Skill::CalcDamage() const {
    const HeroController* owner = m_owner.Get();
    const float attack = owner != nullptr ? static_cast<float>(owner->Attack()) : 0.0f;
    const float share = (m_attackModifier - 1.0f) * attack;
    return MathHelper::CeilToInt(share + static_cast<float>(DrawValue()));
}

// Unlike damage, healing is multiplied: modifier 1.5, accuracy 0.5 and a draw of 20 give (0.5 *
// 0.5 + 1) * 20 = 25. Fractions round up.
int Skill::CalcHealing() const {
    const HeroController* owner = m_owner.Get();
    const float accuracy = owner != nullptr ? owner->Accuracy() : 0.0f;
    const float factor = (m_attackModifier - 1.0f) * accuracy + 1.0f;
    return MathHelper::CeilToInt(factor * static_cast<float>(DrawValue()));
}

// Counts down the cooldown set by PerformAction and stops at 0: a cooldown of 2 reaches 0 on the
// second call.
void Skill::OnTurnStart() {
    m_currCD = std::max(0, m_currCD - 1);
}

// Scales the current fields, so a second call would build on the already raised values; level 1
// changes none of them. The bounds from before scaling are kept in m_baseMinValue and
// m_baseMaxValue.
void Skill::SetSkillLevel(int level) {
    m_baseMinValue = m_minValue;
    m_baseMaxValue = m_maxValue;
    const float x = static_cast<float>(level - 1) * 0.1f;
    switch (m_upgradeType) {
        case UpgradeType::None:
        case UpgradeType::BetterBuffs:  // the buffs are applied at the skill's level
            break;
        case UpgradeType::ReducedCooldown:
            // A cooldown of 3 at level 5 would be -1, so it is held at 0.
            m_cooldown = std::max(0, m_cooldown - (level - 1));
            break;
        case UpgradeType::ProjectilesCount:
            m_projectilesCount += level - 1;
            break;
        case UpgradeType::MinMaxValue:
            // At level 3, x is 0.2, so a bound of 11 becomes 13.2 and rounds up to 14.
            m_minValue = MathHelper::CeilToInt((1.0f + x) * static_cast<float>(m_minValue));
            m_maxValue = MathHelper::CeilToInt((1.0f + x) * static_cast<float>(m_maxValue));
            break;
        case UpgradeType::AttackModifier:
            m_attackModifier += x;
            break;
        case UpgradeType::TriggerCount:
            m_triggerCount += level - 1;
            break;
        case UpgradeType::CriticalDamage:
            m_critDamageModifier += x;
            break;
    }
    m_level = level;
    m_levelApplied = true;
    // Refills the firings again, because Awake may have copied the count before the level raised
    // it.
    m_currTriggerCount = m_triggerCount;
}

// Starts the cooldown without testing it, so whether the skill may be used is the caller's
// decision. The owner and target must be stored before any value is calculated.
void Skill::PerformAction(HeroController& owner, HeroController& target) {
    m_currCD = m_cooldown;
    m_owner = &owner;
    m_target = &target;
    const bool dodged = target.CheckDodge(owner);  // rolled for every kind of skill
    // An extra turn is asked for only by a passive skill, and RepeatHeroTurn grants it only to the
    // acting combatant. An owner without a battle skips both calls.
    if (Battlefield* battle = owner.Battle()) {
        if (!m_passive) {
            battle->ActionStarted();
        } else if (m_oneMoreTurn) {
            battle->RepeatHeroTurn(owner);
        }
    }
    if (engine::AudioSource* source = m_audioSource.Get(); source != nullptr && m_beginSound) {
        source->PlayOneShot(m_beginSound);
    }
    GameLinks::Events().SkillPerformed(owner, *this, target);
    const bool hasValue = m_minValue + m_maxValue >= 1;
    bool strikes = false;
    if (m_isAttacking) {
        // An attack without projectiles takes the blow path too, which keeps VolleySequence from
        // dividing by a count of zero. On this path m_projectile serves as the effect of the
        // strike.
        if (m_melee || m_projectilesCount < 1) {
            if (hasValue) {
                owner.RunAndAttackTarget(target, HeroController::Strike{.damage = CalcDamage(),
                                                                        .ignoreArmor = m_ignoreArmor,
                                                                        .dodged = dodged,
                                                                        .critDamageModifier = m_critDamageModifier,
                                                                        .effect = m_projectile,
                                                                        .audioSource = m_audioSource,
                                                                        .endSound = m_endSound});
                strikes = true;
            }
        } else {
            StartCoroutine(VolleySequence());
            owner.AttackTarget(target);
            strikes = true;
        }
        if (m_buffsLengthIncrease >= 1) {
            if (m_AoE) {
                for (HeroController* member : target.GetTeamMembers()) {
                    member->ExtendBuffs(m_buffsLengthIncrease, true);
                }
            } else {
                target.ExtendBuffs(m_buffsLengthIncrease, true);
            }
        }
    } else {
        if (hasValue) {
            if (m_AoE) {
                // CalcHealing runs inside the loop, so each member gets its own draw.
                for (HeroController* member : owner.GetTeamMembers()) {
                    member->Heal(CalcHealing(), &owner);
                }
            } else {
                target.Heal(CalcHealing(), &owner);
            }
        }
        if (m_buffsLengthIncrease >= 1) {
            if (m_AoE) {
                for (HeroController* member : owner.GetTeamMembers()) {
                    member->ExtendBuffs(m_buffsLengthIncrease, false);
                }
            } else {
                // Without AoE the lengthening goes to the owner, although the heal above goes to
                // the target.
                owner.ExtendBuffs(m_buffsLengthIncrease, false);
            }
        }
    }
    ApplyBuffs(owner, target, dodged);
    // Lengthening and buffs land at once, before any blow or projectile; a
    // turn that strikes nothing ends a second later.
    if (!m_passive && !strikes) {
        owner.EndTurnAfter(TurnEndDelay);
    }
}

// The critical roll comes from the caller, but the damage is drawn here and fixed at launch. The
// projectile is created under the owner's parent.
void Skill::Fire(HeroController& owner, HeroController& aim, bool critical) {
    // Where a projectile flies from only shows.
    const glm::vec3 from = BattlePresentation::Shown() ? owner.GetShootPosition() : owner.GetTransform().Position();
    engine::Handle<engine::GameObject> copy = engine::Instantiate(
        m_projectile.Get(), from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), owner.GetGameObject().Parent());
    Bullet* bullet = copy ? copy->GetComponent<Bullet>() : nullptr;
    if (bullet == nullptr) {
        spdlog::error("skill {}: its projectile has no Bullet", m_title);
        return;
    }
    bullet->Launch(owner, aim, CalcDamage(), m_ignoreArmor, critical, m_critDamageModifier);
}

// Spreads the volleys over about one second whatever their number: with a count of 4 they leave
// 0.25 seconds apart, and the attack stops 0.25 seconds after the last.
engine::Coroutine Skill::VolleySequence() {
    int fired = 0;
    while (true) {
        HeroController* owner = m_owner.Get();
        HeroController* target = m_target.Get();
        // A fallen owner's death has handed the turn on: no more volleys.
        if (owner == nullptr || owner->State() == HeroController::HeroState::Death || target == nullptr) {
            co_return;
        }
        // One critical roll for the whole volley, a fresh damage draw per projectile.
        const bool critical = MathHelper::RandomValue() < owner->CritChance();
        // The list is a local copy taken anew for each volley, so a death that changes the team
        // cannot disturb the loop. With AoE the count is per member: 3 projectiles against 2
        // enemies make 6 bullets.
        const std::vector<HeroController*> targets =
            m_AoE ? target->GetTeamMembers() : std::vector<HeroController*>{target};
        for (HeroController* aim : targets) {
            Fire(*owner, *aim, critical);
        }
        if (engine::AudioSource* source = m_audioSource.Get(); source != nullptr && m_beginSound) {
            source->PlayOneShot(m_beginSound);
        }
        ++fired;
        co_await engine::WaitForSeconds(1.0f / static_cast<float>(m_projectilesCount));
        // Either combatant may have been destroyed during the wait, so the pointers from before it
        // must not be reused.
        owner = m_owner.Get();
        target = m_target.Get();
        if (owner == nullptr || owner->State() == HeroController::HeroState::Death) {
            co_return;
        }
        // The chosen target's fall ends the volleys even with AoE and other members still
        // standing. The owner is alive here and has to be taken out of its attack.
        if (fired >= m_projectilesCount || target == nullptr || target->Health() <= 0) {
            owner->StopAttack();
            co_return;
        }
    }
}

void Skill::ApplyBuffs(HeroController& owner, HeroController& target, bool dodged) {
    // Only BetterBuffs passes the skill's level on; with other upgrade types buffs are applied at
    // level 1.
    const int level = m_upgradeType == UpgradeType::BetterBuffs ? m_level : 1;
    for (const auto& handle : m_buffs) {
        const Buff* buff = handle.Get();
        if (buff == nullptr) {
            continue;
        }
        // Team-wide buffs are settled first, so a dodge has no effect on them: negative ones go to
        // the target's team, the rest to the owner's.
        if (buff->IsApplyingToAll()) {
            (buff->IsNegative() ? target : owner).PushBuffToTeamMembers(*buff, &owner, level);
        } else if (buff->IsNegative() && !dodged) {
            target.PushBuff(*buff, &owner, level);
        } else {
            // Positive single buffs, and debuffs whose target dodged, land on the owner.
            owner.PushBuff(*buff, &owner, level);
        }
    }
}
