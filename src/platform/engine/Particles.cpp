/*
 * Runs short particle effects: waking fills a pool of inactive child objects, enabling rewinds the
 * clock and the birth count, and each update first emits the particles due by now, then ages,
 * moves, scales and colours the live ones. The pool is made only on waking, and an empty one makes
 * the update return at once. The on/off switch and the running seed sit in one context slot, which
 * the effects of an engine share. The pulsing component at the end is independent of all this and
 * works from its own clock and a scale saved on waking.
 */
#include "platform/engine/Particles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/engine/ContextSlots.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

struct ParticleState {
    bool enabled = true;
    std::uint32_t seeds = 0x9e3779b9u;  // each new effect scatters differently
};

Color Mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Any unit vector not parallel to `v`.
glm::vec3 Across(glm::vec3 v) {
    // The 0.9 limit switches to x once `v` is within about 26 degrees of the y axis. Nearer than
    // that the cross product in Emit() shrinks towards zero, and normalizing it would end in NaN.
    return std::abs(v.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
}

}  // namespace

void ParticleBurst::SetEnabled(bool enabled) {
    ContextSlot<ParticleState>().enabled = enabled;
}

bool ParticleBurst::Enabled() {
    return ContextSlot<ParticleState>().enabled;
}

void ParticleBurst::VisitFields(FieldVisitor& v) {
    v.Field("count", count);
    v.Field("shape", shape);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("startSize", startSize);
    v.Field("endSize", endSize);
    v.Field("lifetime", lifetime);
    v.Field("speed", speed);
    v.Field("speedSpread", speedSpread);
    v.Field("direction", direction);
    v.Field("spreadAngle", spreadAngle);
    v.Field("drag", drag);
    v.Field("gravity", gravity);
    v.Field("offset", offset);
    v.Field("emitRadius", emitRadius);
    v.Field("emitTime", emitTime);
    v.Field("loop", loop);
    v.Field("destroyWhenDone", destroyWhenDone);
}

void ParticleBurst::Awake() {
    if (!Enabled()) {
        return;
    }
    ParticleState& state = ContextSlot<ParticleState>();
    // One step of a linear congruential generator; the unsigned overflow is wanted and wraps.
    // Effects therefore get their seeds in the order they wake.
    state.seeds = state.seeds * 747796405u + 2891336453u;
    // Xorshift never leaves zero once there, so the low bit is forced on.
    m_state = state.seeds | 1u;
    // A negative count becomes 0 and leaves the pool empty.
    const int n = std::clamp(count, 0, MaxParticles);
    m_pool.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        GameObject* object = GameObject::Create("Particle" + std::to_string(i), &GetGameObject());
        object->AddComponent<MeshRenderer>()->shape = shape;
        object->SetActive(false);
        m_pool[static_cast<std::size_t>(i)].object = object;
    }
}

// Enabling again restarts the effect from nothing. The generator is not rewound, so the second run
// scatters differently.
void ParticleBurst::OnEnable() {
    m_clock = 0.0f;
    m_emitted = 0;
    for (Particle& p : m_pool) {
        p.alive = false;
        if (p.object != nullptr) {
            p.object->SetActive(false);
        }
    }
}

float ParticleBurst::NextUnit() {
    // xorshift32: cheap, and apart from the game's own generator.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The upper 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and 1
    // itself is never returned.
    return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
}

void ParticleBurst::Emit(Particle& p) {
    // A direction of nearly zero length cannot be normalized, so such an effect points up.
    const glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 side = glm::normalize(glm::cross(axis, Across(axis)));
    const glm::vec3 other = glm::cross(axis, side);
    // Uniform over the cap of the cone around `axis`.
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    // Equal steps of the cosine cover equal areas of a sphere, whereas drawing the angle itself
    // would crowd particles around the axis. A spread of 60 degrees gives cosMax 0.5 and cosines
    // between 0.5 and 1; 180 degrees gives -1 to 1.
    const float cosTheta = 1.0f - NextUnit() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextUnit() * glm::two_pi<float>();
    const glm::vec3 dir = axis * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;
    // With speed 3 and speedSpread 0.5 the result lies between 1.5 and 4.5.
    const float s = speed * (1.0f + speedSpread * (2.0f * NextUnit() - 1.0f));
    const glm::vec3 scatter =
        emitRadius > 0.0f ? (side * (2.0f * NextUnit() - 1.0f) + other * (2.0f * NextUnit() - 1.0f)) * emitRadius
                          : glm::vec3(0.0f);
    p.position = GetTransform().Position() + offset + scatter;
    p.velocity = dir * s;
    p.age = 0.0f;
    p.alive = true;
    p.object->SetActive(true);
}

