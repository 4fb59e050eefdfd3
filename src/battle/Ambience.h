#pragma once
// Small visual behaviours of models: a gentle vertical hover (hovering
// combatants switch it off while they run, strike or fall), a billboard that
// keeps facing the camera (health bars, floating texts), and a steady spin.

#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

#include <glm/glm.hpp>

class FloatingItem : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_floatingAmplitude", m_floatingAmplitude);
        v.Field("m_floatingSpeed", m_floatingSpeed);
    }
    void Start() override;
    void FixedUpdate() override;

    float m_floatingAmplitude = 1.0f;  // world units
    float m_floatingSpeed = 2.0f;      // radians per second

private:
    glm::vec3 m_initPos{0.0f};
};

class RotateToCamera : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_anchorTransform", m_anchorTransform);
        v.Field("m_anchorDist", m_anchorDist);
    }
    void LateUpdate() override;

    engine::Handle<engine::GameObject> m_anchorTransform;  // optional point to stay near
    float m_anchorDist = 0.0f;
};

class Rotator : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("rotationDirection", rotationDirection);
        v.Field("rotationSpeed", rotationSpeed);
    }
    void OnEnable() override;
    void OnDisable() override;

    glm::vec3 rotationDirection{0.0f};  // degrees per second about the own axes
    float rotationSpeed = 1.0f;

private:
    engine::Coroutine Spin();
    engine::CoroutineHandle m_rotationCoroutine;
};
