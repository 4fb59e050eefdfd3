#include "EngineFixture.h"

#include <string>
#include <vector>

namespace engine::testing {
namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
public:
    Recorder() = default;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    std::string tag = "r";
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

class InheritsHooks : public Recorder {};

class PrivateLateUpdate : public Component {
    void LateUpdate() override { g_log.push_back("private.LateUpdate"); }
};

// Game components see the public surface only; the scene's bookkeeping
// (attachment, Awake/Start, the live flag, sequences, the destroy mark,
// creation order, frame hooks) goes through the engine's accessor.
// clang-format off
template <class C>
concept ReachesEngineInternals =
    requires(C& c) { c.RunAwake(); } || requires(C& c) { c.RunStart(); } ||
    requires(C& c) { c.SetLive(true); } || requires(C& c) { c.SetGameObject(nullptr); } ||
    requires(C& c) { c.RunCoroutines(0, 0.0, 0.0); } || requires(C& c) { c.MarkDestroyPending(); } ||
    requires(C& c) { c.SetSceneOrder(1); } || requires(C& c) { c.SetFrameHooks(0); } ||
    requires(C& c) { c.SetTypeId(1); };
// clang-format on
static_assert(!ReachesEngineInternals<Component>);
static_assert(!ReachesEngineInternals<Recorder>);
static_assert(requires(Recorder & c) {
    c.Enabled();
    detail::ComponentAccess::RunAwake(c);
});

// Changes its object's tree from Awake: moves the first child away, adds a
// component and a child.
class TreeChanger : public Component {
public:
    void Awake() override {
        GameObject& object = GetGameObject();
        object.Children().front()->SetParent(GameObject::Find("Elsewhere"));
        object.AddComponent<Recorder>("added");
        GameObject::Create("Added", &object)->AddComponent<Recorder>("addedChild");
    }
};

// Adds a component in its first Update and destroys it at once, before the
// new one's Start.
class SpawnsAndDestroys : public Component {
public:
    void Update() override {
        if (!m_done) {
            m_done = true;
            Object::Destroy(GetGameObject().AddComponent<Recorder>("spawned"));
        }
    }

private:
    bool m_done = false;
};

class ObjectModelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};

TEST_F(ObjectModelTest, HooksRunInEngineOrder) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    g_log.clear();
    engine->RunFrame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));

    g_log.clear();
    Object::Destroy(object);
    EXPECT_TRUE(g_log.empty()) << "destruction waits for the end of the frame";
    engine->RunFrame(0.01f);  // no fixed step yet (0.01 of 0.02)
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ObjectModelTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent);
    child->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(g_log.empty());

    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(ObjectModelTest, DisabledComponentGetsNoFrameHooks) {
    GameObject* object = GameObject::Create("A");
    auto* r = object->AddComponent<Recorder>();
    r->SetEnabled(false);
    g_log.clear();
    Frames(1);
    EXPECT_TRUE(g_log.empty());
    r->SetEnabled(true);
    Frames(1, 0.01f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(ObjectModelTest, HandlesReadEmptyOnlyAfterTheFrameEnds) {
    GameObject* object = GameObject::Create("Target");
    GameObject* child = GameObject::Create("Child", object);
    Handle<GameObject> handle = object;
    Handle<GameObject> childHandle = child;
    Handle<Recorder> component = child->AddComponent<Recorder>();

    Object::Destroy(object);
    EXPECT_TRUE(handle);
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(component);
    EXPECT_EQ(GetScene().ComponentCount(), 0u);
}

// Handles share one counted token per object: copies, moves and
// assignments keep it alive exactly as long as a handle holds it, also past
// the object (AddressSanitizer reports a token freed early or never).
TEST_F(ObjectModelTest, HandlesOutliveTheirObjectThroughCopiesAndMoves) {
    GameObject* object = GameObject::Create("Shared");
    std::vector<Handle<GameObject>> copies(5, Handle<GameObject>(object));
    Handle<GameObject> moved = std::move(copies.back());
    copies.pop_back();
    Handle<GameObject>& first = copies.front();
    const Handle<GameObject>& same = copies.front();
    first = same;  // assigning a handle to itself keeps its token
    copies[1] = std::move(copies[2]);
    EXPECT_EQ(first.Get(), object);
    EXPECT_EQ(moved.Get(), object);

    Object::Destroy(object);
    Frames(1);
    for (const Handle<GameObject>& copy : copies) {
        EXPECT_FALSE(copy);
    }
    Handle<GameObject> late = moved;  // a copy made after the object went
    EXPECT_FALSE(late);
    copies.clear();
    moved.Reset();
    EXPECT_FALSE(late);
}

TEST_F(ObjectModelTest, DelayedDestroyUsesGameTime) {
    Handle<GameObject> object = GameObject::Create("Later");
    Object::Destroy(object, 1.0f);
    Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_TRUE(object) << "paused game time holds a delayed destruction";
    Time::SetTimeScale(1.0f);
    Frames(9);
    EXPECT_TRUE(object);
    Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(ObjectModelTest, DestroyingAComponentKeepsTheObject) {
    GameObject* object = GameObject::Create("A");
    Handle<Recorder> r = object->AddComponent<Recorder>();
    Object::Destroy(r);
    Frames(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(object->Name(), "A");
}

TEST_F(ObjectModelTest, FindsComponentsUpAndDownTheTree) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* leaf = GameObject::Create("Leaf", mid);
    auto* top = root->AddComponent<Recorder>();
    auto* bottom = leaf->AddComponent<Recorder>();
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), bottom);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), bottom);
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), bottom);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->GetTransform().Find("Mid/Leaf"), &leaf->GetTransform());
}

