#pragma once
// A slow turn and a gentle bob on the real clock, for scenery that should
// keep its own pace whatever the battle speed or a pause does to game time
// (the galaxy map's planets, its station ring and the player's ship).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

#include <glm/glm.hpp>

class IdleMotion final : public engine::Component {
public:
    glm::vec3 spin{0.0f};       // degrees per second about the object's own axes
    float bobAmplitude = 0.0f;  // world units up and down from where it stands
    float bobSpeed = 1.0f;      // radians per second
    float bobPhase = 0.0f;      // radians, so neighbours do not bob in step

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("spin", spin);
        v.Field("bobAmplitude", bobAmplitude);
        v.Field("bobSpeed", bobSpeed);
        v.Field("bobPhase", bobPhase);
    }
    void Start() override;
    void Update() override;

private:
    glm::vec3 m_restPosition{0.0f};
    float m_time = 0.0f;  // real seconds since it started moving
};
