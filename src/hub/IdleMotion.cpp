/*
 * Turns and bobs an object by unscaled frame time, with the height worked out afresh from the
 * total time.
 */
#include "hub/IdleMotion.h"

#include "platform/engine/Time.h"

#include <cmath>

void IdleMotion::Start() {
    m_restPosition = GetTransform().LocalPosition();
}

void IdleMotion::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    m_time += dt;
    if (spin != glm::vec3(0.0f)) {
        GetTransform().Rotate(spin * dt);
    }
    if (bobAmplitude != 0.0f) {
        // With amplitude 0.5, speed 1 and phase 0, the lift peaks at 0.5 after about 1.57 seconds.
        const float lift = bobAmplitude * std::sin(bobSpeed * m_time + bobPhase);
        // Offsetting from the rest position, not the current one, keeps the bob from drifting.
        GetTransform().SetLocalPosition(m_restPosition + glm::vec3(0.0f, lift, 0.0f));
    }
}
