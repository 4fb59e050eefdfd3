// Templates placing instances of other templates among their children.

#include "EngineFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace engine::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Checks how JSON templates that place instances of other templates are built, field by field and
// object by object. The fixture registers two small component types and writes a set of templates
// that contain one another; each test then loads a template by path and inspects the resulting
// tree and the list of problems the loader collected. Foe is the component the placed templates
// carry and Arena the one an outer template uses to point into its instances. The type names must
// be registered before a load, since the files refer to components by those names. The last test
// runs the same loader over the project's own Prefabs folder.
class Foe : public Component {
public:
    // The defaults differ from the values Grunt.json gives (3 and 2.5), so a field that was never
    // read shows up as 1.
    int m_level = 1;
    float m_speed = 1.0f;
    // Filled by a "ref", a path inside the template's own tree. Each copy must therefore point at
    // its own child and not at the template's.
    Handle<GameObject> m_shootPoint;
    // Filled by a "prefab" path, which names another template. Copies go on sharing that one
    // target.
    Handle<GameObject> m_effect;

    // The names given here are the keys looked up in the JSON, both in a component block and in an
    // instance's "overrides". A key not visited here is reported as an unknown field.
    void VisitFields(FieldVisitor& v) override {
        v.Field("m_level", m_level);
        v.Field("m_speed", m_speed);
        v.Field("m_shootPoint", m_shootPoint);
        v.Field("m_effect", m_effect);
    }
};

class Arena : public Component {
public:
    // The file lists paths to objects; each handle ends up on the Foe component of the object
    // named.
    std::vector<Handle<Foe>> m_foes;
    Handle<GameObject> m_aim;

    void VisitFields(FieldVisitor& v) override {
        v.Field("m_foes", m_foes);
        v.Field("m_aim", m_aim);
    }
};

class NestedTemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Instance().RegisterComponent<Foe>("TestFoe");
        TypeRegistry::Instance().RegisterComponent<Arena>("TestArena");
        WriteFile("Fx/Spark.json", R"({"name": "Spark"})");
        // Layer, rotation, scale and fields are all set away from plain defaults, so a test can
        // tell a value kept from this template from one that was lost on the way.
        WriteFile("Foes/Grunt.json", R"({
          "name": "Grunt", "layer": 8, "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "components": [{"type": "TestFoe", "m_level": 3, "m_speed": 2.5,
                          "m_shootPoint": {"ref": "Model/ShootPoint"}, "m_effect": {"prefab": "Fx/Spark"}}],
          "children": [{"name": "Model", "children": [{"name": "ShootPoint", "position": [0, 1, 0]}]}]
        })");
        // One level deeper: a squad of two grunts, the left one stronger.
        WriteFile("Squads/Pair.json", R"({
          "name": "Pair",
          "children": [
            {"name": "Left", "prefab": "Prefabs/Foes/Grunt", "overrides": {"TestFoe": {"m_level": 7}}},
            {"name": "Right", "prefab": "Prefabs/Foes/Grunt", "position": [0, 0, 2]}
          ]
        })");
        // The three placements differ on purpose: Lead overrides position, rotation and a field,
        // Squad is itself made of instances, and the last has no name and changes just its active
        // flag and layer. The template path is written both with and without the "Prefabs/"
        // prefix; both forms must find the same file.
        WriteFile("Arenas/Pit.json", R"({
          "name": "Pit",
          "components": [{"type": "TestArena",
                          "m_foes": [{"ref": "Foes/Lead"}, {"ref": "Foes/Squad/Left"}, {"ref": "Foes/Grunt"}],
                          "m_aim": {"ref": "Foes/Lead/Model/ShootPoint"}}],
          "children": [
            {"name": "Camera"},
            {"name": "Foes", "children": [
              {"name": "Lead", "prefab": "Prefabs/Foes/Grunt", "position": [3, 0, 1], "rotation": [0, -90, 0],
               "overrides": {"TestFoe": {"m_level": 5}}},
              {"name": "Squad", "prefab": "Squads/Pair", "position": [4, 0, 0]},
              {"prefab": "Foes/Grunt", "active": false, "layer": 3}
            ]},
            {"name": "Floor"}
          ]
        })");
    }
    const std::vector<std::string>& Problems() { return engine->GetResources().Problems(); }
    // Problem lines start with the full path of the file at fault, so expected lines are built
    // from this.
    std::string File(const std::string& relative) { return (ContentRoot() / relative).string(); }
};

