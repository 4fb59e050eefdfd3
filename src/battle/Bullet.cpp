/*
 * Moves a projectile along a straight line and delivers its hit on landing. Launch fixes the
 * target's position and the damage values, then starts the Flight coroutine, which ends by
 * destroying the projectile's own object.
 */
#include "battle/Bullet.h"

#include "battle/HeroController.h"
#include "battle/MathHelper.h"
#include "platform/engine/Time.h"

void Bullet::Launch(HeroController& owner, HeroController& target, int damage, bool ignoreArmor, bool isCrit,
                    float critDamageModifier) {
    m_owner = &owner;
    m_target = &target;
    m_targetPosition = target.GetTransform().Position();
    m_damage = damage;
    m_ignoreArmor = ignoreArmor;
    m_isCrit = isCrit;
    m_critDamageModifier = critDamageModifier;
    StartCoroutine(Flight());
}

engine::Coroutine Bullet::Flight() {
    const glm::vec3 start = GetTransform().Position();
    // A zero or negative speed counts as 1, so the division below yields a finite deadline that
    // lies ahead.
    const float speed = m_speed > 0.0f ? m_speed : 1.0f;
    // The landing is a deadline, so the hit does not depend on how the frames fall.
    const double begin = engine::Time::TimeAsDouble();
    const double landing = begin + static_cast<double>(1.0f / speed);
    while (true) {
        co_await engine::NextFrameTowards(landing);
        if (engine::Time::Reached(landing)) {
            break;
        }
        const float fraction = std::min(1.0f, static_cast<float>(engine::Time::TimeAsDouble() - begin) * speed);
        GetTransform().SetPosition(start + (m_targetPosition - start) * fraction);
    }
    GetTransform().SetPosition(m_targetPosition);
    const float factor = m_isCrit ? 1.0f + m_critDamageModifier : 1.0f;
    // A critical hit of 7 with a modifier of 0.5 gives 10.5, rounded up to 11.
    const int finalDamage = MathHelper::CeilToInt(static_cast<float>(m_damage) * factor);
    // A target gone by now takes no hit, but the projectile is still destroyed.
    if (HeroController* target = m_target.Get()) {
        target->GetDamage(HeroController::Hit{
            .damage = finalDamage, .attacker = m_owner.Get(), .critical = m_isCrit, .ignoreArmor = m_ignoreArmor});
    }
    Destroy(&GetGameObject());
}
