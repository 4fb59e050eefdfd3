/*
 * Tests achievements, leaderboards and analytics events through one core. SetUp defines two
 * achievements and a leaderboard and signs in a first player, whose token most achievement calls
 * use. Leaderboard players are created by Player, which turns a device name into a token, and
 * analytics calls take a Caller instead of a token.
 */
#include <string>
#include <vector>

#include "tests/services/ServiceFixture.h"
#include "tests/support/DeviceKeys.h"

namespace services::testing {
namespace {

class GameServiceTest : public ServiceTest {
protected:
    void SetUp() override {
        // The base SetUp opens the core, which the Games() calls below need.
        ServiceTest::SetUp();
        // The goal of 0 makes this an achievement that is unlocked in one go, while army counts up
        // to 30 steps. The last argument sets the position: AchievementStates returns rich at 0
        // and army at 1, which is not alphabetical.
        ASSERT_TRUE(Games().DefineAchievement({"rich", "Rich", "Hold credits", 0}, 0));
        ASSERT_TRUE(Games().DefineAchievement({"army", "Army", "Upgrade heroes", 30}, 1));
        ASSERT_TRUE(Games().DefineLeaderboard({"rating", "Arena Rating"}, 0));
        m_token = Games().SignInLocalPlayer(TestDeviceKey("device-a"))->token;
    }
    GameService& Games() { return m_core->Games(); }
    std::string Player(const std::string& device) { return Games().SignInLocalPlayer(TestDeviceKey(device))->token; }

    std::string m_token;
};

TEST_F(GameServiceTest, AchievementStepsOnlyGrowAndCompleteAtTheGoal) {
    auto army = Games().SetSteps(m_token, "army", 12);
    ASSERT_TRUE(army) << army.Message();
    EXPECT_EQ(army->currentSteps, 12);
    // 12 of 30 steps is 40 percent.
    EXPECT_DOUBLE_EQ(army->percent, 40.0);
    EXPECT_EQ(Games().SetSteps(m_token, "army", 5)->currentSteps, 12) << "never lowered";
    EXPECT_EQ(Games().Increment(m_token, "army", 3)->currentSteps, 15);
    // 15 + 100 would be 115, but the count stops at the goal of 30.
    auto done = Games().Increment(m_token, "army", 100);
    EXPECT_TRUE(done->completed);
    EXPECT_EQ(done->currentSteps, 30);
    EXPECT_DOUBLE_EQ(done->percent, 100.0);

    // The player has not touched rich yet, but it is listed all the same, as not completed.
    EXPECT_FALSE(Games().AchievementStates(m_token)->at(0).completed);
    EXPECT_TRUE(Games().Unlock(m_token, "rich")->completed);
    auto states = Games().AchievementStates(m_token);
    ASSERT_TRUE(states);
    ASSERT_EQ(states->size(), 2u);
    EXPECT_EQ(states->at(0).id, "rich");
    EXPECT_TRUE(states->at(0).completed);
    EXPECT_TRUE(states->at(1).completed);

    // Steps cannot be added to an achievement that has none.
    EXPECT_EQ(Games().Increment(m_token, "rich", 1).Code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(Games().Unlock(m_token, "missing").Code(), ErrorCode::NotFound);
    EXPECT_EQ(Games().Unlock("bad token", "rich").Code(), ErrorCode::Unauthenticated);
    EXPECT_FALSE(Games().AchievementStates(Player("device-b"))->at(0).completed) << "states are per player";
}

TEST_F(GameServiceTest, LeaderboardKeepsBestScoresAndRanksNeighbours) {
    // Five players with scores 500, 400, 300 (reached first), 300, 100.
    std::vector<std::string> tokens = {Player("p1"), Player("p2"), Player("p3"), Player("p4"), Player("p5")};
    const std::vector<std::int64_t> scores = {500, 400, 300, 300, 100};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        ASSERT_TRUE(Games().SubmitScore(tokens[i], "rating", scores[i]).Value());
        // A millisecond between submissions gives the two scores of 300 different times. The
        // earlier one, from p3, takes rank 3 and p4 gets rank 4; equal scores do not share a rank.
        m_clock->Advance(1);
    }
    EXPECT_FALSE(Games().SubmitScore(tokens[0], "rating", 50).Value()) << "a lower score is not kept";

    auto top = Games().TopScores("rating", 3);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 3u);
    EXPECT_EQ(top->at(0).score, 500);
    EXPECT_EQ(top->at(2).rank, 3);

    // One neighbour on each side of rank 4 gives ranks 3, 4 and 5, the last with score 100.
    auto around = Games().PlayerCentered(tokens[3], "rating", 1);
    ASSERT_TRUE(around);
    ASSERT_TRUE(around->player.has_value());
    EXPECT_EQ(around->player->rank, 4);
    ASSERT_EQ(around->entries.size(), 3u);
    EXPECT_EQ(around->entries[0].rank, 3);
    EXPECT_EQ(around->entries[2].score, 100);

    auto best = Games().PlayerCentered(tokens[0], "rating", 2);
    EXPECT_EQ(best->player->rank, 1);
    EXPECT_EQ(best->entries.size(), 3u) << "no neighbours above the top";

    // This player never submitted a score. The call still succeeds, with no player entry in its
    // result.
    EXPECT_FALSE(Games().PlayerCentered(m_token, "rating", 2)->player.has_value());
    EXPECT_EQ(Games().SubmitScore(m_token, "unknown", 1).Code(), ErrorCode::NotFound);
}

TEST_F(GameServiceTest, AnalyticsTakesTheStandardEventsOnly) {
    Analytics& events = m_core->Events();
    const Caller player = SignUp("analyst");
    EXPECT_TRUE(events.LogEvent(player, "level_end", {{"level_name", "level_Mars_2"}, {"success", "True"}}));
    EXPECT_TRUE(events.LogEvent(player, "spend_virtual_currency",
                                {{"item_name", "hero_upgrade_3"}, {"virtual_currency_name", "soft"}, {"value", 500}}));
    EXPECT_TRUE(events.LogEvent(Caller::Anonymous(), "tutorial_begin", nullptr));
    EXPECT_FALSE(events.LogEvent(player, "made_up", nullptr));
    EXPECT_FALSE(events.LogEvent(player, "level_start", nullptr)) << "missing level name";
    // The amount has to be a number; the text "5" is refused.
    EXPECT_FALSE(events.LogEvent(player, "earn_virtual_currency", {{"virtual_currency_name", "soft"}, {"value", "5"}}));
    // A known event with a parameter outside its list is refused, so a password cannot end up in
    // the event data.
    EXPECT_FALSE(events.LogEvent(player, "login", {{"password", "x"}}));
    EXPECT_EQ(events.CountEvents(Caller::Operator(), "level_end").Value(), 1);
    EXPECT_EQ(events.CountEvents(player, "level_end").Code(), ErrorCode::PermissionDenied);
}

}  // namespace
}  // namespace services::testing
