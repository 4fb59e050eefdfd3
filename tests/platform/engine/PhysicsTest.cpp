/*
 * Checks ray casts against colliders, the agreement between camera projection, picking rays and
 * the render list, and the hand-over of animation triggers and sounds. The scene is built from
 * small helpers, and the physics queries run directly on it, without a frame in between. The
 * render list exists only after a frame has run, so the projection test steps the engine before
 * reading it from the front end. Expected distances and pixels follow from the geometry and a 1280
 * x 720 screen.
 */
#include "EngineFixture.h"

namespace engine::testing {
namespace {

class PhysicsTest : public EngineTest {
protected:
    // The radius of 0.5 puts the near surface half a unit in front of the centre: a sphere at z =
    // 5 is hit from the origin at 4.5, one at z = 10 at 9.5.
    GameObject* Sphere(const char* name, glm::vec3 position, int layer) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(position);
        o->SetLayer(layer);
        o->AddComponent<SphereCollider>()->radius = 0.5f;
        return o;
    }
    Camera* MakeCamera(glm::vec3 position) {
        GameObject* o = GameObject::Create("Camera");
        o->GetTransform().SetPosition(position);
        return o->AddComponent<Camera>();
    }
};

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitOnTheMaskedLayers) {
    Sphere("Far", {0.0f, 0.0f, 10.0f}, 8);
    Sphere("Near", {0.0f, 0.0f, 5.0f}, 9);
    GameObject* box = GameObject::Create("Box");
    box->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    box->GetTransform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    box->AddComponent<BoxCollider>()->size = glm::vec3(2.0f);
    const Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    struct Case {
        int mask;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The half side is 1, so after a 45 degree turn about y the corner lies sqrt(2) from the
    // centre, and the hit is at about 18.586.
    const float boxFace = 20.0f - std::sqrt(2.0f);  // a corner of the turned box faces the ray
    // The far sphere is found through the near one when the mask leaves layer 9 out. The box sets
    // no layer and answers to layer 0. A limit of 4 ends the ray before the first surface at 4.5,
    // and layer 3 holds nothing.
    for (const Case c : {Case{AllLayers, 100.0f, "Near", 4.5f}, Case{LayerMask(8), 100.0f, "Far", 9.5f},
                         Case{LayerMask(0), 100.0f, "Box", boxFace}, Case{AllLayers, 4.0f, nullptr, 0.0f},
                         Case{LayerMask(3), 100.0f, nullptr, 0.0f}}) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        const bool found = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.gameObject->Name(), c.expected);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        }
    }
}

TEST_F(PhysicsTest, InactiveCollidersAreNotHit) {
    GameObject* s = Sphere("S", {0.0f, 0.0f, 5.0f}, 0);
    s->SetActive(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, hit));
}

TEST_F(PhysicsTest, ScreenPointRayHitsWhatIsDrawnThere) {
    Camera* camera = MakeCamera({0.0f, 2.0f, -10.0f});
    GameObject* target = Sphere("Right", {3.0f, 1.0f, 0.0f}, 0);
    const glm::vec3 screen = camera->WorldToScreenPoint(target->GetTransform().Position());
    EXPECT_GT(screen.x, 640.0f) << "+x is on the right of the screen";
    EXPECT_LT(screen.y, 360.0f + 100.0f);
    // The z value is depth along the view direction, 0 - (-10) = 10, not the straight distance to
    // the target, which would be about 10.49.
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(glm::vec2(screen)), hit));
    EXPECT_EQ(hit.gameObject.Get(), target);
    // A pixel near the top left corner looks past the sphere, which shows that the ray depends on
    // the pixel.
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({100.0f, 100.0f}), hit));

    // The front end gets a proper view of the same picture: projecting the
    // mirrored mesh matrix through the list's camera lands on the same pixel.
    target->AddComponent<MeshRenderer>();
    Frames(1);
    const RenderList& list = frontEnd->LastRenderList();
    ASSERT_TRUE(list.hasCamera);
    ASSERT_EQ(list.meshes.size(), 1u);
    // A positive determinant means the matrix does not mirror the mesh, so its triangles keep
    // their winding.
    EXPECT_GT(glm::determinant(list.meshes[0].model), 0.0f);
    const glm::vec4 clip = list.camera.projection * list.camera.view * list.meshes[0].model * glm::vec4(0, 0, 0, 1);
    // Maps clip space from -1..1 to pixels and flips y, since screen y grows downwards: (0, 0)
    // becomes (640, 360).
    const glm::vec2 pixel((clip.x / clip.w + 1.0f) * 640.0f, (1.0f - clip.y / clip.w) * 360.0f);
    EXPECT_NEAR(pixel.x, screen.x, 0.01f);
    EXPECT_NEAR(pixel.y, screen.y, 0.01f);
}

TEST_F(PhysicsTest, AnimatorParametersAndAudio) {
    GameObject* o = GameObject::Create("Hero");
    auto* animator = o->AddComponent<Animator>();
    animator->SetBool("Move", true);
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->GetBool("Move"));
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    Frames(2);
    EXPECT_FALSE(animator->IsTriggerSet("Attack")) << "a trigger is consumed after a frame";
    // The history still holds the trigger after the flag has been cleared.
    EXPECT_EQ(animator->TriggerHistory(), std::vector<std::string>{"Attack"});

    auto* source = o->AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->clip = "laser_shot";
    source->volume = 0.5f;
    source->PlayOneShot(clip, 0.5f);
    AudioListener::SetVolume(0.0f);
    AudioListener::SetPause(true);
    // No frame has run since PlayOneShot, so the sound must reach the front end at once. Its
    // volume is 0.5 x 0.5 = 0.25; the master volume of 0 is reported separately and not multiplied
    // in.
    ASSERT_EQ(frontEnd->OneShots().size(), 1u);
    EXPECT_EQ(frontEnd->OneShots()[0].clip, "laser_shot");
    EXPECT_FLOAT_EQ(frontEnd->OneShots()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(frontEnd->MasterVolume(), 0.0f);
    EXPECT_TRUE(frontEnd->AudioPaused());
    EXPECT_TRUE(AudioListener::Pause());
}

}  // namespace
}  // namespace engine::testing
