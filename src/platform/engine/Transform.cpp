/*
 * Converts between local and world space along the parent chain, computing matrices and world
 * rotations only when asked. A getter that finds its cache stale asks the parent first, which
 * fills the ancestors' caches too. World setters turn their value into a local one, store that,
 * and mark this transform and its descendants stale. The hierarchy itself is kept by the owning
 * objects.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

glm::quat EulerToQuat(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; element (row 1, col 2) = -sin(x).
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, Y and Z turn about the same axis, so z stays 0 and y
        // takes the whole turn: (90, 50, 20) comes back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0.0f) {
            deg[i] += 360.0f;
        }
    }
    return deg;
}

glm::mat4 Transform::LocalMatrix() const {
    if (!m_localValid) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
        m *= glm::mat4_cast(m_localRotation);
        m_localMatrix = glm::scale(m, m_localScale);
        m_localValid = true;
    }
    return m_localMatrix;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (!m_worldValid) {
        const Transform* parent = Parent();
        m_worldMatrix = parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        m_worldValid = true;
        // MarkWorldChanged leaves this flag alone, so the inverse is invalidated here, when the
        // matrix it came from is replaced.
        m_inverseValid = false;
    }
    return m_worldMatrix;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Has to run before the flag is tested, because rebuilding a stale world matrix is what clears
    // m_inverseValid.
    const glm::mat4& world = LocalToWorldMatrix();
    if (!m_inverseValid) {
        m_inverseWorldMatrix = glm::inverse(world);
        m_inverseValid = true;
    }
    return m_inverseWorldMatrix;
}

void Transform::MarkWorldChanged() const {
    // Both flags must be down to stop here: a child that was asked only for its rotation has made
    // this rotation valid but not this matrix, and still needs marking.
    if (!m_worldValid && !m_rotationValid) {
        return;  // everything below is stale already
    }
    m_worldValid = false;
    m_rotationValid = false;
    for (const auto& child : m_owner.Children()) {
        child->GetTransform().MarkWorldChanged();
    }
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(glm::vec3 world) {
    const Transform* parent = Parent();
    m_localPosition = parent ? parent->InverseTransformPoint(world) : world;
    MarkChanged();
}

glm::quat Transform::Rotation() const {
    if (!m_rotationValid) {
        const Transform* parent = Parent();
        m_worldRotation = parent ? parent->Rotation() * m_localRotation : m_localRotation;
        m_rotationValid = true;
    }
    return m_worldRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = Parent();
    // Solves parent * local = world for local; normalizing keeps rounding errors from building up
    // over repeated turns.
    m_localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
    MarkChanged();
}

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // Multiplies axis by axis and ignores rotations between levels: a parent scale of (2, 1, 1)
    // and a local (3, 1, 1) give (6, 1, 1).
    return parent ? parent->LossyScale() * m_localScale : m_localScale;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Translate(glm::vec3 delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(glm::vec3 degrees, bool worldSpace) {
    const glm::quat r = EulerToQuat(degrees);
    if (worldSpace) {
        SetRotation(r * Rotation());
    } else {
        // Multiplying on the right turns about the object's own axes; the world case above
        // multiplies on the left.
        m_localRotation = glm::normalize(m_localRotation * r);
        MarkChanged();
    }
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 dir = target - Position();
    // A target at this position gives no direction to normalize, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) {
        return;
    }
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::Parent() const {
    GameObject* parent = m_owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    m_owner.SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const {
    return static_cast<int>(m_owner.Children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = m_owner.Children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        return nullptr;
    }
    return &children[static_cast<std::size_t>(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = m_owner.FindChild(path);
    return found ? &found->GetTransform() : nullptr;
}

}  // namespace engine
