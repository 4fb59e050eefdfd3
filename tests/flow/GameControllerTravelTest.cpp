// Travel and the challenge bar against a real profile on the embedded
// services: the destinations' dialog texts, Mars opening its level list at
// once after a first win, the payout of a reached challenge goal and the
// coin that carries it to the credits label.

#include <gtest/gtest.h>

#include "flow/FlowTypes.h"
#include "flow/GameController.h"
#include "flow/TravelScreens.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using Location = GameController::GalaxyLocation;

// Records what travel hands the level list.
class RecordingLevelList : public engine::Component, public LevelSelectionLink {
public:
    void SetLocation(GalaxyLocation location, int levelNum) override { shown.emplace_back(location, levelNum); }
    std::vector<std::pair<GalaxyLocation, int>> shown;
};

// Sets up a signed-up, loaded profile, a controller, a level list that only records its calls, and
// the top panel's challenge bar, credits label and coin. The tests call the controller directly
// and then read these objects, so no real level screen is needed.
class GameControllerTravelTest : public profile_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        RegisterFlowTypes();
        profile = MakeProfile();
        SignUp(*profile, "traveller");
        Load(*profile);
        ASSERT_TRUE(profile->IsProfileLoaded());

        engine::GameObject* root = GetScene().CreateObject("Game");
        game = root->AddComponent<GameController>();
        engine->RunFrame(0.016f);  // its start-up ends at once without a profile
        // The profile is handed over only after the frame above. Given earlier, start-up would
        // find it and run on into the game instead of ending.
        game->m_playerProfile = profile;

        engine::GameObject* list = GetScene().CreateObject("LevelList");
        // The list starts hidden so that the check for an active list at the end of the travel
        // test shows that travelling opened it.
        list->SetActive(false);
        levels = list->AddComponent<RecordingLevelList>();
        game->Screens().m_levelSelectionScreen = list;

        engine::GameObject* panel = GetScene().CreateObject("TopPanel");
        panel->AddComponent<engine::RectTransform>();
        bar = GetScene().CreateObject("Bar", panel)->AddComponent<engine::Slider>();
        label = GetScene().CreateObject("Label", panel)->AddComponent<engine::Text>();
        money = GetScene().CreateObject("Money", panel)->AddComponent<engine::Text>();
        coinCopy = GetScene().CreateObject("CoinCopy", panel);
        coinCopy->AddComponent<engine::RectTransform>();
        // Hidden until a payout sends it flying; the payout test reads its active flag to tell
        // whether the coin is on its way.
        coinCopy->SetActive(false);
        game->Travel().m_challengeBar = bar;
        game->Travel().m_challengeLabel = label;
        game->Travel().m_challengeBarCoinCopy = coinCopy;
        // The profile writes the credits into this label itself, so the tests can compare the
        // shown amount with the real balance.
        profile->SetMoneyLabel(money);
    }

    PlayerProfile* profile = nullptr;
    GameController* game = nullptr;
    RecordingLevelList* levels = nullptr;
    engine::Slider* bar = nullptr;
    engine::Text* label = nullptr;
    engine::Text* money = nullptr;
    engine::GameObject* coinCopy = nullptr;
};

