// Battles in the whole game scene: the first fight cannot be surrendered, and
// a defeat saves the whole profile and shows the lose screen.

#include "tests/app/GameSceneFixture.h"

namespace {

using app_testing::GameSceneTest;
using State = GameController::GameState;

TEST_F(GameSceneTest, TheFirstFightCannotBeSurrendered) {
    ASSERT_TRUE(app::LoadGameScene());
    ASSERT_TRUE(RunUntilShown("Commander, your ship is under attack!", 30.0f));
    ASSERT_TRUE(Press("DialogPopup.SkipAnim"));
    ASSERT_TRUE(RunUntil([&] { return Press("DialogPopup.Accept"); }, 1.0f));
    ASSERT_EQ(Game()->State(), State::Battle);
    ASSERT_TRUE(Press("GameController.PauseUnpauseGame"));
    EXPECT_TRUE(Shown("PAUSED"));
    EXPECT_TRUE(Shown("SURRENDER"));
    EXPECT_TRUE(app::FindWidgetsByOperation(*engine, "GameController.Surrender").empty());
    EXPECT_FALSE(Game()->Battle().m_surrenderButton->interactable);
}

TEST_F(GameSceneTest, ADefeatSavesTheWholeProfileAndShowsTheLoseScreen) {
    RecordTutorialDone();
    ASSERT_TRUE(app::LoadGameScene());
    ASSERT_TRUE(RunUntilShown("CHOOSE YOUR NAME", 30.0f));
    EXPECT_FALSE(AccountNode().HasChild("ChallengeData"));
    ASSERT_TRUE(TapAndType("Player", "Nova"));
    ASSERT_TRUE(Press("GameController.SetUserName"));
    // A chosen name brings up the daily rewards, which cover the ship until closed.
    ASSERT_TRUE(RunUntil([&] { return Press("DailyRewardsScreen.Close"); }, 1.0f));

    ASSERT_TRUE(Game()->LoadLevel(GameController::GalaxyLocation::Mars, 0).IsOk());
    ASSERT_TRUE(RunUntil([&] { return Game()->State() == State::Battle; }, 30.0f));
    ASSERT_TRUE(Press("GameController.PauseUnpauseGame"));
    ASSERT_TRUE(Press("GameController.Surrender"));
    EXPECT_EQ(Game()->State(), State::Results);
    EXPECT_FALSE(Game()->IsPaused());
    ASSERT_TRUE(RunUntilShown("DEFEAT", 1.0f));
    EXPECT_TRUE(Shown("TRY AGAIN"));
    // Every part of the profile is written by the defeat's full save (empty
    // lists leave no node behind, so the level results and claimed days are
    // not looked for).
    ASSERT_TRUE(RunUntil([&] { return AccountNode().HasChild("activeDaysInRow"); }, 5.0f));  // written last
    const services::Snapshot node = AccountNode();
    for (const char* key : {"nameChanged", "username", "currency", "firstFightDone", "HeroesData", "LocationsData",
                            "SquadData", "activeDaysInRow"}) {
        EXPECT_TRUE(node.HasChild(key)) << key;
    }
    // The lose screen leads back to the ship.
    ASSERT_TRUE(Press("GameController.GoToShip"));
    EXPECT_EQ(Game()->State(), State::HomeScreen);
    EXPECT_FALSE(Shown("DEFEAT"));
}

TEST_F(GameSceneTest, ANewAccountOnADeviceThatWonTheFirstFightStillGetsTheStartingSquad) {
    RecordTutorialDone();
    ASSERT_TRUE(app::LoadGameScene());
    ASSERT_TRUE(RunUntilShown("CHOOSE YOUR NAME", 30.0f));
    PlayerProfile* profile = PlayerProfile::instance.Get();
    ASSERT_TRUE(profile->IsFirstFightDone());
    for (const int id : {0, 1, 2}) {
        EXPECT_FALSE(profile->GetHeroData(id)->Locked) << id;
    }
    EXPECT_TRUE(profile->GetHeroData(3)->Locked);
}

}  // namespace
