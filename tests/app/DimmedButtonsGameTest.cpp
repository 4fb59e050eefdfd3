// Buttons that cannot act, in the whole game scene: they are drawn dimmed,
// and a tap on one says why in one line without losing what was typed.

#include "tests/app/GameSceneFixture.h"

#include "platform/engine/ui/Operations.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "screens/SquadScreen.h"

namespace {

using app_testing::GameSceneTest;

class DimmedButtonsGameTest : public GameSceneTest {
protected:
    // Taps the middle of `button` as drawn, usable or not.
    void TapOn(const engine::Button& button) {
        const engine::ScreenRect rect = button.GetComponent<engine::RectTransform>()->GetScreenRect();
        frontEnd->QueueClick({rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f});
        engine->RunFrame(1.0f / 60.0f);
        engine->RunFrame(1.0f / 60.0f);
    }
};

// A one-letter name: APPLY is dimmed, a tap on it says why and the field
// keeps taking the typing, which then makes APPLY usable.
TEST_F(DimmedButtonsGameTest, APPLYWithAOneLetterNameSaysWhyAndTheTypingGoesOn) {
    RecordTutorialDone();
    ASSERT_TRUE(app::LoadGameScene());
    ASSERT_TRUE(RunUntilShown("CHOOSE YOUR NAME", 30.0f));
    ASSERT_TRUE(TapAndType("Player", "N"));
    const engine::Button& apply = *Game()->Startup().m_nameApplyButton;
    EXPECT_FALSE(apply.interactable);
    TapOn(apply);
    EXPECT_TRUE(Shown("A name needs at least 2 characters."));
    EXPECT_TRUE(Shown("CHOOSE YOUR NAME"));

    engine::InputFrame typing;
    typing.typedText = "ova";
    frontEnd->QueueInput(typing);
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Game()->Startup().m_userNameInputField->GetText(), "Nova");
    EXPECT_TRUE(apply.interactable);
}

// After the first fight NEXT LEVEL is dimmed, and a tap on it points the
// way to the ship.
TEST_F(DimmedButtonsGameTest, NEXTLEVELAfterTheFirstFightIsDimmedAndSaysWhy) {
    ASSERT_TRUE(app::LoadGameScene());
    ASSERT_TRUE(RunUntil([&] { return Press("DialogPopup.SkipAnim") || Press("DialogPopup.Accept"); }, 30.0f));
    ASSERT_TRUE(RunUntil([&] { return Press("DialogPopup.Accept"); }, 5.0f));
    ASSERT_TRUE(RunUntil([&] { return Game()->State() == GameController::GameState::Battle; }, 10.0f));
    Game()->Win();
    ASSERT_TRUE(RunUntil([&] { return Press("DialogPopup.Accept"); }, 10.0f));
    ASSERT_TRUE(RunUntilShown("VICTORY", 5.0f));
    const auto next = app::FindWidgetsByOperation(*engine, "GameController.NextLevel");
    EXPECT_TRUE(next.empty()) << "NEXT LEVEL is not offered as usable";
    engine::GameObject* victory = Game()->Battle().m_victoryScreen.Get();
    engine::Button* nextButton = nullptr;
    for (engine::Button* button : victory->GetComponentsInChildren<engine::Button>()) {
        if (const auto* binding = button->GetComponent<engine::UiBinding>();
            binding && binding->operation == "GameController.NextLevel") {
            nextButton = button;
        }
    }
    ASSERT_NE(nextButton, nullptr);
    TapOn(*nextButton);
    EXPECT_TRUE(Shown("The first fight has no next level: go to the ship."));
    EXPECT_TRUE(Shown("VICTORY"));
}

// With every hero taken out of the squad FIGHT is dimmed, and a tap on it
// asks for a hero instead of starting anything.
TEST_F(DimmedButtonsGameTest, FIGHTWithAnEmptySquadIsDimmedAndSaysWhy) {
    ASSERT_TRUE(ArriveOnShipNamed("Nova"));
    bool started = false;
    Game()->OpenSquadScreen([&started] { started = true; });
    engine->RunFrame(1.0f / 60.0f);
    auto* squad = Game()->Travel().m_squadScreen->GetComponent<SquadScreen>();
    ASSERT_NE(squad, nullptr);
    const engine::Button& fight = *squad->m_fightButton;
    EXPECT_TRUE(fight.interactable);
    for (int member = 0; member < 3; ++member) {
        squad->RemoveSquadMember(member);
    }
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(fight.interactable);
    TapOn(fight);
    EXPECT_TRUE(Shown("Put at least one hero in the squad first."));
    EXPECT_FALSE(started);
}

}  // namespace
