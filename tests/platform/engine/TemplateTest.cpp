/*
 * Loads object templates and data assets from JSON files and checks the resulting fields,
 * references, copies and problem reports. The fixture writes a small content folder and registers
 * a test component whose VisitFields connects JSON keys to members. Loading yields inactive
 * prototypes outside the running scene; Instantiate then turns one into a live object with
 * references of its own. Problems do not throw: they collect in a list kept by the resources, so
 * the tests read its last entry or search it after each load.
 */
#include "EngineFixture.h"

#include <gmock/gmock.h>

namespace engine::testing {

enum class TurretKind { Light, Heavy };

}  // namespace engine::testing

// Ties the names used in JSON to the enumerator values. The same entries supply the list of
// choices in the message about an unknown value.
template <>
struct engine::EnumTraits<engine::testing::TurretKind> {
    static constexpr EnumEntry Entries[] = {{"Light", 0}, {"Heavy", 1}};
};

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A plain struct, not a component, that takes part in loading through a VisitFields of its own, so
// a list of structs can be read from JSON.
struct Drop {
    std::shared_ptr<Sprite> item;
    float chance = 0.0f;
    void VisitFields(FieldVisitor& v) {
        v.Field("item", item);
        v.Field("chance", chance);
    }
};

// Covers the field kinds a template can hold: numbers, an enumeration, handles to objects and
// components, a shared asset, and lists of handles and structs.
class Turret : public Component {
public:
    int m_ID = 0;
    float m_speed = 1.0f;
    TurretKind m_kind = TurretKind::Light;
    Handle<GameObject> m_muzzle;
    Handle<MeshRenderer> m_body;
    Handle<GameObject> m_bullet;
    std::vector<Handle<GameObject>> m_parts;
    std::shared_ptr<Sprite> m_icon;
    std::vector<Drop> m_drops;
    int m_runtimeHits = 0;  // not an editor field: copies start at 0

    // Loading and copying both go by this list: a JSON key without an entry is reported as
    // unknown, and a member left out keeps its initial value in a copy.
    void VisitFields(FieldVisitor& v) override {
        v.Field("m_ID", m_ID);
        v.Field("m_speed", m_speed);
        v.Field("m_kind", m_kind);
        v.Field("m_muzzle", m_muzzle);
        v.Field("m_body", m_body);
        v.Field("m_bullet", m_bullet);
        v.Field("m_parts", m_parts);
        v.Field("m_icon", m_icon);
        v.Field("m_drops", m_drops);
    }
};

class TemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The registered name is what the "type" entry in JSON must say; it differs from the class
        // name.
        TypeRegistry::Instance().RegisterComponent<Turret>("TestTurret");
        WriteFile("Sprites/Gem.json", R"({"assetType": "Sprite", "symbol": "*", "background": "#112233"})");
        WriteFile("Bullets/Bolt.json",
                  R"({"name": "Bolt", "components": [{"type": "MeshRenderer", "shape": "Sphere"}]})");
        // A "ref" is a path from the template's root, with an empty path meaning the root itself,
        // while null gives an empty handle. "prefab" and "asset" name other files, without the
        // extension and with a "Prefabs/" prefix that is not part of the folder on disk.
        WriteFile("Turrets/Turret.json", R"({
          "name": "Turret", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [{
            "type": "TestTurret", "m_ID": 7, "m_speed": 2.5, "m_kind": "Heavy",
            "m_muzzle": {"ref": "Body/Muzzle"}, "m_body": {"ref": "Body"},
            "m_bullet": {"prefab": "Prefabs/Bullets/Bolt"},
            "m_parts": [{"ref": "Body"}, {"ref": ""}, null],
            "m_icon": {"asset": "Prefabs/Sprites/Gem"},
            "m_drops": [{"item": {"asset": "Prefabs/Sprites/Gem"}, "chance": 0.25}]
          }],
          "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#ff0000"}],
                        "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}]
        })");
    }
};