// Direct children only, in tree order, which lets a test check that an instance sits between the
// same siblings as in the file.
std::vector<std::string> ChildNames(const GameObject& object) {
    std::vector<std::string> names;
    for (const auto& child : object.Children()) {
        names.push_back(child->Name());
    }
    return names;
}

TEST_F(NestedTemplateTest, InstancesAreCopiesWithTheirPlacementOverridesAndInnerReferences) {
    Handle<Arena> arena = Resources::Load<Arena>("Arenas/Pit");
    ASSERT_TRUE(arena);
    EXPECT_THAT(Problems(), IsEmpty());
    GameObject& pit = arena->GetGameObject();
    EXPECT_THAT(ChildNames(pit), ElementsAre("Camera", "Foes", "Floor")) << "instances keep their place in the tree";
    GameObject* foes = pit.FindChild("Foes");
    EXPECT_THAT(ChildNames(*foes), ElementsAre("Lead", "Squad", "Grunt")) << "an unnamed instance keeps its name";

    Handle<Foe> grunt = Resources::Load<Foe>("Foes/Grunt");
    GameObject* lead = foes->FindChild("Lead");
    Foe* leadFoe = lead->GetComponent<Foe>();
    ASSERT_NE(leadFoe, nullptr);
    EXPECT_NE(leadFoe, grunt.Get()) << "an instance is a copy";
    // A copy placed inside a template is still part of a template, so it counts as a prototype
    // too.
    EXPECT_TRUE(lead->IsPrototype());
    EXPECT_EQ(leadFoe->m_level, 5);
    EXPECT_FLOAT_EQ(leadFoe->m_speed, 2.5f) << "fields not overridden keep the template's values";
    EXPECT_EQ(grunt->m_level, 3) << "overrides stay on the instance";
    EXPECT_EQ(leadFoe->m_shootPoint.Get(), lead->FindChild("Model/ShootPoint"));
    EXPECT_EQ(leadFoe->m_effect, grunt->m_effect) << "references to other templates stay shared";

    // Keys present replace the template's root values; the others stay.
    const Transform& t = lead->GetTransform();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(3.0f, 0.0f, 1.0f));
    // The file says -90; the angle reads back as 270. It replaces Grunt's 90 and is not added to
    // it, which would give 0.
    EXPECT_NEAR(t.LocalEulerAngles().y, 270.0f, 1e-3f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(lead->Layer(), 8);
    GameObject* unnamed = foes->FindChild("Grunt");
    EXPECT_FALSE(unnamed->ActiveSelf());
    EXPECT_EQ(unnamed->Layer(), 3);
    EXPECT_NEAR(unnamed->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);

    // References in the outer template reach into instances, at any depth.
    GameObject* left = foes->FindChild("Squad/Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetComponent<Foe>()->m_level, 7);
    EXPECT_EQ(left->GetComponent<Foe>()->m_shootPoint.Get(), left->FindChild("Model/ShootPoint"));
    EXPECT_EQ(foes->FindChild("Squad/Right")->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.0f, 2.0f));
    // The third path, "Foes/Grunt", reaches the unnamed instance through the name it took from its
    // template. Left is found two templates down, through Squad.
    EXPECT_THAT(arena->m_foes, ElementsAre(Handle<Foe>(leadFoe), Handle<Foe>(left->GetComponent<Foe>()),
                                           Handle<Foe>(unnamed->GetComponent<Foe>())));
    EXPECT_EQ(arena->m_aim.Get(), lead->FindChild("Model/ShootPoint"));

    // A live copy of the outer template points into itself throughout.
    Handle<Arena> live = Instantiate(arena);
    GameObject* liveLead = live->GetGameObject().FindChild("Foes/Lead");
    ASSERT_NE(liveLead, nullptr);
    EXPECT_EQ(live->m_foes[0].Get(), liveLead->GetComponent<Foe>());
    EXPECT_EQ(liveLead->GetComponent<Foe>()->m_shootPoint.Get(), liveLead->FindChild("Model/ShootPoint"));
    EXPECT_EQ(live->m_aim.Get(), liveLead->FindChild("Model/ShootPoint"));
    EXPECT_EQ(liveLead->GetComponent<Foe>()->m_level, 5);
}

