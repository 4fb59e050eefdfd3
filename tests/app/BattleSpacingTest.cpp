// Every campaign level and arena room opens its fight with the combatants
// apart: no two models share floor space or screen space, and no two health
// bars cover each other, seen from the room's camera at 1280 x 720.

#include "tests/app/GameSceneFixture.h"

#include "battle/ArenaOpponent.h"
#include "battle/BattlePresentation.h"
#include "battle/HealthBar.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PrimitiveMeshes.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app_testing::GameSceneTest;
using State = GameController::GameState;

// Starts inside out, so the first point added becomes both corners. A box that never gets a point
// stays that way and overlaps nothing.
struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    // lowest() is needed here: min() of a float is the smallest positive number, and a shape lying
    // wholly at negative coordinates would then get a wrong upper corner.
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    void Add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// The same inside-out start as Box, in screen pixels with y growing downwards.
struct Rect {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons let edges touch: spans 0 to 10 and 10 to 20 count as apart, because 10 <
    // 10 is false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Floor space only: models may be of any height.
bool OverlapOnFloor(const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.z < b.max.z && b.min.z < a.max.z;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
    return out.str();
}

struct Combatant {
    std::string name;
    Box world;
    Rect model;
    Rect bar;
};

// Looks up the hierarchy, so parts nested below a health bar count as the bar and not as the
// model.
bool InsideHealthBar(const engine::GameObject& object) {
    return object.GetComponentInParent<HealthBar>() != nullptr;
}

// The room camera's mapping from the world to pixels, as WorldToScreenPoint
// makes it, built once for the thousands of points a room's models have.
class Projection {
public:
    // The matrices are read once here. If the camera moves afterwards, a new Projection is needed.
    explicit Projection(const engine::Camera& camera)
        : m_viewProjection(camera.ProjectionMatrix(Screen) * camera.ViewMatrix()) {}
    glm::vec2 operator()(glm::vec3 world) const {
        const glm::vec4 clip = m_viewProjection * glm::vec4(world, 1.0f);
        // The perspective divide; it holds for points in front of the camera, where w is positive.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to pixels and flips y, since clip space points up and the screen down. For
        // example (0.5, 0.5) gives x = 1.5 * 0.5 * 1280 = 960 and y = 0.5 * 0.5 * 720 = 180.
        return {(ndc.x + 1.0f) * 0.5f * Screen.x, (1.0f - ndc.y) * 0.5f * Screen.y};
    }

private:
    static constexpr glm::vec2 Screen{1280.0f, 720.0f};
    glm::mat4 m_viewProjection;
};

// Every corner of the shape's drawn mesh: a rounded, tilted or tapered part
// covers what it shows, not its unit box.
void AddRenderer(const engine::MeshRenderer& renderer, const Projection& project, Combatant& into) {
    const glm::mat4 world = renderer.GetGameObject().GetTransform().LocalToWorldMatrix();
    for (const engine::MeshVertex& vertex : engine::MeshFor(renderer.shape, renderer.params).vertices) {
        const glm::vec3 p = glm::vec3(world * glm::vec4(vertex.position, 1.0f));
        into.world.Add(p);
        into.model.Add(project(p));
    }
}

// Two opposite corners are enough for an upright rectangle. They extend what is already in the
// target, which is how a bar and its icon merge into one area.
void AddRect(const engine::RectTransform& rect, Rect& into) {
    const engine::ScreenRect& s = rect.GetScreenRect();
    into.Add(glm::vec2(s.x, s.y));
    into.Add(glm::vec2(s.x + s.w, s.y + s.h));
}

// Walks the hierarchy with an explicit stack. The visiting order does not matter, because the
// bounds only ever grow by minimum and maximum.
Combatant Measure(HeroController& hero, const engine::Camera& camera) {
    const Projection project(camera);
    Combatant c;
    c.name = hero.GetGameObject().Name();
    std::vector<engine::GameObject*> open{&hero.GetGameObject()};
    while (!open.empty()) {
        engine::GameObject* object = open.back();
        open.pop_back();
        // Skipping before the children are pushed drops the whole subtree of an inactive object.
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        // Bar parts are left out of the model's bounds, otherwise the model check would also be
        // testing the bars.
        if (const auto* renderer = object->GetComponent<engine::MeshRenderer>();
            renderer != nullptr && !InsideHealthBar(*object)) {
            AddRenderer(*renderer, project, c);
        }
        for (const auto& child : object->Children()) {
            open.push_back(child.get());
        }
    }
    // The bar and its level icon, which sticks out on the left.
    if (const HealthBar* bar = hero.GetHealthBar()) {
        AddRect(*bar->GetGameObject().GetComponent<engine::RectTransform>(), c.bar);
        if (const engine::Image* icon = bar->m_levelIcon.Get()) {
            AddRect(*icon->GetGameObject().GetComponent<engine::RectTransform>(), c.bar);
        }
    }
    return c;
}

// How tall a combatant's template draws its model, from its lowest to its
// highest vertex, the health bar left out.
float ModelHeight(const engine::GameObject& root) {
    Box box;
    std::vector<const engine::GameObject*> open{&root};
    while (!open.empty()) {
        const engine::GameObject* object = open.back();
        open.pop_back();
        // The object's own flag is enough, as a child is reached only through active ancestors.
        // Whatever the root itself hangs under is not consulted. A health bar's whole subtree is
        // cut off here.
        if (!object->ActiveSelf() || InsideHealthBar(*object)) {
            continue;
        }
        if (const auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
            const glm::mat4 world = object->GetTransform().LocalToWorldMatrix();
            for (const engine::MeshVertex& vertex : engine::MeshFor(renderer->shape, renderer->params).vertices) {
                box.Add(glm::vec3(world * glm::vec4(vertex.position, 1.0f)));
            }
        }
        for (const auto& child : object->Children()) {
            open.push_back(child.get());
        }
    }
    // A template that draws no mesh yields minus infinity rather than 0, because the box is still
    // inside out.
    return box.max.y - box.min.y;
}

class BattleSpacingTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no room is opened without
        // a ship.
        ASSERT_TRUE(ArriveOnShipNamed("Nova"));
    }

    // Runs the opened room up to its first turn and checks every pair.
    void ExpectApart(const std::string& room) {
        // A fatal assertion leaves only this helper; the calling loop still goes on to the next
        // room.
        ASSERT_TRUE(RunUntil([&] { return Game()->State() == State::Battle; }, 30.0f)) << room;
        engine->RunFrame(1.0f / 60.0f);  // the bars laid out where the combatants stand
        RoomController* controller = Game()->CurrentRoom();
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(controller, nullptr) << room;
        ASSERT_NE(camera, nullptr) << room;
        std::vector<Combatant> combatants;
        // Both sides go into one list, so teammates are checked against each other as well as
        // against foes.
        for (const auto& side : {controller->GetPlayerHeroes(), controller->EnemyHeroes()}) {
            for (HeroController* hero : side) {
                combatants.push_back(Measure(*hero, *camera));
            }
        }
        // With fewer combatants the pair checks below would pass while comparing little or
        // nothing.
        ASSERT_GE(combatants.size(), 4u) << room;
        // Both teams fill most of the screen between the HUD's bars.
        Rect all;
        for (const Combatant& c : combatants) {
            all.Add(c.model.min);
            all.Add(c.model.max);
            // A combatant without a bar has an inside-out rectangle, which the overlap test lets
            // through. Adding its corners here stretches the total to the float limits, so the
            // screen edge checks fail instead.
            all.Add(c.bar.min);
            all.Add(c.bar.max);
        }
        // Projection works with a fixed 1280 x 720, so the engine's screen must have that size for
        // these comparisons to mean anything.
        const glm::vec2 screen(engine->ScreenSize());
        // Either direction may fill the screen: 900 pixels of width give 900 / 1280 = 0.70 and
        // pass, even if the height share is only 0.4.
        EXPECT_GT(std::max((all.max.x - all.min.x) / screen.x, (all.max.y - all.min.y) / screen.y), 0.65f)
            << room << ": the combatants take " << Describe(all);
        EXPECT_GE(all.min.x, 0.0f) << room << Describe(all);
        EXPECT_LE(all.max.x, screen.x) << room << Describe(all);
        EXPECT_GE(all.min.y, 0.0f) << room << Describe(all);
        EXPECT_LE(all.max.y, screen.y) << room << Describe(all);
        for (std::size_t i = 0; i < combatants.size(); ++i) {
            const Combatant& a = combatants[i];
            // Starting after i visits each pair once and never compares a combatant with itself;
            // four combatants make six pairs.
            for (std::size_t j = i + 1; j < combatants.size(); ++j) {
                const Combatant& b = combatants[j];
                // Floor and screen are checked separately, because models standing apart on the
                // floor can still cover each other from the camera's angle.
                EXPECT_FALSE(OverlapOnFloor(a.world, b.world)) << room << ": " << a.name << " and " << b.name;
                EXPECT_FALSE(Overlap(a.model, b.model)) << room << ": models of " << a.name << " " << Describe(a.model)
                                                        << " and " << b.name << " " << Describe(b.model);
                EXPECT_FALSE(Overlap(a.bar, b.bar)) << room << ": bars of " << a.name << " " << Describe(a.bar)
                                                    << " and " << b.name << " " << Describe(b.bar);
            }
        }
    }
};