TEST_F(TemplateTest, LoadsFieldsAndReferences) {
    Handle<Turret> turret = Resources::Load<Turret>("Prefabs/Turrets/Turret");
    ASSERT_TRUE(turret);
    // Checked before the fields, so that a failure shows the first problem message and not just a
    // wrong value.
    EXPECT_TRUE(engine->GetResources().Problems().empty()) << engine->GetResources().Problems().front();
    GameObject& root = turret->GetGameObject();
    EXPECT_TRUE(root.IsPrototype());
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_EQ(turret->m_ID, 7);
    EXPECT_FLOAT_EQ(turret->m_speed, 2.5f);
    EXPECT_EQ(turret->m_kind, TurretKind::Heavy);
    // References resolve to objects inside the same template, for components as well as for game
    // objects.
    EXPECT_EQ(turret->m_muzzle.Get(), root.FindChild("Body/Muzzle"));
    EXPECT_EQ(turret->m_body.Get(), root.FindChild("Body")->GetComponent<MeshRenderer>());
    // Loading the bullet again returns the same prototype the field points at, with or without the
    // prefix in its name.
    EXPECT_EQ(turret->m_bullet.Get(), engine->GetResources().LoadTemplate("Bullets/Bolt"));
    EXPECT_THAT(turret->m_parts, ElementsAre(Handle<GameObject>(root.FindChild("Body")), Handle<GameObject>(&root),
                                             Handle<GameObject>()));
    ASSERT_TRUE(turret->m_icon);
    EXPECT_EQ(turret->m_icon->symbol, "*");
    EXPECT_EQ(turret->m_icon, Resources::Load<Sprite>("Sprites/Gem")) << "assets load once and are shared";
    ASSERT_EQ(turret->m_drops.size(), 1u);
    EXPECT_EQ(turret->m_drops[0].item, turret->m_icon);
    EXPECT_FLOAT_EQ(turret->m_drops[0].chance, 0.25f);
    EXPECT_EQ(GetScene().ComponentCount(), 0u) << "templates are not part of the running scene";
}

