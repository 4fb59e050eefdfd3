#include "platform/engine/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {

void CameraShake::Shake(float strength, float seconds) {
    Camera* camera = Camera::Main();
    if (camera == nullptr || strength <= 0.0f || seconds <= 0.0f) {
        return;
    }
    GameObject& object = camera->GetGameObject();
    CameraShake* shake = object.GetComponent<CameraShake>();
    if (shake == nullptr) {
        shake = object.AddComponent<CameraShake>();
    }
    const float fade = shake->m_left / std::max(shake->m_duration, 1e-6f);
    if (strength >= shake->m_strength * fade * fade) {
        shake->m_strength = strength;
        shake->m_duration = seconds;
        shake->m_left = seconds;
    }
}

void CameraShake::TakeBack() {
    // A camera placed anew meanwhile (a room's fit) keeps its new place.
    if (m_applied != glm::vec3(0.0f) && GetTransform().Position() == m_shaken) {
        GetTransform().SetPosition(m_base);
    }
    m_applied = glm::vec3(0.0f);
}

void CameraShake::Update() {
    TakeBack();  // rays cast this frame see the camera where it stands
}

void CameraShake::LateUpdate() {
    TakeBack();
    if (m_left <= 0.0f) {
        return;
    }
    const float dt = Time::UnscaledDeltaTime();
    m_left = std::max(0.0f, m_left - dt);
    m_phase += dt;
    const float fade = m_left / std::max(m_duration, 1e-6f);
    const float a = m_strength * fade * fade;
    // Two incommensurate wobbles read as a jolt rather than a swing.
    m_applied = GetTransform().Right() * (a * std::sin(m_phase * 71.0f)) +
                GetTransform().Up() * (a * std::sin(m_phase * 53.0f + 1.3f));
    m_base = GetTransform().Position();
    GetTransform().SetPosition(m_base + m_applied);
    m_shaken = GetTransform().Position();
}

}  // namespace engine