TEST_F(BattleSpacingTest, EveryCampaignLevelOpensWithTheCombatantsApart) {
    // The cast relies on the locations being numbered from 0 without gaps.
    for (int l = 0; l < GalaxyLocationCount; ++l) {
        const auto location = static_cast<GalaxyLocation>(l);
        const std::size_t levels = Game()->GetLevels(location).size();
        for (std::size_t level = 0; level < levels; ++level) {
            const std::string room =
                std::string(GameController::LocationName(location)) + " level " + std::to_string(level);
            ASSERT_TRUE(Game()->LoadLevel(location, static_cast<int>(level)).IsOk()) << room;
            ExpectApart(room);
        }
    }
}

TEST_F(BattleSpacingTest, EveryArenaRoomOpensWithTheCombatantsApart) {
    // The bulkiest heroes of the catalog as the opponent's squad.
    ArenaOpponent opponent;
    opponent.squadHeroes = {3, 7, 11};
    // The opponent carries the squad as ids and the heroes as records, so each id gets a record of
    // its own.
    for (int id : opponent.squadHeroes) {
        auto record = std::make_shared<HeroData>();
        record->ID = id;
        record->SetLevelData(10, 0);
        opponent.heroesData.push_back(record);
    }
    const std::size_t rooms = Game()->GetArenaLevels().size();
    // Without this, an empty room list would pass with nothing checked.
    ASSERT_GT(rooms, 0u);
    for (std::size_t r = 0; r < rooms; ++r) {
        const std::string room = "arena room " + std::to_string(r);
        ASSERT_TRUE(Game()->LoadArenaRoom(static_cast<int>(r), opponent).IsOk()) << room;
        ExpectApart(room);
    }
}

}  // namespace

