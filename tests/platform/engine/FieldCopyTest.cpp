// Copying components on Instantiate: the one-pass copy that reads each field
// at the same place in the source, and the value tape of the types that
// declare they need it.

#include "EngineFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

enum class Stance { Guard, Charge };

}  // namespace
}  // namespace engine::testing

template <>
struct engine::EnumTraits<engine::testing::Stance> {
    static constexpr EnumEntry Entries[] = {{"Guard", 0}, {"Charge", 1}};
};

namespace engine::testing {
namespace {

// A list element with a list, a reference and an asset of its own.
struct Wave {
    std::vector<int> counts;
    Handle<GameObject> spawn;
    std::shared_ptr<Sprite> banner;
    std::string label;
    void VisitFields(FieldVisitor& v) {
        v.Field("counts", counts);
        v.Field("spawn", spawn);
        v.Field("banner", banner);
        v.Field("label", label);
    }
};

// What a VisitFields lists besides its own members: nothing, a local it
// converts, a std::vector<bool>, or a member of an object outside it.
enum class Extra { None, Local, BoolList, Outside };

struct OutsideSettings {
    int volume = 3;
};
OutsideSettings g_outside;

template <Extra E>
class Probe : public Component {
public:
    static constexpr bool CopiedByTape = E != Extra::None;

    int m_count = 0;
    float m_speed = 0.0f;
    bool m_armed = false;
    std::string m_title;
    Color m_tint{};
    glm::vec2 m_size{};
    glm::vec3 m_offset{};
    glm::vec4 m_box{};
    Stance m_stance = Stance::Guard;
    int m_percent = 0;  // listed as a fraction when E is Local
    std::vector<bool> m_flags;
    Handle<GameObject> m_inner;
    Handle<MeshRenderer> m_innerPart;
    Handle<Probe> m_self;
    Handle<GameObject> m_outer;
    std::shared_ptr<Sprite> m_icon;
    std::vector<Handle<GameObject>> m_parts;
    std::vector<Wave> m_waves;
    int m_runtime = 0;  // not an editor field: copies start at 0

    void VisitFields(FieldVisitor& v) override {
        v.Field("m_count", m_count);
        v.Field("m_speed", m_speed);
        v.Field("m_armed", m_armed);
        v.Field("m_title", m_title);
        v.Field("m_tint", m_tint);
        v.Field("m_size", m_size);
        v.Field("m_offset", m_offset);
        v.Field("m_box", m_box);
        v.Field("m_stance", m_stance);
        if constexpr (E == Extra::Local) {
            float fraction = static_cast<float>(m_percent) / 100.0f;
            v.Field("m_fraction", fraction);
            m_percent = static_cast<int>(std::lround(fraction * 100.0f));
        } else if constexpr (E == Extra::BoolList) {
            v.Field("m_flags", m_flags);
        } else if constexpr (E == Extra::Outside) {
            v.Field("volume", g_outside.volume);
        }
        v.Field("m_inner", m_inner);
        v.Field("m_innerPart", m_innerPart);
        v.Field("m_self", m_self);
        v.Field("m_outer", m_outer);
        v.Field("m_icon", m_icon);
        v.Field("m_parts", m_parts);
        v.Field("m_waves", m_waves);
    }
};

template <class P>
class FieldCopyTest : public EngineTest {
protected:
    // A probe on a root with a child "Body" (with a mesh), every field set,
    // and references into the tree, to itself and to an object outside it.
    P& MakeSource() {
        GameObject* root = GetScene().CreateObject("Probe");
        GameObject* body = GetScene().CreateObject("Body", root);
        auto* mesh = body->AddComponent<MeshRenderer>();
        outside = GetScene().CreateObject("Outside");
        icon = std::make_shared<Sprite>();
        auto* p = root->AddComponent<P>();
        p->m_count = 7;
        p->m_speed = 2.5f;
        p->m_armed = true;
        p->m_title = "a title longer than any short string buffer";
        p->m_tint = Color{0.1f, 0.2f, 0.3f, 0.4f};
        p->m_size = {1.0f, 2.0f};
        p->m_offset = {3.0f, 4.0f, 5.0f};
        p->m_box = {6.0f, 7.0f, 8.0f, 9.0f};
        p->m_stance = Stance::Charge;
        p->m_percent = 40;
        p->m_flags = {true, false, true};
        p->m_inner = body;
        p->m_innerPart = mesh;
        p->m_self = p;
        p->m_outer = outside;
        p->m_icon = icon;
        p->m_parts = {Handle<GameObject>(body), Handle<GameObject>(outside), Handle<GameObject>()};
        p->m_waves = {Wave{{1, 2, 3}, body, icon, "first wave, with a long enough label"},
                      Wave{{}, outside, nullptr, "second"}};
        p->m_runtime = 5;
        return *p;
    }

