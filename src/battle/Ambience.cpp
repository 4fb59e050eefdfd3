/*
 * Moves models on three beats: the hover on the fixed step, the turn to the camera in the late
 * update, and the spin in a coroutine that runs from enable to disable.
 */
#include "battle/Ambience.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

void FloatingItem::Start() {
    m_initPos = GetTransform().Position();
}

void FloatingItem::FixedUpdate() {
    // The fixed-step clock: the hover does not depend on the frame rate.
    const float t = engine::Time::GameTime();
    glm::vec3 position = GetTransform().Position();
    // Worked out from the start height, not added to the current one, so rounding never piles up.
    // With the defaults it swings 1 unit each way, once in about 3.14 s.
    position.y = m_initPos.y + m_floatingAmplitude * std::sin(m_floatingSpeed * t);
    GetTransform().SetPosition(position);
}

void RotateToCamera::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const glm::quat cameraRotation = camera->GetTransform().Rotation();
    const glm::vec3 forward = cameraRotation * glm::vec3(0.0f, 0.0f, 1.0f);
    if (const engine::GameObject* anchor = m_anchorTransform.Get()) {
        GetTransform().SetPosition(anchor->GetTransform().Position() - m_anchorDist * forward);
    }
    // Looks along the camera's view, not at its position, so it stays parallel to the screen.
    GetTransform().LookAt(GetTransform().Position() + forward, cameraRotation * glm::vec3(0.0f, 1.0f, 0.0f));
}

void Rotator::OnEnable() {
    if (m_rotationCoroutine) {
        StopCoroutine(m_rotationCoroutine);
    }
    m_rotationCoroutine = StartCoroutine(Spin());
}

void Rotator::OnDisable() {
    if (m_rotationCoroutine) {
        StopCoroutine(m_rotationCoroutine);
        m_rotationCoroutine = {};
    }
}

engine::Coroutine Rotator::Spin() {
    while (true) {
        GetTransform().Rotate(rotationDirection * rotationSpeed * engine::Time::DeltaTime());
        co_await engine::NextFrame();
    }
}
