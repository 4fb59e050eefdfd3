// The dialog popup in the whole game scene: the first fight's briefing
// types itself out, and its button then takes the very first tap.

#include "tests/app/GameSceneFixture.h"

#include "flow/popups/DialogPopup.h"
#include "platform/engine/ui/Selectable.h"

namespace {

using app_testing::GameSceneTest;

class DialogGameTest : public GameSceneTest {};

// Typed out on its own (no tap skipped it), the text leaves nothing for the
// full-area skip to do: one tap on the button, pressed and released over a
// few frames as a finger does, closes the dialog and the fight goes on.
TEST_F(DialogGameTest, AfterTheTextTypesOutTheFirstTapOnItsButtonActs) {
    ASSERT_TRUE(app::LoadGameScene());
    ASSERT_TRUE(RunUntilShown("Commander, your ship", 30.0f));
    ASSERT_TRUE(RunUntil([&] { return !app::FindWidgetsByOperation(*engine, "DialogPopup.Accept").empty(); }, 30.0f));
    const DialogPopup* dialog = engine->GetScene().FindObjectOfType<DialogPopup>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->GetComponent<engine::Button>()->IsInteractable()) << "the skip has nothing left to skip";

    const app::ShownWidget ok = app::FindWidgetsByOperation(*engine, "DialogPopup.Accept").front();
    ASSERT_TRUE(ok.reachable);
    frontEnd->QueuePointerDown(ok.centre);
    for (int i = 0; i < 5; ++i) {
        engine->RunFrame(1.0f / 60.0f);
    }
    frontEnd->QueuePointerUp(ok.centre);
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(Shown("Commander, your ship"));
    EXPECT_TRUE(RunUntil([&] { return Game()->State() == GameController::GameState::Battle; }, 5.0f));
}

}  // namespace
