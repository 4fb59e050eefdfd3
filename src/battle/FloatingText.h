#pragma once
// A rising, fading text for damage, healing and buff names. It rises a fixed
// distance per frame, stays opaque for the first half of its life, fades out
// over the second half and then goes (or hides, ready to replay when enabled
// again). Paused games hold it still.

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ui/Graphic.h"

class FloatingText : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_lifetime", m_lifetime);
        v.Field("m_floatingSpeed", m_floatingSpeed);
        v.Field("m_isDeleting", m_isDeleting);
        v.Field("m_criticalScale", m_criticalScale);
        v.Field("m_criticalColor", m_criticalColor);
    }
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetText(const std::string& text);
    // A critical hit's number: larger, in its own colour, and it lives a
    // little longer so it is read.
    void MarkCritical();
    float TimeToDeath() const { return m_timeToDeath; }

    float m_lifetime = 1.0f;       // seconds
    float m_floatingSpeed = 1.0f;  // distance moved per frame
    bool m_isDeleting = true;      // destroy at the end rather than hide
    float m_criticalScale = 1.7f;  // text size of a critical over a plain number
    engine::Color m_criticalColor{1.0f, 0.85f, 0.2f, 1.0f};

private:
    void SetOpacity(float alpha);

    float m_timeToDeath = 0.0f;
    engine::Handle<engine::TextMesh> m_textMesh;
    engine::Handle<engine::Text> m_text;
    glm::vec3 m_initPos{0.0f};
};