TEST_F(NestedTemplateTest, ReportsEveryInstanceProblemAndStillLoads) {
    WriteFile("Broken/Room.json", R"({
      "name": "Room",
      "children": [
        {"name": "Ghost", "prefab": "Prefabs/Foes/Nobody"},
        {"name": "Odd", "prefab": "Foes/Grunt", "children": [], "rotation": [0, "up", 0],
         "overrides": {
           "NoSuchType": {"x": 1},
           "MeshRenderer": {"shape": "Box"},
           "TestFoe": {"m_colour": 1, "m_level": "high", "m_speed": 9, "m_shootPoint": {"ref": "Odd"}}
         }},
        {"name": "Bad", "prefab": 5}
      ]
    })");
    Handle<GameObject> room = Resources::Load<GameObject>("Broken/Room");
    ASSERT_TRUE(room);
    const std::string file = File("Broken/Room.json");
    // Each line is looked up on its own, so the order of reports is left open; the exact count
    // further down rules out extra ones.
    for (const std::string& line : {
             file + ": /children/0/prefab: no object template \"Prefabs/Foes/Nobody\"",
             file + ": /children/1/children: unknown field",
             file + ": /children/1/rotation/1: expected a number, found a text",
             file + ": /children/1/overrides/NoSuchType: unknown component type \"NoSuchType\"",
             file + ": /children/1/overrides/MeshRenderer: template \"Foes/Grunt\" has no MeshRenderer on its root",
             file + ": /children/1/overrides/TestFoe/m_colour: unknown field",
             file + ": /children/1/overrides/TestFoe/m_level: expected an integer, found a text",
             file + ": /children/2/prefab: expected the path of an object template, found an integer",
         }) {
        EXPECT_THAT(Problems(), Contains(line));
    }
    // The missing template gives two reports, one at the place that asks for it and one against
    // the absent file itself. With the eight lines above that makes the nine expected next.
    EXPECT_THAT(Problems(), Contains(HasSubstr("Foes/Nobody.json: /: file not found")));
    EXPECT_EQ(Problems().size(), 9u) << ::testing::PrintToString(Problems());

    // What could be read is applied; a broken rotation keeps the template's.
    GameObject* odd = room->FindChild("Odd");
    Foe* foe = odd->GetComponent<Foe>();
    // The text "high" is rejected and Grunt's 3 stays, while m_speed from the same override block
    // is still applied.
    EXPECT_EQ(foe->m_level, 3);
    EXPECT_FLOAT_EQ(foe->m_speed, 9.0f);
    EXPECT_EQ(foe->m_shootPoint.Get(), odd) << "a ref in an override is a path from the outer template's root";
    EXPECT_NEAR(odd->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NE(room->FindChild("Ghost"), nullptr) << "a failed instance stays as an empty object";
}

TEST_F(NestedTemplateTest, InstanceCyclesAreReportedNotFollowed) {
    WriteFile("Loop/A.json", R"({"name": "A", "children": [{"name": "B", "prefab": "Loop/B"}]})");
    WriteFile("Loop/B.json", R"({"name": "B", "children": [{"name": "A", "prefab": "Loop/A"}]})");
    WriteFile("Loop/Self.json", R"({"name": "Self", "children": [{"prefab": "Loop/Self"}]})");
    Handle<GameObject> a = Resources::Load<GameObject>("Loop/A");
    ASSERT_TRUE(a);
    // The chain stops at the instance that would close the loop: A holds B, B holds an object A,
    // and that inner A stays empty.
    ASSERT_NE(a->FindChild("B/A"), nullptr);
    EXPECT_TRUE(a->FindChild("B/A")->Children().empty());
    EXPECT_TRUE(Resources::Load<GameObject>("Loop/Self"));
    const std::string message =
        ": /children/0/prefab: instance cycle: template \"Loop/{}\" contains an instance of this template, directly "
        "or through others";
    // Works on a copy of the message, so the "{}" is still there for the next call. For
    // "Loop/B.json" and "A" the line blames B.json and names template "Loop/A".
    auto expected = [&](const std::string& file, const std::string& name) {
        std::string line = message;
        return File(file) + line.replace(line.find("{}"), 2, name);
    };
    // A loop of two files gives one report, in the file whose instance closes it. Loading A first
    // makes that B.json; starting from B would shift the blame to A.json.
    EXPECT_THAT(Problems(), ElementsAre(expected("Loop/B.json", "A"), expected("Loop/Self.json", "Self")));
}

