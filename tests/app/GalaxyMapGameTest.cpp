// The galaxy map in the whole game scene: a lit 3D scene of its own that
// takes the place of the ship while the map is open, with the destinations'
// buttons over their bodies.

#include "tests/app/GameSceneFixture.h"

#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "screens/GalaxyMapView.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using app_testing::GameSceneTest;

constexpr const char* Destinations[] = {"Mars", "Forge", "Laguna", "Pegasus", "Proxima", "Earth"};

class GalaxyMapGameTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(ArriveOnShipNamed("Nova"));
        ASSERT_TRUE(RunUntil([&] { return Game()->State() == GameController::GameState::HomeScreen; }, 10.0f));
        Frames(10);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->RunFrame(1.0f / 60.0f);
        }
    }
    void OpenMap() {
        Game()->OpenMap();  // what the map table does
        Frames(20);         // past the fade-in
    }
    GalaxyMapView& View() const { return *Game()->Screens().m_galaxyMap->GetComponent<GalaxyMapView>(); }
    engine::GameObject& Button(const char* name) const {
        return *Game()->Screens().m_galaxyMap->FindChild(std::string("Destinations/") + name);
    }
    engine::GameObject& Body(const char* name) const {
        return *View().Scene()->FindChild(std::string("Bodies/") + name);
    }
    glm::vec2 BodyOnScreen(const char* name) const {
        return glm::vec2(View().SceneCamera()->WorldToScreenPoint(Body(name).GetTransform().Position()));
    }
    engine::ScreenRect Bar(const char* name) const {
        return Game()->Screens().m_galaxyMap->FindChild(name)->GetComponent<engine::RectTransform>()->GetScreenRect();
    }
    static glm::vec2 Centre(const engine::ScreenRect& r) { return {r.x + r.w / 2.0f, r.y + r.h / 2.0f}; }
    const engine::RenderList& Drawn() const { return frontEnd->LastRenderList(); }
};

// Opening the map draws only its own scene, from its own camera, under its
// own sky, with no tile pictures left; closing it gives back the ship's
// frame exactly as it was.
TEST_F(GalaxyMapGameTest, TheMapDrawsItsOwnSceneAndClosingItBringsBackTheShip) {
    const engine::RenderList ship = Drawn();
    ASSERT_TRUE(ship.hasCamera);
    ASSERT_FALSE(ship.meshes.empty());
    const glm::vec3 shipCamera = engine::Camera::Main()->GetTransform().Position();

    OpenMap();
    ASSERT_NE(View().Scene(), nullptr);
    const engine::RenderList& map = Drawn();
    EXPECT_NE(map.camera.view, ship.camera.view);
    EXPECT_NE(map.camera.clearColor, ship.camera.clearColor);
    std::size_t sceneShapes = 0;
    for (const engine::MeshRenderer* mesh : View().Scene()->GetComponentsInChildren<engine::MeshRenderer>()) {
        sceneShapes += mesh->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
    EXPECT_EQ(map.meshes.size(), sceneShapes) << "the map's shapes and nothing of the ship";
    EXPECT_GT(sceneShapes, 300u);
    for (const char* name : Destinations) {
        const engine::ScreenRect tile = Button(name).GetComponent<engine::RectTransform>()->GetScreenRect();
        for (const engine::UiDraw& draw : map.ui) {
            EXPECT_FALSE(draw.kind == engine::UiDraw::Kind::Quad && draw.quad.rect == tile)
                << name << "'s tile is drawn";
        }
    }
    // The ship's camera stays where the room put it.
    EXPECT_EQ(engine::Camera::Main()->GetTransform().Position(), shipCamera);

    Game()->CloseMap();
    Frames(20);
    EXPECT_EQ(View().Scene(), nullptr);
    EXPECT_EQ(Drawn().camera.view, ship.camera.view);
    EXPECT_EQ(Drawn().camera.clearColor, ship.camera.clearColor);
    EXPECT_EQ(Drawn().meshes.size(), ship.meshes.size());

    OpenMap();  // a second opening shows the same scene again
    EXPECT_EQ(Drawn().meshes.size(), sceneShapes);
}

// Every destination's button covers its body and its name sits right under
// it, at the window it was made for and at a narrower one with a larger
// interface, where every body still fits on the screen and its texts stay
// between the header and the footer.
TEST_F(GalaxyMapGameTest, EachButtonAndNameSitOnTheirBodyAtEveryWindowSize) {
    struct Window {
        glm::ivec2 size;
        float uiScale;
    };
    for (const Window window : {Window{{1280, 720}, 1.0f}, Window{{1280, 720}, 1.5f}, Window{{1024, 768}, 1.5f},
                                Window{{1920, 1080}, 0.8f}}) {
        frontEnd->SetScreenSize(window.size);
        engine::Canvas::SetUiScale(window.uiScale);
        OpenMap();
        for (const char* name : Destinations) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(window.size.x) + " x " +
                         std::to_string(window.size.y));
            const glm::vec2 body = BodyOnScreen(name);
            EXPECT_GT(body.x, 0.0f);
            EXPECT_LT(body.x, static_cast<float>(window.size.x));
            const engine::ScreenRect button = Button(name).GetComponent<engine::RectTransform>()->GetScreenRect();
            EXPECT_NEAR(Centre(button).x, body.x, 1.5f);
            EXPECT_NEAR(Centre(button).y, body.y, 1.5f);
            EXPECT_GT(button.w, 40.0f);
            const engine::ScreenRect label =
                Button(name).FindChild("Label")->GetComponent<engine::RectTransform>()->GetScreenRect();
            EXPECT_NEAR(Centre(label).x, body.x, 1.5f);
            EXPECT_GT(label.y, body.y);
            EXPECT_LT(label.y, button.y + button.h + 20.0f * window.uiScale);
            // Clear of the bars over the scene, the progress mark included.
            const engine::ScreenRect kind =
                Button(name).FindChild("Kind")->GetComponent<engine::RectTransform>()->GetScreenRect();
            EXPECT_LE(kind.y + kind.h, Bar("Footer").y + 0.5f);
            EXPECT_GE(button.y, Bar("Header").y + Bar("Header").h - 0.5f);
        }
        Game()->CloseMap();
        Frames(2);
    }
}

