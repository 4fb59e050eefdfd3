#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// The world is left-handed like the usual engine: +x right, +y up, +z forward.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace engine {

class GameObject;

// Euler angles in degrees, applied Z, then X, then Y.
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return m_owner; }

    glm::vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(glm::vec3 p) {
        m_localPosition = p;
        MarkChanged();
    }
    glm::quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        m_localRotation = glm::normalize(q);
        MarkChanged();
    }
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(m_localRotation); }
    void SetLocalEulerAngles(glm::vec3 degrees) {
        m_localRotation = EulerToQuat(degrees);
        MarkChanged();
    }
    glm::vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(glm::vec3 s) {
        m_localScale = s;
        MarkChanged();
    }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }

    void Translate(glm::vec3 delta, bool worldSpace = false);
    // Rotates by Euler angles (degrees) about the local axes, or the world axes.
    void Rotate(glm::vec3 degrees, bool worldSpace = false);
    // Turns +z towards `target` (world space).
    void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0.0f, 1.0f, 0.0f));

    // Hierarchy, kept on the object; these forward to it.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // Path of child names separated by '/', relative to this transform.
    Transform* Find(std::string_view path) const;

    // The object moved to another parent: the cached world matrix is stale.
    void MarkWorldChanged() const;

private:
    void MarkChanged() {
        m_localValid = false;
        MarkWorldChanged();
    }

    GameObject& m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    // Matrices and the world rotation are cached until this transform, an
    // ancestor or the parent link changes. A stale world matrix implies stale
    // ones below it, and so does a stale world rotation.
    mutable glm::mat4 m_localMatrix{1.0f};
    mutable glm::mat4 m_worldMatrix{1.0f};
    mutable glm::mat4 m_inverseWorldMatrix{1.0f};  // valid only while the world matrix is
    mutable bool m_localValid = false;
    mutable bool m_worldValid = false;
    mutable bool m_inverseValid = false;
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_rotationValid = false;
};

}  // namespace engine
