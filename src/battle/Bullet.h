#pragma once
// The projectile a ranged skill fires. Its flight takes 1 / m_speed seconds.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

class Bullet : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override { v.Field("m_speed", m_speed); }

    float m_speed = 1.0f;
};