TEST_F(NestedTemplateTest, AFieldReferenceBackToTheHostIsNoCycle) {
    WriteFile("Loop/Host.json", R"({"name": "Host", "children": [{"name": "Guest", "prefab": "Loop/Guest"}]})");
    WriteFile("Loop/Guest.json",
              R"({"name": "Guest", "components": [{"type": "TestFoe", "m_effect": {"prefab": "Loop/Host"}}]})");
    // The guest first: the host is built while the guest resolves its references.
    Handle<Foe> guest = Resources::Load<Foe>("Loop/Guest");
    Handle<GameObject> host = Resources::Load<GameObject>("Loop/Host");
    EXPECT_THAT(Problems(), IsEmpty());
    ASSERT_TRUE(guest);
    // A "prefab" in a field points at the shared template and copies nothing, so host and guest
    // can name each other without endless nesting.
    EXPECT_EQ(guest->m_effect, host);
    ASSERT_NE(host->FindChild("Guest"), nullptr);
    // The guest's copy inside the host keeps the same target, which here is the very template that
    // contains it.
    EXPECT_EQ(host->FindChild("Guest")->GetComponent<Foe>()->m_effect, host);
}

// Stand-ins for the two game components whose fields nested instances use in
// the shipped rooms (the game registers the real ones).
class StandInHero : public Component {
public:
    // Overrides in the shipped files may set this field. An unlisted field inside a HeroController
    // override is not covered by the pattern below and would fail the test.
    int m_baseLevel = 1;
    void VisitFields(FieldVisitor& v) override { v.Field("m_baseLevel", m_baseLevel); }
};
class StandInRoom : public Component {
public:
    std::vector<Handle<StandInHero>> m_enemyHeroes;
    void VisitFields(FieldVisitor& v) override { v.Field("m_enemyHeroes", m_enemyHeroes); }
};

TEST_F(NestedTemplateTest, ShippedTemplatesLoadWithoutProblemsBeyondUnregisteredGameComponents) {
    TypeRegistry::Instance().RegisterComponent<StandInHero>("HeroController");
    TypeRegistry::Instance().RegisterComponent<StandInRoom>("RoomController");
    const std::filesystem::path content = std::filesystem::path(STARSQUAD_SOURCE_DIR) / "Prefabs";
    // A separate loader rooted at the Prefabs folder, with its own problem list, so the fixture's
    // temporary templates play no part.
    Resources shipped(GetScene(), content);
    int templates = 0;
    int instances = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(content)) {
        if (file.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(file.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Files that mention this key are not treated as object templates. It is a plain text
        // search, so the key counts wherever it stands in the file.
        if (text.find("\"assetType\"") != std::string::npos) {
            continue;
        }
        ++templates;
        // The path below the root without its extension, with forward slashes on every platform:
        // Foes/Grunt.json becomes "Foes/Grunt".
        const std::string key = std::filesystem::relative(file.path(), content).replace_extension().generic_string();
        GameObject* root = shipped.LoadTemplate(key);
        ASSERT_NE(root, nullptr) << key;
        if (auto* room = root->GetComponent<StandInRoom>()) {
            for (const Handle<StandInHero>& enemy : room->m_enemyHeroes) {
                ASSERT_TRUE(enemy) << key;
                // A handle to the shared hero template would also be non-empty; comparing roots
                // proves the enemy is the copy placed in this room.
                EXPECT_EQ(enemy->GetGameObject().Root(), root) << key << ": enemies are instances inside the room";
                ++instances;
            }
        }
    }
    // Only what the stand-ins cannot know is allowed: components of the game
    // not registered here (also as an instance's override), and the fields
    // the stand-ins do not list.
    const std::regex allowed(
        R"(.*: /(.+/)?(components/\d+/(type: unknown component type .*|[^/]+: unknown field)|overrides/[A-Za-z]+: unknown component type .*))");
    // The pattern must match a whole line. An unknown type at /children/2/components/0/type
    // passes, as does an unknown field directly under a component; a missing template, a wrong
    // value type or an instance cycle ends up in this list.
    std::vector<std::string> unexpected;
    std::copy_if(shipped.Problems().begin(), shipped.Problems().end(), std::back_inserter(unexpected),
                 [&](const std::string& p) { return !std::regex_match(p, allowed); });
    EXPECT_THAT(unexpected, IsEmpty());
    // These lower bounds keep the test from passing on an empty folder, or on rooms whose enemy
    // lists were never read.
    EXPECT_GT(templates, 100);
    EXPECT_GE(instances, 100) << "every room's enemies resolve to instances";
}

}  // namespace
}  // namespace engine::testing
