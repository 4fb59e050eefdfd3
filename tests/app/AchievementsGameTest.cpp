// The achievements and leaderboard screens in the whole game scene on the
// real embedded services: the bars show how far the player is, and the
// leaderboard lists the seeded rivals and the player under the chosen names.

#include "screens/AchievementSlot.h"
#include "screens/AchievementsScreen.h"
#include "tests/app/GameSceneFixture.h"

namespace {

using app_testing::GameSceneTest;

class AchievementsGameTest : public GameSceneTest {
protected:
    void NamePlayer(const std::string& name) {
        ASSERT_TRUE(ArriveOnShipNamed(name));
        profile = PlayerProfile::instance.Get();
        ASSERT_TRUE(RunUntil([&] { return profile->IsAchievementsLoaded(); }, 5.0f));
    }

    // The bar of the achievement row titled `title` as the screen draws it; -1 when absent.
    float Bar(const std::string& title) {
        auto* screen = Game()->Screens().m_achievementsScreen->GetComponent<AchievementsScreen>();
        for (const auto& row : screen->Slots()) {
            auto* slot = row->GetComponent<AchievementSlot>();
            if (slot != nullptr && slot->m_title->text == title) {
                return slot->m_progressBar->Value();
            }
        }
        return -1.0f;
    }

    PlayerProfile* profile = nullptr;
};

TEST_F(AchievementsGameTest, ThresholdBarsShowHowCloseThePlayerIsAndFollowTheCreditsWhenReopened) {
    NamePlayer("Vega");
    profile->SetMoney(2231);
    Game()->OpenAchievements();
    ASSERT_TRUE(RunUntilShown("Am I Rich?", 2.0f));
    EXPECT_NEAR(Bar("Am I Rich?"), 22.31f, 0.01f);             // of 10,000 credits
    EXPECT_NEAR(Bar("Actually Rich"), 2.231f, 0.01f);          // of 100,000
    EXPECT_NEAR(Bar("Fighter"), 100.0f * 1000 / 1200, 0.01f);  // rating 1000 of 1200
    Game()->CloseAchievements();

    profile->SetMoney(5000);
    Game()->OpenAchievements();
    ASSERT_TRUE(RunUntilShown("Am I Rich?", 2.0f));
    EXPECT_NEAR(Bar("Am I Rich?"), 50.0f, 0.01f);
}

TEST_F(AchievementsGameTest, TheLeaderboardListsTheSeededRivalsAndThePlayerUnderTheChosenName) {
    NamePlayer("Vega");
    profile->OpenLeaderboard();
    ASSERT_TRUE(RunUntilShown("Quorra Tensk", 5.0f));  // the best seeded rival, 2000
    EXPECT_TRUE(RunUntilShown("Vega", 1.0f));
    EXPECT_FALSE(Shown(PlayerProfile::DefaultUserName(profile->UserId())));
    EXPECT_FALSE(Shown("Player "));
}

}  // namespace