int ParticleBurst::LiveParticles() const {
    return static_cast<int>(std::count_if(m_pool.begin(), m_pool.end(), [](const Particle& p) { return p.alive; }));
}

void ParticleBurst::Update() {
    if (m_pool.empty()) {
        return;
    }
    const float dt = Time::DeltaTime();
    m_clock += dt;
    const int n = static_cast<int>(m_pool.size());
    // How many particles should have been born by now.
    const float span = std::max(emitTime, 1e-6f);
    // The + 1 lets the first particle appear on the first update. With 12 particles, an emitTime
    // of 1 and the clock at 0.25, floor(3) + 1 = 4 are due.
    int due =
        emitTime <= 0.0f ? n : std::min(n, static_cast<int>(std::floor(m_clock / span * static_cast<float>(n))) + 1);
    if (loop && emitTime > 0.0f) {
        // A loop drops the cap of n, so the total keeps growing with the clock.
        due = static_cast<int>(std::floor(m_clock / span * static_cast<float>(n))) + 1;
    }
    for (; m_emitted < due; ++m_emitted) {
        // The running total wraps onto the pool: with 12 slots the 13th birth takes slot 0 again,
        // in a loop even if that particle is still alive.
        Particle& p = m_pool[static_cast<std::size_t>(m_emitted % n)];
        if (!p.alive || loop) {
            Emit(p);
        }
    }
    // Sizes are in world units whatever the effect's own scale.
    const glm::mat4 world = GetTransform().LocalToWorldMatrix();
    // Measured along the x axis, so the scale is taken to be uniform. At an own scale of 2, a size
    // of 0.15 becomes a local scale of 0.075.
    const float ownScale = std::max(glm::length(glm::vec3(world[0])), 1e-6f);
    const float life = std::max(lifetime, 1e-6f);
    for (Particle& p : m_pool) {
        if (!p.alive) {
            continue;
        }
        p.age += dt;
        if (p.age >= life) {
            p.alive = false;
            p.object->SetActive(false);
            continue;
        }
        // Without the floor at 0 a long frame would turn the particle round: drag 2 and dt 0.6
        // would give a factor of -0.2.
        p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / life;
        Transform& tr = p.object->GetTransform();
        tr.SetPosition(p.position);
        tr.SetLocalScale(glm::vec3((startSize + (endSize - startSize) * t) / ownScale));
        p.object->GetComponent<MeshRenderer>()->color = Mix(startColor, endColor, t);
    }
    // With births spread over time, every particle so far may be dead before the next is born, so
    // the full count must have been emitted too.
    if (!loop && destroyWhenDone && m_emitted >= n && LiveParticles() == 0) {
        Destroy(&GetGameObject());
    }
}

void Pulse::Awake() {
    // Update() scales from this saved value; multiplying the current scale instead would compound
    // every frame.
    m_baseScale = GetTransform().LocalScale();
}

void Pulse::Update() {
    const float dt = Time::UnscaledDeltaTime();
    m_clock += dt;
    if (spinSpeed != 0.0f) {
        GetTransform().Rotate(glm::vec3(0.0f, spinSpeed * dt, 0.0f));
    }
    // Runs from 0 to 1 and starts at 0.5, so a pulseAmount of 0.1 moves the scale between 1.0 and
    // 1.1 times the base.
    const float breath = 0.5f + 0.5f * std::sin(m_clock * pulseRate * glm::two_pi<float>());
    GetTransform().SetLocalScale(m_baseScale * (1.0f + pulseAmount * breath));
}

}  // namespace engine