// The text names the level after the completed ones: 0 completed gives LEVEL 1, and 7 on Laguna
// gives LEVEL 8. The table compares only the beginnings of the texts, while Pegasus is compared in
// full.
TEST(TravelText, NamesTheNextLevelOfEachLocationAndEarthHasItsEnDash) {
    struct Case {
        Location location;
        int completed;
        const char* start;
    } const cases[] = {
        {Location::Mars, 0, "Mars [LEVEL 1]\n\nFirst Mankind colony has been formed here"},
        {Location::Forge, 2, "Forge [LEVEL 3]\n\nForge is giant and hot planet"},
        {Location::Proxima, 0, "Proxima [LEVEL 1]\n\nProxima-b is first planet"},
        {Location::Laguna, 7, "Laguna [LEVEL 8]\n\nLaguna is the only known fully livable planet"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(TravelFlow::TravelText(c.location, c.completed).starts_with(c.start))
            << TravelFlow::TravelText(c.location, c.completed);
    }
    EXPECT_EQ(
        TravelFlow::TravelText(Location::Pegasus, 0),
        "Pegasus [LEVEL 1]\n\nStation Pegasus is our most powerful scientific and communication center in Galaxy.");
    // The three bytes are the UTF-8 form of the en dash. The space after \x93 also ends the
    // escape: a hex digit directly behind it would be read as part of the number.
    EXPECT_TRUE(std::string(TravelFlow::EarthTravelText).starts_with("Earth \xE2\x80\x93 the first home"));
}

TEST_F(GameControllerTravelTest, MarsOpensItsLevelsAtOnceAfterAWinAndEveryCampaignTravelOpensItsOwn) {
    game->TryTravelToMars();  // never won there: only the dialog
    EXPECT_TRUE(levels->shown.empty());
    // One completed level is enough for Mars to skip its dialog. The same count is handed to the
    // level list, so Mars arrives there as 1.
    profile->LocationLevels()[GalaxyLocation::Mars] = 1;
    profile->LocationLevels()[GalaxyLocation::Forge] = 2;
    game->TryTravelToMars();
    game->TryTravelToForge();  // always the dialog first
    // Only the second Mars request reached the list. Forge has two completed levels and still
    // stops at its dialog.
    ASSERT_EQ(levels->shown.size(), 1u);
    // These calls go past the dialog and open the list directly, with the completed count of their
    // own location: 2 for Forge and 0 for Laguna, where nothing was set.
    game->TravelToForge();
    game->TravelToLaguna();
    using Shown = std::pair<GalaxyLocation, int>;
    EXPECT_EQ(levels->shown,
              (std::vector<Shown>{{GalaxyLocation::Mars, 1}, {GalaxyLocation::Forge, 2}, {GalaxyLocation::Laguna, 0}}));
    EXPECT_TRUE(levels->GetGameObject().ActiveInHierarchy());
}

TEST_F(GameControllerTravelTest, AReachedGoalPaysOnceDoublesTheGoalAndTheCoinBringsTheCreditsToTheLabel) {
    const int before = profile->Money();
    profile->RefreshMoneyLabel();
    ChallengeInfo& challenge = profile->ChallengeData();
    // One short of the goal, so a single counted removal reaches it: progress 9, goal 10, reward
    // 500.
    challenge = {9, 10, 500};

    // Only enemies count.
    engine::GameObject* ally = GetScene().CreateObject("Ally");
    // This hero is never marked as AI, so its removal leaves the progress at 9 but still refreshes
    // the label.
    game->RemoveHero(*ally->AddComponent<HeroController>(), 0.0f);
    EXPECT_EQ(challenge.currentProgress, 9);
    EXPECT_EQ(label->text, "9/10");
    engine::GameObject* foe = GetScene().CreateObject("Foe");
    HeroController* enemy = foe->AddComponent<HeroController>();
    enemy->SetIsAI(true);
    // The tenth point: the 500 credits are paid, progress returns to 0, the goal doubles from 10
    // to 20 and the next reward becomes 600.
    game->RemoveHero(*enemy, 0.0f);

    EXPECT_EQ(profile->Money(), before + 500);
    EXPECT_EQ(challenge.currentProgress, 0);
    EXPECT_EQ(challenge.neededProgress, 20);
    EXPECT_EQ(challenge.moneyReward, 600);  // floor(1.2 x 500)
    EXPECT_EQ(label->text, "0/20");
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    EXPECT_EQ(money->text, std::to_string(before)) << "the credits change when the coin arrives";
    EXPECT_TRUE(coinCopy->ActiveSelf());
    // Twelve frames of 0.1 s make 1.2 s, enough for the coin to arrive, hide itself and bring the
    // label up to the balance that was already paid.
    Frames(12, 0.1f);
    EXPECT_FALSE(coinCopy->ActiveSelf());
    EXPECT_EQ(money->text, std::to_string(before + 500));
    EXPECT_EQ(Stored(*profile, "ChallengeData"),
              nlohmann::json::parse(R"({"currentProgress": 0, "neededProgress": 20, "moneyReward": 600})"));
    EXPECT_EQ(Stored(*profile, "currency"), before + 500);
    EXPECT_EQ(backend->Core().Events().CountEvents(services::Caller::Operator(), "earn_virtual_currency").Value(), 1)
        << "the payout is reported as earned credits";

    // Far past the goal: still one payout per refresh.
    challenge.currentProgress = 45;
    // 45 is more than twice the goal of 20, yet only the 600 is paid, which makes 500 + 600 = 1100
    // in all. The goal doubles to 40 and the reward grows to 1.2 x 600 = 720.
    game->RefreshChallengeBar();
    EXPECT_EQ(profile->Money(), before + 1100);
    EXPECT_EQ(challenge.neededProgress, 40);
    EXPECT_EQ(challenge.moneyReward, 720);
    // The old 45 would also have met the new goal of 40. That nothing is paid here shows that the
    // payout took the progress down.
    game->RefreshChallengeBar();
    EXPECT_EQ(profile->Money(), before + 1100);
    challenge.currentProgress = 10;
    game->RefreshChallengeBar();
    EXPECT_EQ(label->text, "10/40");
    // The bar holds a fraction of the goal, not the raw count: 10 / 40 = 0.25.
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
}

}  // namespace
