#pragma once
// A rising, fading text for damage, healing and buff names.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

class FloatingText : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_lifetime", m_lifetime);
        v.Field("m_floatingSpeed", m_floatingSpeed);
        v.Field("m_isDeleting", m_isDeleting);
    }

    float m_lifetime = 1.0f;       // seconds
    float m_floatingSpeed = 1.0f;  // distance moved per frame
    bool m_isDeleting = true;      // destroy at the end rather than hide
};