TEST_F(TemplateTest, InstantiateRepointsInnerReferencesAndKeepsOuterOnes) {
    Handle<Turret> prototype = Resources::Load<Turret>("Turrets/Turret");
    // Set on the prototype so that the check for 0 below proves the member was not copied.
    prototype->m_runtimeHits = 5;
    // The glm constructor takes w first, so this is the identity rotation.
    Handle<Turret> copy = Instantiate(prototype, glm::vec3(5.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(copy);
    GameObject& root = copy->GetGameObject();
    EXPECT_FALSE(root.IsPrototype());
    EXPECT_TRUE(root.ActiveInHierarchy());
    EXPECT_EQ(copy->m_muzzle.Get(), root.FindChild("Body/Muzzle"));
    // Without the repointing, a copy would steer the muzzle of the prototype.
    EXPECT_NE(copy->m_muzzle, prototype->m_muzzle);
    EXPECT_EQ(copy->m_body.Get(), root.FindChild("Body")->GetComponent<MeshRenderer>());
    // The empty path named the template's root, so in the copy it must name the copy's root.
    EXPECT_EQ(copy->m_parts[1].Get(), &root);
    EXPECT_EQ(copy->m_bullet, prototype->m_bullet) << "references to other templates stay shared";
    EXPECT_EQ(copy->m_icon, prototype->m_icon);
    EXPECT_EQ(copy->m_runtimeHits, 0);
    EXPECT_NEAR(root.GetTransform().Position().x, 5.0f, 1e-6f);
    EXPECT_EQ(root.FindChild("Body")->GetComponent<MeshRenderer>()->color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));

    // A copy of the copy points into the second copy.
    Handle<Turret> second = Instantiate(copy);
    EXPECT_EQ(second->m_muzzle.Get(), second->GetGameObject().FindChild("Body/Muzzle"));
    Object::Destroy(&root);
    Frames(1);
    // The first copy is gone by now. A handle that still pointed into it would read as false.
    EXPECT_TRUE(second->m_muzzle);
}

TEST_F(TemplateTest, LoadAllIsSortedByFileNameAndFiltersByKind) {
    // Written out of order, so a passing result comes from sorting and not from the order of
    // creation.
    for (const char* name : {"Level_10", "Level_02", "Level_00", "Level_01"}) {
        WriteFile(std::string("Rooms/") + name + ".json",
                  std::string(R"({"name": ")") + name + R"(", "components": [{"type": "TestTurret"}]})");
    }
    WriteFile("Rooms/Notes.txt", "not content");
    WriteFile("Rooms/Icon.json", R"({"assetType": "Sprite"})");
    std::vector<std::string> names;
    // The trailing slash is accepted. The text file and the sprite in the same folder are passed
    // over, as neither holds a turret.
    for (const Handle<Turret>& t : Resources::LoadAll<Turret>("Prefabs/Rooms/")) {
        names.push_back(t->GetGameObject().Name());
    }
    EXPECT_THAT(names, ElementsAre("Level_00", "Level_01", "Level_02", "Level_10"));
    EXPECT_EQ(Resources::LoadAll<Sprite>("Prefabs/Rooms").size(), 1u);
    EXPECT_EQ(Resources::LoadAll<GameObject>("Prefabs/Rooms").front().Get(),
              Resources::LoadAll<GameObject>("Prefabs/Rooms").front().Get())
        << "loaded once";
}

TEST_F(TemplateTest, ReportsEveryProblemWithFileAndField) {
    WriteFile("Broken/Turret.json", R"({
      "name": "Broken",
      "components": [
        {"type": "TestTurret", "m_ID": "seven", "m_kind": "Medium", "m_muzzle": {"ref": "Nope"},
         "m_bullet": {"prefab": "Prefabs/Missing"}, "m_icon": {"asset": "Prefabs/Turrets/Turret"}, "m_colour": 1},
        {"type": "NoSuchComponent"}
      ],
      "children": [{"name": "Child", "layer": 99}]
    })");
    Handle<Turret> turret = Resources::Load<Turret>("Prefabs/Broken/Turret");
    ASSERT_TRUE(turret) << "a template with bad fields still loads, with defaults";
    // The text "seven" does not fit the field, so the member keeps its initial 0.
    EXPECT_EQ(turret->m_ID, 0);
    const std::string file = (ContentRoot() / "Broken/Turret.json").string();
    const std::vector<std::string>& problems = engine->GetResources().Problems();
    // Each line gives the file, a JSON pointer to the value and the reason. In a pointer the
    // number is the index in the list, so /components/1 is the second component.
    const std::vector<std::string> expected{
        file + ": /components/0/m_ID: expected an integer, found a text",
        file + ": /components/0/m_kind: unknown enumeration value \"Medium\" (expected one of Light, Heavy)",
        file + ": /components/0/m_colour: unknown field",
        file + ": /components/1/type: unknown component type \"NoSuchComponent\"",
        file + ": /children/0/layer: layer must be between 0 and 31",
        file + ": /components/0/m_muzzle: unresolved reference: no object \"Nope\" in this template",
        file + ": /components/0/m_bullet: unresolved reference: no object template \"Prefabs/Missing\"",
        file + ": /components/0/m_icon: unresolved reference: no data asset \"Prefabs/Turrets/Turret\"",
    };
    for (const std::string& line : expected) {
        // Contains leaves the order and any further messages open.
        EXPECT_THAT(problems, ::testing::Contains(line));
    }
}

TEST_F(TemplateTest, BrokenJsonAndEscapingPathsLoadAsNothing) {
    WriteFile("Bad.json", R"({"name": "Bad", )");
    EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/Bad"));
    EXPECT_THAT(engine->GetResources().Problems().back(), HasSubstr("Bad.json: /: not valid JSON"));
    // The exponent is far beyond what a double can hold, and the parser turns down the whole file,
    // not just the field.
    WriteFile("Huge.json", R"({"name": "Huge", "position": [1e999999, 0, 0]})");  // found by the fuzzer
    EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/Huge"));
    EXPECT_THAT(engine->GetResources().Problems().back(), HasSubstr("Huge.json: /: not valid JSON"));
    // The path climbs out with "..", and is refused for that reason before it could matter whether
    // such a file exists.
    EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/../../etc/passwd"));
    EXPECT_THAT(engine->GetResources().Problems().back(), HasSubstr("leaves the content folder"));
}

TEST_F(TemplateTest, DeepFilesAreRefusedAndBadValuesQuotedShort) {
    std::string chain;
    // Each link is an object with a list inside it, so 5000 links nest 10000 levels deep.
    for (int i = 0; i < 5000; ++i) {
        chain += R"({"name": "Link", "children": [)";
    }
    chain += R"({"name": "Leaf"})";
    for (int i = 0; i < 5000; ++i) {
        chain += "]}";
    }
    WriteFile("Deep/Chain.json", chain);
    // The same kind of depth inside a single field of a data asset, which takes another route than
    // child objects.
    const std::string sky = std::string(10000, '[') + "1" + std::string(10000, ']');
    WriteFile("Deep/Sky.json", R"({"assetType": "Sprite", "background": )" + sky + "}");
    // The opposite case: 100001 elements but little depth, so the limit on nesting does not apply
    // and only the message has to stay short.
    std::string wide = "[0";
    for (int i = 0; i < 100000; ++i) {
        wide += ",[0]";
    }
    WriteFile("Deep/Wide.json", R"({"assetType": "Sprite", "background": )" + wide + "]}");

    EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/Deep/Chain"));
    const std::string chainProblem = engine->GetResources().Problems().back();
    EXPECT_THAT(chainProblem, HasSubstr("Chain.json: /children/0/children/0/children/0/"));
    EXPECT_THAT(chainProblem, ::testing::EndsWith(": nested deeper than 64 levels"));
    EXPECT_FALSE(Resources::Load<Sprite>("Prefabs/Deep/Sky"));
    std::string skyPointer = "/background";
    // The pointer ends after 64 index steps, although the file goes on for thousands more.
    for (int i = 0; i < 64; ++i) {
        skyPointer += "/0";
    }
    EXPECT_THAT(engine->GetResources().Problems().back(),
                ::testing::EndsWith("Sky.json: " + skyPointer + ": nested deeper than 64 levels"));
    ASSERT_TRUE(Resources::Load<Sprite>("Prefabs/Deep/Wide")) << "a bad field leaves its default";
    const std::string wideProblem = engine->GetResources().Problems().back();
    EXPECT_THAT(wideProblem, HasSubstr("Wide.json: /background: expected a colour"));
    EXPECT_THAT(wideProblem, HasSubstr("found [0,[0],[0],"));
    EXPECT_THAT(wideProblem, ::testing::EndsWith("..."));
    // The value itself runs to more than 400000 characters, so the message must be quoting just
    // its start.
    EXPECT_LT(wideProblem.size(), 250u);
}

TEST_F(TemplateTest, TemplatesMayReferToEachOther) {
    WriteFile("Loop/A.json",
              R"({"name": "A", "components": [{"type": "TestTurret", "m_bullet": {"prefab": "Loop/B"}}]})");
    WriteFile("Loop/B.json",
              R"({"name": "B", "components": [{"type": "TestTurret", "m_bullet": {"prefab": "Loop/A"}}]})");
    Handle<Turret> a = Resources::Load<Turret>("Loop/A");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->m_bullet);
    // Following A to B and back must end at the same A. Loading therefore has to find the A that
    // is already under way, or the two files would load each other without end.
    EXPECT_EQ(a->m_bullet->GetComponent<Turret>()->m_bullet.Get(), &a->GetGameObject());
}

}  // namespace
}  // namespace engine::testing