// A tap on a body, or on its name, does what the destination's button did:
// the travel dialog of that place; Earth's TRAVEL opens the arena and gives
// the ship back. A hovering mouse lights the body's halo.
TEST_F(GalaxyMapGameTest, ATapOnABodyOrItsNameOpensItsDestination) {
    const std::pair<const char*, const char*> dialogs[] = {
        {"Mars", "Mars [LEVEL 1]"},       {"Forge", "Forge [LEVEL 1]"},     {"Laguna", "Laguna [LEVEL 1]"},
        {"Pegasus", "Pegasus [LEVEL 1]"}, {"Proxima", "Proxima [LEVEL 1]"}, {"Earth", "the first home of Mankind"},
    };
    OpenMap();
    for (const auto& [name, dialog] : dialogs) {
        SCOPED_TRACE(name);
        frontEnd->QueueClick(BodyOnScreen(name));
        EXPECT_TRUE(RunUntilShown(dialog, 2.0f));
        EXPECT_TRUE(Game()->Screens().CloseTopmost());  // BACK: the dialog closes, the map stays
        Frames(20);
        EXPECT_FALSE(Shown(dialog));
        ASSERT_TRUE(Game()->IsMapOpened());
    }

    engine::InputFrame hover;
    hover.pointerPosition = BodyOnScreen("Forge");
    hover.pointerHovers = true;
    frontEnd->QueueInput(hover);
    frontEnd->QueueInput(hover);
    Frames(2);
    EXPECT_TRUE(Body("Forge").FindChild("Halo")->ActiveSelf());
    EXPECT_FALSE(Body("Mars").FindChild("Halo")->ActiveSelf());

    const engine::ScreenRect earthName =
        Button("Earth").FindChild("Label")->GetComponent<engine::RectTransform>()->GetScreenRect();
    frontEnd->QueueClick(Centre(earthName));
    ASSERT_TRUE(RunUntilShown("the first home of Mankind", 2.0f));
    ASSERT_TRUE(TapAndType("TRAVEL"));
    Frames(20);
    EXPECT_FALSE(Game()->IsMapOpened());
    EXPECT_TRUE(Game()->Arena().m_arenaScreen->ActiveInHierarchy());
    EXPECT_EQ(View().Scene(), nullptr);
}

// The planets turn and the ship bobs on the real clock: stopped game time
// (a paused battle's) does not stop them.
TEST_F(GalaxyMapGameTest, TheMapKeepsMovingWhileGameTimeIsStopped) {
    OpenMap();
    engine::GameObject& globe = *Body("Mars").FindChild("Globe");
    engine::GameObject& ship = *View().Scene()->FindChild("Ship");
    const glm::quat turned = globe.GetTransform().LocalRotation();
    const glm::vec3 bobbed = ship.GetTransform().LocalPosition();
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_GT(std::abs(glm::angle(glm::inverse(turned) * globe.GetTransform().LocalRotation())), 0.05f);
    EXPECT_NE(ship.GetTransform().LocalPosition(), bobbed);
}

}  // namespace
