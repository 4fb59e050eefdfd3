/*
 * Drives particle bursts and camera shakes through simulated time and looks at the state they
 * leave in the scene. Each test adds a component to a fresh GameObject, advances the engine in
 * steps of 1/60 s, and then inspects child objects, positions or a Handle, which reads as false
 * once its object has been destroyed. The switch for particles is static, so it is shared between
 * tests and has to be restored after each one.
 */
#include "EngineFixture.h"

#include "platform/engine/Camera.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/Handle.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Particles.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace engine::testing {
namespace {

class ParticlesTest : public EngineTest {
protected:
    void TearDown() override {
        // Restored before the base teardown, because the switch outlives the engine and a later
        // test would otherwise get no particles.
        ParticleBurst::SetEnabled(true);
        EngineTest::TearDown();
    }
    // Rounds the time up to whole frames; rounding in the float sum can add one more, so tests
    // leave a margin.
    void RunSeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            engine->RunFrame(1.0f / 60.0f);
        }
    }
};

TEST_F(ParticlesTest, ABurstFliesOutFadesAndThenRemovesItsObject) {
    GameObject* effect = GameObject::Create("Spark");
    effect->GetTransform().SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    ParticleBurst* burst = effect->AddComponent<ParticleBurst>();
    Handle<GameObject> handle(effect);
    RunSeconds(0.1f);

    ASSERT_EQ(burst->LiveParticles(), burst->count);
    for (const auto& child : effect->Children()) {
        ASSERT_TRUE(child->ActiveSelf());
        // Distance is measured from the burst's own position, so a particle that stayed at its
        // origin would fail.
        EXPECT_GT(glm::length(child->GetTransform().Position() - glm::vec3(1.0f, 2.0f, 3.0f)), 0.05f);
        EXPECT_LT(child->GetComponent<MeshRenderer>()->color.a, 1.0f);  // fading
    }
    RunSeconds(0.4f);
    EXPECT_FALSE(handle) << "the burst's object goes with its last particle";
}

TEST_F(ParticlesTest, SwitchedOffAnEffectMakesNothingAndStays) {
    ParticleBurst::SetEnabled(false);
    GameObject* effect = GameObject::Create("Aura");
    ParticleBurst* burst = effect->AddComponent<ParticleBurst>();
    Handle<GameObject> handle(effect);
    RunSeconds(1.0f);
    EXPECT_TRUE(effect->Children().empty());
    EXPECT_EQ(burst->LiveParticles(), 0);
    EXPECT_TRUE(handle);
}

TEST_F(ParticlesTest, ALoopingAuraKeepsItsPoolAlive) {
    GameObject* effect = GameObject::Create("Aura");
    ParticleBurst* burst = effect->AddComponent<ParticleBurst>();
    burst->loop = true;
    burst->emitTime = 0.4f;
    Handle<GameObject> handle(effect);
    RunSeconds(2.0f);
    EXPECT_TRUE(handle);
    EXPECT_GT(burst->LiveParticles(), 0);
    // Two seconds cover five emit times of 0.4 s, yet the children still number exactly one pool.
    EXPECT_EQ(effect->Children().size(), static_cast<std::size_t>(burst->count)) << "reused, never more";
}

// The shake jolts the camera while it lasts and leaves it exactly where it
// stood; a camera placed anew meanwhile keeps its new place.
TEST_F(ParticlesTest, ACameraShakeEndsWhereTheCameraStands) {
    GameObject* object = GameObject::Create("Camera");
    object->AddComponent<Camera>();
    const glm::vec3 home(0.0f, 8.0f, -12.0f);
    object->GetTransform().SetPosition(home);
    Frames(1);

    CameraShake::Shake(0.2f, 0.3f);
    Frames(3, 1.0f / 60.0f);
    // Three frames are 0.05 s, well inside the shake.
    EXPECT_GT(glm::length(object->GetTransform().Position() - home), 0.0f);
    RunSeconds(0.4f);
    // Compared exactly: adding and subtracting offsets with rounding drift would fail here.
    EXPECT_EQ(object->GetTransform().Position(), home);

    CameraShake::Shake(0.2f, 0.3f);
    Frames(3, 1.0f / 60.0f);
    const glm::vec3 moved(1.0f, 6.0f, -9.0f);
    object->GetTransform().SetPosition(moved);
    RunSeconds(0.4f);
    EXPECT_EQ(object->GetTransform().Position(), moved);
}

}  // namespace
}  // namespace engine::testing
