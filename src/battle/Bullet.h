#pragma once
// The projectile a ranged skill fires. It flies to where its target stood at
// launch; the flight takes 1 / m_speed seconds of game time, and then the
// target takes the hit (projectiles are never dodged).

#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

#include <glm/glm.hpp>

class HeroController;

class Bullet : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override { v.Field("m_speed", m_speed); }

    void Launch(HeroController& owner, HeroController& target, int damage, bool ignoreArmor, bool isCrit,
                float critDamageModifier);

    float m_speed = 1.0f;

private:
    engine::Coroutine Flight();

    engine::Handle<HeroController> m_owner;
    engine::Handle<HeroController> m_target;
    glm::vec3 m_targetPosition{0.0f};
    int m_damage = 0;
    bool m_isCrit = false;
    bool m_ignoreArmor = false;
    float m_critDamageModifier = 1.0f;
};