namespace {

TEST_F(BattleSpacingTest, BossesStandTwiceAsTallAsTheOthersOfTheirKind) {
    // Heights are gathered for all templates first, so the comparison does not depend on the order
    // in which they load.
    std::map<HeroController::HeroType, std::vector<float>> others;
    std::vector<std::pair<const HeroController*, float>> bosses;
    for (const auto& handle : engine::Resources::LoadAll<HeroController>("Prefabs/Enemies")) {
        const HeroController* enemy = handle.Get();
        const float height = ModelHeight(enemy->GetGameObject());
        if (BattlePresentation::IsBoss(enemy->ID())) {
            bosses.emplace_back(enemy, height);
        } else {
            others[enemy->Type()].push_back(height);
        }
    }
    // An exact count, so a boss whose template is missing or no longer recognised fails the test
    // instead of going unmeasured.
    ASSERT_EQ(bosses.size(), 6u);
    for (const auto& [boss, height] : bosses) {
        // Indexing creates an empty list for a type that has only bosses, which the next assertion
        // then catches.
        std::vector<float>& kind = others[boss->Type()];
        ASSERT_FALSE(kind.empty()) << boss->ID();
        std::sort(kind.begin(), kind.end());
        // The median keeps one unusually large enemy from shifting the yardstick. With an even
        // count it takes the upper middle: of 1.0, 1.2, 1.4 and 3.0 it picks index 2, which is
        // 1.4.
        const float typical = kind[kind.size() / 2];
        // Slightly under 2 to leave some tolerance: against a typical height of 2.0 a boss needs
        // at least 3.8.
        EXPECT_GE(height / typical, 1.9f) << boss->ID() << " " << height << " against " << typical;
    }
}

}  // namespace
