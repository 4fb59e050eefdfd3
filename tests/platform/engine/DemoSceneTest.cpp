/*
 * Loads the demo scene from the source tree into a headless engine and checks its layout, drawing
 * and input. SetUp instantiates the scene and runs one frame, so tests start with rects and a
 * render list already in place. Clicks are queued on the front end and handled in the frames run
 * afterwards; the tests then look at component state, the last render list and the recorded
 * one-shots.
 */
#include "EngineFixture.h"
#include "app/demo/DemoComponents.h"

#include <filesystem>

namespace engine::testing {
namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment variable wins over the path compiled in, so the same binary can run
        // against a source tree elsewhere.
        const char* source = std::getenv("STARSQUAD_SOURCE_DIR");
        const std::filesystem::path root = source ? source : STARSQUAD_SOURCE_DIR;
        auto fe = std::make_unique<NullFrontEnd>();
        // Taken before the move, since the engine owns the front end from then on; the pointer is
        // good only while the engine lives.
        frontEnd = fe.get();
        engine = std::make_unique<Engine>(std::move(fe), EngineConfig{root / "Prefabs", {}, {}});
        // The scene holds demo components such as TapReactor, so their types are registered before
        // it is loaded.
        demo::RegisterDemoTypes();
        Handle<GameObject> scene = Resources::Load<GameObject>("Prefabs/Demo/Scene");
        ASSERT_TRUE(scene);
        ASSERT_TRUE(engine->GetResources().Problems().empty()) << engine->GetResources().Problems().front();
        room = Instantiate(scene);
        engine->RunFrame(1.0f / 60.0f);
    }
    GameObject* Find(const char* path) { return room->FindChild(path); }

    std::unique_ptr<Engine> engine;
    NullFrontEnd* frontEnd = nullptr;
    Handle<GameObject> room;
};

TEST_F(DemoSceneTest, LayoutMatchesTheDocumentedRects) {
    const auto rect = [&](const char* path) { return Find(path)->GetComponent<RectTransform>()->GetScreenRect(); };
    EXPECT_EQ(rect("Canvas/Panel"), (ScreenRect{40, 40, 480, 200}));
    EXPECT_EQ(rect("Canvas/Panel/Label"), (ScreenRect{60, 60, 440, 80}));
    EXPECT_EQ(rect("Canvas/Panel/Button"), (ScreenRect{60, 160, 200, 60}));
    EXPECT_EQ(frontEnd->LastRenderList().meshes.size(), 4u);
}

TEST_F(DemoSceneTest, AFrontEndThatDrawsNothingGetsAnEmptyRenderList) {
    frontEnd->SetWantsRenderList(false);
    // The list is the one from the last frame, so a change of the setting shows only after another
    // frame.
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(frontEnd->LastRenderList().hasCamera);
    EXPECT_TRUE(frontEnd->LastRenderList().meshes.empty());
    EXPECT_TRUE(frontEnd->LastRenderList().ui.empty());
    frontEnd->SetWantsRenderList(true);
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(frontEnd->LastRenderList().meshes.size(), 4u);
}

TEST_F(DemoSceneTest, ClickingTheButtonChangesTheText) {
    Text* label = Find("Canvas/Panel/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Welcome aboard, <color=#ffcc00>commander</color>!");
    // The centre of the button's rect {60, 160, 200, 60}: 60 + 200 / 2 = 160 and 160 + 60 / 2 =
    // 190.
    frontEnd->QueueClick({160, 190});
    for (int i = 0; i < 2; ++i) {
        engine->RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(label->text, "Systems <color=#7dff8a>online</color>. Tap the orb.");
    bool drawn = false;
    for (const UiDraw& d : frontEnd->LastRenderList().ui) {
        // Looks for the new text in the render list too, to show that the change reached drawing
        // and not just the component.
        drawn = drawn || (d.kind == UiDraw::Kind::Text && d.text.text == label->text);
    }
    EXPECT_TRUE(drawn);
    ASSERT_EQ(frontEnd->OneShots().size(), 1u);
    EXPECT_EQ(frontEnd->OneShots()[0].clip, "button_click");
}

TEST_F(DemoSceneTest, TappingTheOrbRecoloursItAndTheCubeTurns) {
    GameObject* orb = Find("Orb");
    const Color before = orb->GetComponent<MeshRenderer>()->color;
    const glm::quat cubeBefore = Find("Cube")->GetTransform().Rotation();
    // Projected through the scene's camera, so the tap follows the orb if the scene is rearranged.
    const glm::vec3 p = Camera::Main()->WorldToScreenPoint(orb->GetTransform().Position());
    frontEnd->QueueClick({p.x, p.y});
    for (int i = 0; i < 2; ++i) {
        engine->RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(orb->GetComponent<demo::TapReactor>()->TapCount(), 1);
    EXPECT_NE(orb->GetComponent<MeshRenderer>()->color, before);
    EXPECT_NE(Find("Cube")->GetTransform().Rotation(), cubeBefore);

    frontEnd->QueueClick({160, 190});  // a tap on the UI does not reach the orb
    for (int i = 0; i < 2; ++i) {
        engine->RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(orb->GetComponent<demo::TapReactor>()->TapCount(), 1);
}

}  // namespace
}  // namespace engine::testing
