/*
 * Stores a part's rest pose and poses it from there; since every pose starts from rest, turns
 * never add up.
 */
#include "platform/engine/PartMotion.h"

#include "platform/engine/GameObject.h"

namespace engine {

void PartMotion::KeepRestPose() {
    const Transform& t = GetTransform();
    m_restPosition = t.LocalPosition();
    m_restRotation = t.LocalRotation();
    m_hasRest = true;
}

void PartMotion::Pose(float degrees, float rise) {
    const float length = glm::length(axis);
    // A near-zero axis cannot be normalised, so the x axis is used.
    const glm::vec3 around = length > 1e-6f ? axis / length : glm::vec3{1.0f, 0.0f, 0.0f};
    Transform& t = GetTransform();
    t.SetLocalRotation(m_restRotation * glm::angleAxis(glm::radians(degrees), around));
    t.SetLocalPosition(m_restPosition + glm::vec3{0.0f, rise, 0.0f});
}

}  // namespace engine
