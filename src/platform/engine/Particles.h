#pragma once
// Small particle effects: sparks, glows, smoke. A `ParticleBurst` owns a pool
// of child objects, one shaded primitive each, made once when the effect
// wakes and reused when it loops. Each particle flies from the effect in a
// cone, slows, falls, shrinks and fades over its life; the scatter comes
// from the effect's own generator, never from the game's, so showing an
// effect changes nothing else. When particles are switched off (headless
// runs) an effect makes no pool and does nothing.
//
// Markers move with `Pulse`: a steady spin and a breathing scale.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/MeshRenderer.h"

namespace engine {

class ParticleBurst final : public Component {
public:
    int count = 12;                              // particles in the pool, at most MaxParticles
    PrimitiveShape shape = PrimitiveShape::Box;  // 12 triangles: sparks stay cheap
    Color startColor{1.0f, 0.95f, 0.7f, 1.0f};
    Color endColor{1.0f, 0.5f, 0.1f, 0.0f};
    float startSize = 0.15f;
    float endSize = 0.04f;
    float lifetime = 0.4f;     // seconds per particle
    float speed = 3.0f;        // units per second at birth
    float speedSpread = 0.5f;  // share of `speed` drawn at random either way
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spreadAngle = 180.0f;   // degrees off `direction`; 180 flies every way
    float drag = 2.0f;            // share of the speed lost per second
    float gravity = 0.0f;         // units per second squared, downwards
    glm::vec3 offset{0.0f};       // where particles are born, from the object, in world units
    float emitRadius = 0.0f;      // birth places scatter this far around that point
    float emitTime = 0.0f;        // 0: every particle at once; else spread over this time
    bool loop = false;            // keep emitting (auras, trails) until destroyed
    bool destroyWhenDone = true;  // a one-shot effect removes its object after the last particle

    static constexpr int MaxParticles = 64;

    // Switches every effect of the running engine on or off (off: headless).
    static void SetEnabled(bool enabled);
    static bool Enabled();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    int LiveParticles() const;

private:
    struct Particle {
        GameObject* object = nullptr;
        glm::vec3 position{0.0f};  // world space: a trail stays where it was left
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float born = -1.0f;  // emitter time of birth; < 0 not yet born
        bool alive = false;
    };

    void Emit(Particle& p);
    float NextUnit();  // 0..1

    std::vector<Particle> m_pool;
    float m_clock = 0.0f;
    int m_emitted = 0;
    std::uint32_t m_state = 0;
};

// Spins an object about its up axis and breathes its scale, for markers.
// Runs on unscaled time, so a paused battle still shows who acts.
class Pulse final : public Component {
public:
    float spinSpeed = 0.0f;    // degrees per second
    float pulseRate = 1.5f;    // breaths per second
    float pulseAmount = 0.1f;  // share of the scale added at the top of a breath

    void VisitFields(FieldVisitor& v) override {
        v.Field("spinSpeed", spinSpeed);
        v.Field("pulseRate", pulseRate);
        v.Field("pulseAmount", pulseAmount);
    }
    void Awake() override;
    void Update() override;

private:
    glm::vec3 m_baseScale{1.0f};
    float m_clock = 0.0f;
};

}  // namespace engine