TEST_F(ObjectModelTest, ReparentingKeepsWorldPlacement) {
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    a->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetPosition({10.0f, 0.0f, 5.0f});
    b->SetParent(a);
    const glm::vec3 world = b->GetTransform().Position();
    EXPECT_NEAR(world.z, 5.0f, 1e-4f);
    EXPECT_NEAR(world.x, 10.0f, 1e-4f);
    // +90 degrees about y turns +z towards +x, as in the usual engine.
    EXPECT_NEAR(a->GetTransform().Forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, -5.0f, 1e-4f);
}

// The frame lists drop destroyed components from the oldest one destroyed
// on: an old one destroyed after young ones must go too.
TEST_F(ObjectModelTest, DestroyedComponentsLeaveTheFrameWhateverTheirAge) {
    GameObject* old = GameObject::Create("Old");
    old->AddComponent<Recorder>()->tag = "old";
    GameObject* middle = GameObject::Create("Middle");
    middle->AddComponent<Recorder>()->tag = "middle";
    GameObject* young = GameObject::Create("Young");
    young->AddComponent<Recorder>()->tag = "young";
    Frames(1, 0.01f);

    Object::Destroy(young);
    Frames(1, 0.01f);
    g_log.clear();
    Object::Destroy(old->GetComponent<Recorder>());
    Frames(1, 0.01f);
    g_log.clear();
    Frames(1, 0.01f);
    std::erase(g_log, "middle.FixedUpdate");  // when the physics clock ticks in this frame
    EXPECT_EQ(g_log, (std::vector<std::string>{"middle.Update", "middle.LateUpdate"}));
}

// Phases walk only types that override their hook; an override through a
// base class or a private one still counts, whichever way the component is made.
TEST_F(ObjectModelTest, InheritedAndPrivateOverridesGetTheirHooks) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<InheritsHooks>()->tag = "i";
    object->AttachComponent(MakeComponent<PrivateLateUpdate>());
    g_log.clear();
    Frames(1, 0.01f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"i.Start", "i.Update", "i.LateUpdate", "private.LateUpdate"}));
}

// World placement is cached; every change above a transform must reach it.
TEST_F(ObjectModelTest, WorldPlacementFollowsAncestorsAndReparenting) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* leaf = GameObject::Create("Leaf");
    GameObject* other = GameObject::Create("Other");
    mid->SetParent(root, false);
    leaf->SetParent(mid, false);
    leaf->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    other->GetTransform().SetLocalPosition({0.0f, 0.0f, 100.0f});
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(leaf->GetTransform().Position(), {1.0f, 0.0f, 0.0f}));

    root->GetTransform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    EXPECT_TRUE(near(leaf->GetTransform().Position(), {1.0f, 5.0f, 0.0f}));
    mid->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    EXPECT_TRUE(near(leaf->GetTransform().TransformPoint({1.0f, 0.0f, 0.0f}), {4.0f, 5.0f, 0.0f}));
    root->GetTransform().Rotate({0.0f, 90.0f, 0.0f});
    EXPECT_TRUE(near(leaf->GetTransform().Position(), {0.0f, 5.0f, -2.0f}));

    mid->SetParent(other, false);
    EXPECT_TRUE(near(leaf->GetTransform().Position(), {2.0f, 0.0f, 100.0f}));
    mid->SetParent(nullptr, false);
    EXPECT_TRUE(near(leaf->GetTransform().Position(), {2.0f, 0.0f, 0.0f}));

    // Placing in world space reads the parent's cached inverse: it must follow too.
    leaf->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    EXPECT_TRUE(near(leaf->GetTransform().LocalPosition(), {2.0f, 0.0f, 0.0f}));
    mid->GetTransform().SetLocalPosition({0.0f, 0.0f, 10.0f});
    leaf->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    EXPECT_TRUE(near(leaf->GetTransform().LocalPosition(), {2.0f, 0.0f, -5.0f}));
}

// An activation walks the components and children the object had when it
// began: parts a hook adds run their own hooks at once, a child moved away
// is left to its new parent.
TEST_F(ObjectModelTest, ActivationWalksThePartsItBeganWith) {
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    elsewhere->SetActive(false);
    GameObject* object = GameObject::Create("A");
    object->SetActive(false);
    object->AddComponent<TreeChanger>();
    object->AddComponent<Recorder>("later");
    GameObject::Create("Moved", object)->AddComponent<Recorder>("moved");
    GameObject::Create("Kept", object)->AddComponent<Recorder>("kept");
    g_log.clear();

    object->SetActive(true);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"added.Awake", "added.OnEnable", "addedChild.Awake", "addedChild.OnEnable",
                                        "later.Awake", "later.OnEnable", "kept.Awake", "kept.OnEnable"}));
    EXPECT_EQ(object->Children().size(), 2u);
    EXPECT_EQ(elsewhere->Children().size(), 1u);
}

// The list of components waiting for Start drops one destroyed before it
// started, like the frame lists do.
TEST_F(ObjectModelTest, AComponentDestroyedBeforeItsStartNeverStarts) {
    GameObject::Create("A")->AddComponent<SpawnsAndDestroys>();
    Frames(3, 0.01f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable", "spawned.OnDisable",
                                               "spawned.OnDestroy"}));
    EXPECT_EQ(GetScene().ComponentCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