    GameObject* outside = nullptr;
    std::shared_ptr<Sprite> icon;
};

using Probes = ::testing::Types<Probe<Extra::None>, Probe<Extra::Local>, Probe<Extra::BoolList>, Probe<Extra::Outside>>;
TYPED_TEST_SUITE(FieldCopyTest, Probes);

TYPED_TEST(FieldCopyTest, CopiesEveryFieldAndRepointsReferencesIntoTheCopy) {
    TypeParam& source = this->MakeSource();
    TypeParam* copy = Instantiate(&source).Get();
    ASSERT_NE(copy, nullptr);
    GameObject& copyRoot = copy->GetGameObject();
    GameObject* body = copyRoot.FindChild("Body");
    ASSERT_NE(body, nullptr);

    EXPECT_EQ(copy->m_count, 7);
    EXPECT_EQ(copy->m_speed, 2.5f);
    EXPECT_TRUE(copy->m_armed);
    EXPECT_EQ(copy->m_title, source.m_title);
    EXPECT_NE(copy->m_title.data(), source.m_title.data()) << "strings are copied, not shared";
    EXPECT_EQ(copy->m_tint, source.m_tint);
    EXPECT_EQ(copy->m_size, source.m_size);
    EXPECT_EQ(copy->m_offset, source.m_offset);
    EXPECT_EQ(copy->m_box, source.m_box);
    EXPECT_EQ(copy->m_stance, Stance::Charge);
    // Only the types that list them copy the percentage and the flags.
    constexpr bool ListsLocal = std::is_same_v<TypeParam, Probe<Extra::Local>>;
    constexpr bool ListsFlags = std::is_same_v<TypeParam, Probe<Extra::BoolList>>;
    EXPECT_EQ(copy->m_percent, ListsLocal ? 40 : 0);
    EXPECT_EQ(copy->m_flags, ListsFlags ? source.m_flags : std::vector<bool>{});
    EXPECT_EQ(g_outside.volume, 3) << "a member outside the object is copied onto itself";

    EXPECT_EQ(copy->m_inner.Get(), body);
    EXPECT_EQ(copy->m_innerPart.Get(), body->GetComponent<MeshRenderer>());
    EXPECT_EQ(copy->m_self.Get(), copy) << "a reference to itself points at the copy";
    EXPECT_EQ(copy->m_outer.Get(), this->outside) << "references outside the tree are kept";
    EXPECT_EQ(copy->m_icon, this->icon) << "assets are shared";
    EXPECT_THAT(copy->m_parts,
                ElementsAre(Handle<GameObject>(body), Handle<GameObject>(this->outside), Handle<GameObject>()));
    ASSERT_EQ(copy->m_waves.size(), 2u);
    EXPECT_THAT(copy->m_waves[0].counts, ElementsAre(1, 2, 3));
    EXPECT_EQ(copy->m_waves[0].spawn.Get(), body);
    EXPECT_EQ(copy->m_waves[0].banner, this->icon);
    EXPECT_EQ(copy->m_waves[0].label, source.m_waves[0].label);
    EXPECT_TRUE(copy->m_waves[1].counts.empty());
    EXPECT_EQ(copy->m_waves[1].spawn.Get(), this->outside);
    EXPECT_EQ(copy->m_waves[1].banner, nullptr);
    EXPECT_EQ(copy->m_waves[1].label, "second");
    EXPECT_EQ(copy->m_runtime, 0);

    // The source is untouched, and a copy of the copy points into itself.
    EXPECT_EQ(source.m_inner.Get(), source.GetGameObject().FindChild("Body"));
    EXPECT_EQ(source.m_self.Get(), &source);
    TypeParam* second = Instantiate(copy).Get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_self.Get(), second);
    EXPECT_EQ(second->m_waves[0].spawn.Get(), second->GetGameObject().FindChild("Body"));
    EXPECT_EQ(second->m_waves[0].label, source.m_waves[0].label);
}

// A target that was not made knowing its type has no recorded size: the
// tape copies it, with the same results.
TYPED_TEST(FieldCopyTest, TargetOfUnknownSizeIsCopiedByTheTape) {
    TypeParam& source = this->MakeSource();
    GameObject* other = this->GetScene().CreateObject("Other");
    auto* target = other->template AddComponent<TypeParam>();
    CloneMap map;
    map.Add(&source, target);
    map.Seal();
    CopyFields(source, *target, map);
    EXPECT_EQ(target->m_title, source.m_title);
    EXPECT_EQ(target->m_self.Get(), target);
    EXPECT_EQ(target->m_inner, source.m_inner) << "not in the map: kept";
    ASSERT_EQ(target->m_waves.size(), 2u);
    EXPECT_EQ(target->m_waves[0].label, source.m_waves[0].label);
    EXPECT_THAT(target->m_waves[0].counts, ElementsAre(1, 2, 3));
}

// A type that visits a field outside itself without declaring it: in debug
// builds the copy stops the program instead of quietly taking the slow path.
class Undeclared : public Component {
public:
    int m_count = 0;
    void VisitFields(FieldVisitor& v) override {
        v.Field("m_count", m_count);
        v.Field("volume", g_outside.volume);
    }
};

TEST_F(EngineTest, ATypeThatLosesTheOnePassCopyWithoutSayingSoFailsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is compiled into debug builds only";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* root = GetScene().CreateObject("Undeclared");
    Undeclared* source = root->AddComponent<Undeclared>();
    EXPECT_DEATH(static_cast<void>(Instantiate(source)), "lost its one-pass copy");
}

}  // namespace
}  // namespace engine::testing
