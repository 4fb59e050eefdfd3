#include "EngineFixture.h"

#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PartMotion.h"
#include "platform/engine/VisualStrip.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class BarOwner : public Component {
public:
    Handle<GameObject> m_bar;
    void VisitFields(FieldVisitor& v) override { v.Field("m_bar", m_bar); }
};

class VisualStripTest : public EngineTest {
protected:
    GameObject& Child(GameObject& parent, const std::string& name) {
        auto child = std::make_unique<GameObject>(GetScene(), name, true);
        GameObject* raw = child.get();
        parent.AttachChild(std::move(child));
        return *raw;
    }
    template <class T>
    T& Add(GameObject& object) {
        return static_cast<T&>(*object.AttachComponent(std::make_unique<T>()));
    }
};

// A hero-like template: drawn body parts go (a limb's moving pivot with
// them), also the unreferenced fill
// inside the kept bar; the referenced bar, a point under a drawn part, a
// mixed part and an empty point stay.
TEST_F(VisualStripTest, DropsOnlyUnreferencedDrawingSubtrees) {
    GameObject hero(GetScene(), "Hero", true);
    BarOwner& owner = Add<BarOwner>(hero);
    GameObject& body = Child(hero, "Body");
    Add<MeshRenderer>(body);
    Add<MeshRenderer>(Child(body, "Arm"));
    GameObject& leg = Child(hero, "Leg");
    Add<PartMotion>(leg);
    Add<MeshRenderer>(Child(leg, "Shin"));
    GameObject& gun = Child(hero, "Gun");
    Add<MeshRenderer>(gun);
    Child(gun, "ShootPoint");
    GameObject& bar = Child(hero, "HealthBar");
    Add<RectTransform>(bar);
    Add<Image>(Child(bar, "Fill"));
    owner.m_bar = &bar;
    GameObject& mixed = Child(hero, "Mixed");
    Add<MeshRenderer>(mixed);
    Add<BarOwner>(mixed);
    Child(hero, "StandPoint");
    Add<TextMesh>(Child(hero, "Label"));

    EXPECT_EQ(StripVisualChildren(hero), 6);  // Body, Arm, Leg, Shin, Label, HealthBar/Fill
    std::vector<std::string> kept;
    for (const auto& child : hero.Children()) {
        kept.push_back(child->Name());
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"Gun", "HealthBar", "Mixed", "StandPoint"}));
    EXPECT_NE(hero.FindChild("Gun/ShootPoint"), nullptr);
    EXPECT_EQ(hero.FindChild("HealthBar/Fill"), nullptr);
    EXPECT_EQ(owner.m_bar.Get(), &bar);

    GameObject* live = GameObject::Create("Live");
    Add<MeshRenderer>(*GameObject::Create("Part", live));
    EXPECT_EQ(StripVisualChildren(*live), 0);  // running objects keep their parts
}

}  // namespace
}  // namespace engine::testing
