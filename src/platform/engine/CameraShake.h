#pragma once
// A short shake of the main camera: a few centimetres of jitter that dies
// away, added after every other update and taken back before the next one,
// so whatever places the camera keeps its own position.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace engine {

class CameraShake final : public Component {
public:
    // Shakes the main camera by up to `strength` units for `seconds`; a
    // stronger or longer shake already running is kept. No camera: nothing.
    static void Shake(float strength, float seconds);

    void Update() override;
    void LateUpdate() override;
    bool Shaking() const { return m_left > 0.0f; }

private:
    void TakeBack();

    float m_strength = 0.0f;
    float m_duration = 0.0f;
    float m_left = 0.0f;
    float m_phase = 0.0f;
    glm::vec3 m_applied{0.0f};
    glm::vec3 m_base{0.0f};    // where the camera stands
    glm::vec3 m_shaken{0.0f};  // where the shake put it
};

}  // namespace engine
