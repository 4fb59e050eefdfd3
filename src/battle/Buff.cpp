/*
 * Turns one buff copy into a change of its owner's statistics and later takes that change back.
 * SetLevel adjusts the values first, SetOwnerAndAttacker then applies them, and OnTurnStart counts
 * down until CancelAction reverses the change and the owner drops the copy. Apply and undo both
 * run through Change, which works out its step afresh, so m_type, m_amount and m_isNegative must
 * stay the same in between.
 */
#include "battle/Buff.h"

#include "battle/BattlePresentation.h"
#include "battle/GameLinks.h"
#include "battle/MathHelper.h"

void Buff::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_title", m_title);
    v.Field("m_icon", m_icon);
    v.Field("m_type", m_type);
    v.Field("m_upgradeType", m_upgradeType);
    v.Field("m_allowedHeroTypes", m_allowedHeroTypes);
    v.Field("m_lifetime", m_lifetime);
    v.Field("m_amount", m_amount);
    v.Field("m_applyToAll", m_applyToAll);
    v.Field("m_isNegative", m_isNegative);
    v.Field("m_applyEffect", m_applyEffect);
    v.Field("m_lastingEffect", m_lastingEffect);
}

void Buff::Start() {
    EnsureLifetime();
}

// Whichever of Start, a lifetime call or a turn start comes first fills the count; without the
// flag a later Start would reset a running one.
void Buff::EnsureLifetime() {
    // The lifetime starts at the levelled length when the copy first counts.
    if (!m_lifetimeSet) {
        m_currLifetime = m_lifetime;
        m_lifetimeSet = true;
    }
}

void Buff::SetLevel(int level) {
    if (m_upgradeType == UpgradeType::BiggerAmount) {
        // Level 1 adds nothing; an amount of 0.25 becomes 0.45 at level 3. The increase goes into
        // the field itself, so a second call would stack on the first.
        m_amount += static_cast<float>(level - 1) * 0.1f;
    } else {
        m_lifetime += level - 1;
    }
}

int Buff::GetLengthForLevel(int level) const {
    return m_upgradeType == UpgradeType::IncreasedLength ? m_lifetime + (level - 1) : m_lifetime;
}

void Buff::SetOwnerAndAttacker(HeroController& owner, HeroController* attacker) {
    m_owner = &owner;
    m_attacker = attacker;
    PerformAction();
}

int Buff::GetCurrLifetime() {
    EnsureLifetime();
    return m_currLifetime;
}

void Buff::IncreaseCurrLifetime(int value) {
    // Must come before the addition, or the later initialisation would overwrite the added turns.
    EnsureLifetime();
    m_currLifetime += value;
}

void Buff::PerformAction() {
    Change(true);
    SpawnApplyEffect();
}

void Buff::CancelAction() {
    Change(false);
}

void Buff::Change(bool applying) {
    HeroController* owner = m_owner.Get();
    if (owner == nullptr) {
        return;
    }
    // A buff raises on apply and lowers on undo; a debuff the other way round.
    const int sign = applying != m_isNegative ? 1 : -1;
    const int counter = applying ? 1 : -1;  // stun and reflection count copies either way
    const float signF = static_cast<float>(sign);
    // Rounded before the sign is applied, so raising and lowering move by the same whole number:
    // 2.7 gives 2 both ways.
    const int whole = MathHelper::FloorToInt(m_amount);
    switch (m_type) {
        case BuffType::Attack:
            owner->SetAttack(owner->Attack() + sign * whole);
            break;
        case BuffType::AttackPercent: {
            // Raising multiplies, lowering divides; both round up, so a point can
            // be gained over a full apply-and-undo.
            const float attack = static_cast<float>(owner->Attack());
            const float factor = 1.0f + m_amount;
            // With attack 11 and amount 0.25, applying gives 13.75, so 14, and undoing gives 11.2,
            // so 12.
            owner->SetAttack(MathHelper::CeilToInt(sign > 0 ? factor * attack : attack / factor));
            break;
        }
        case BuffType::CritChance:
            owner->SetCritChance(owner->CritChance() + signF * m_amount);
            break;
        case BuffType::Initiative:
            owner->SetInitiative(owner->Initiative() + sign * whole);
            break;
        case BuffType::Accuracy:
            owner->SetAccuracy(owner->Accuracy() + signF * m_amount);
            break;
        case BuffType::Regen:
            owner->SetRegen(owner->Regen() + sign * whole);
            break;
        case BuffType::RegenPercent:
            // Derived from MaxHealth at each call, so the undo matches the apply only while
            // MaxHealth is unchanged; 0.05 of 130 is 6.5, which counts as 6.
            owner->SetRegen(owner->Regen() +
                            sign * MathHelper::FloorToInt(m_amount * static_cast<float>(owner->MaxHealth())));
            break;
        case BuffType::ArmorPercent:
            owner->SetArmor(owner->Armor() + signF * m_amount);
            break;
        case BuffType::Stun:
            owner->SetStunCount(owner->StunCount() + counter);
            break;
        case BuffType::Reflection:
            owner->SetReflectionCount(owner->ReflectionCount() + counter);
            break;
        // Has no standing change to apply or undo; its damage is dealt in OnTurnStart.
        case BuffType::PeriodicalDamage:
            break;
    }
}

void Buff::SpawnApplyEffect() {
    HeroController* owner = m_owner.Get();
    const engine::GameObject* effect = m_applyEffect.Get();
    if (owner == nullptr || effect == nullptr) {
        return;
    }
    BattlePresentation::SpawnEffect(effect, owner->GetTransform().Position(), owner->GetGameObject().Parent());
}

void Buff::OnTurnStart() {
    EnsureLifetime();
    // Counted before the damage, yet the last turn still hurts: a lifetime of 2 deals damage at
    // two turn starts and expires at the second.
    m_currLifetime -= 1;
    HeroController* owner = m_owner.Get();
    if (m_type == BuffType::PeriodicalDamage && owner != nullptr) {
        SpawnApplyEffect();
        const int damage = MathHelper::CeilToInt(m_amount * static_cast<float>(owner->MaxHealth()));
        owner->GetDamage(HeroController::Hit{
            .damage = damage, .attacker = m_attacker.Get(), .ignoreArmor = true, .ignoreDodge = true});
    }
    if (m_currLifetime <= 0) {
        // The change is undone before the expiry is announced, and the buff is popped last, so the
        // event still gets a buff its owner has not yet dropped.
        CancelAction();
        if (owner != nullptr) {
            GameLinks::Events().BuffExpired(*owner, *this);
        }
        if (owner != nullptr) {
            owner->PopBuff(*this);
        }
    }
}
