// The achievement rules against the real game service, the score, the
// leaderboard table, and the analytics events with their parameters.

#include <cmath>
#include <fstream>
#include <set>

#include "platform/online/StartEmbeddedBackend.h"

#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

// Runs a profile's achievement check, leaderboards and analytics events against the embedded
// services, with achievements and leaderboards registered from the seed file. The fixture gives a
// test a profile on a client of its own. The test then sets heroes, rating and money on that
// profile and reads the outcome back from the service or from the profile's own getters. Requests
// finish asynchronously, so a test flushes or waits before it compares. The analytics test puts a
// recording wrapper between the profile and the real client and compares the events in the order
// they were sent.
class AchievementsTest : public ProfileTest {
protected:
    // The base set-up goes first: registration needs its `backend`, and the items go into its
    // `catalog`.
    void SetUp() override {
        ProfileTest::SetUp();
        RegisterSeededAchievements();
        AddHero(3, 2);
        // Ids 8 and 9 are what the hero cases equip, so a change here must be matched in the lists
        // passed to Hero().
        AddRarityItem(8, ItemData::ItemRarity::Epic);
        AddRarityItem(9, ItemData::ItemRarity::Legendary);
    }

    // The operators' registrations, as the seed of a new database has them.
    void RegisterSeededAchievements() {
        // A missing or malformed file makes the parse throw, so the test fails instead of running
        // with no achievements defined.
        std::ifstream file(online::DefaultSeedFolder() / "achievements.json");
        const nlohmann::json seed = nlohmann::json::parse(file);
        services::GameService& games = backend->Core().Games();
        // One counter serves both loops, so the leaderboards continue the numbering where the
        // achievements stop.
        int order = 0;
        for (const auto& entry : seed["achievements"]) {
            ASSERT_TRUE(
                games.DefineAchievement({entry["id"], entry["title"], entry["description"], entry["steps"]}, order++));
        }
        for (const auto& entry : seed["leaderboards"]) {
            ASSERT_TRUE(games.DefineLeaderboard({entry["id"], entry["title"]}, order++));
        }
    }

    // An item already in the catalog under the same id is replaced.
    void AddRarityItem(int id, ItemData::ItemRarity rarity) {
        auto item = std::make_shared<ItemData>();
        item->m_ID = id;
        item->m_stackSize = 1;
        item->m_rarity = rarity;
        catalog.items[id] = item;
    }

    // A profile on a device of its own, so its game-service player starts with nothing.
    PlayerProfile* FreshPlayer(std::shared_ptr<online::embedded::EmbeddedBackend>& client, bool signInToGames = true) {
        // The counter makes a new device id for each call: device-0, device-1 and so on within one
        // test.
        client = SecondDevice("device-" + std::to_string(m_devices++));
        PlayerProfile* made = MakeProfile(client);
        if (signInToGames) {
            made->InitGP();
            // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(WaitFor([&] { return made->IsAchievementsLoaded(); }));
        }
        return made;
    }

    // `items` are catalog ids. Fields not set here keep the defaults of HeroData.
    static std::shared_ptr<HeroData> Hero(int id, bool locked, int upgrades = 0, std::vector<int> items = {}) {
        auto hero = std::make_shared<HeroData>();
        hero->ID = id;
        hero->Locked = locked;
        hero->UpgradeLevel = upgrades;
        hero->m_equippedItems = std::move(items);
        return hero;
    }

    // What the game service holds for the client's player, after its queued requests.
    std::vector<online::AchievementState> ServiceStates(online::embedded::EmbeddedBackend& client) {
        FlushAll();
        auto states = client.Games().LoadAchievementsAsync();
        states.Wait();
        EXPECT_TRUE(states.IsCompletedSuccessfully()) << states.Error();
        // A failed read has already been reported above. The empty list lets the caller go on
        // without touching a result that does not exist.
        return states.IsCompletedSuccessfully() ? states.Result() : std::vector<online::AchievementState>{};
    }

    // A set, so the order in which the service lists its achievements has no effect on the
    // comparison.
    static std::set<std::string> Completed(const std::vector<online::AchievementState>& states) {
        std::set<std::string> done;
        for (const auto& state : states) {
            if (state.completed) {
                done.insert(state.id);
            }
        }
        return done;
    }

    // An id the service does not list gives -1, which cannot be mistaken for an achievement with 0
    // steps.
    static int Steps(const std::vector<online::AchievementState>& states, const std::string& id) {
        for (const auto& state : states) {
            if (state.id == id) {
                return state.currentSteps;
            }
        }
        return -1;
    }

    int m_devices = 0;
};

// The whole set of completed ids is compared, so a rule that completes one achievement too many
// fails just like one that completes too few.
TEST_F(AchievementsTest, EachRuleCompletesExactlyItsAchievements) {
    const struct {
        const char* what;
        int money;
        // 1600 completes both rating achievements. The 1000 in the other rows completes neither.
        int rating;
        // The lock counts differently by rule: epic gear on a locked hero completes nothing, while
        // upgrades of a locked hero still count.
        std::vector<std::shared_ptr<HeroData>> heroes;
        int mars;
        std::set<std::string> completed;
        // Steps come from upgrade levels: the hero upgraded twice gives 2, and rows without
        // upgrades expect 0.
        int armySteps;
    } cases[] = {
        {"10000 credits", 10000, 1000, {}, 0, {"achievement_am_i_rich"}, 0},
        {"100000 credits", 100000, 1000, {}, 0, {"achievement_am_i_rich", "achievement_actually_rich"}, 0},
        {"rating 1600", 0, 1600, {}, 0, {"achievement_fighter", "achievement_gladiator"}, 0},
        {"starting crew, hero 3 locked",
         0,
         1000,
         {Hero(0, false), Hero(1, false), Hero(2, false), Hero(3, true)},
         0,
         {},
         0},
        {"hero 3 unlocked", 0, 1000, {Hero(0, false), Hero(3, false)}, 0, {"achievement_team_building"}, 0},
        {"a locked hero upgraded twice", 0, 1000, {Hero(1, true, 2)}, 0, {"achievement_grade_my_upgrade"}, 2},
        {"legendary gear only", 0, 1000, {Hero(0, false, 0, {9})}, 0, {}, 0},
        {"epic gear", 0, 1000, {Hero(0, false, 0, {9, 8})}, 0, {"achievement_epic_gear"}, 0},
        {"epic gear on a locked hero", 0, 1000, {Hero(1, true, 0, {8})}, 0, {}, 0},
        {"Mars at 2", 0, 1000, {}, 2, {}, 0},
    };
    for (const auto& c : cases) {
        std::shared_ptr<online::embedded::EmbeddedBackend> client;
        // Unlocks and steps stay with the game-service player, so sharing one between rows would
        // carry completions from one row into the next.
        PlayerProfile* profile = FreshPlayer(client);
        profile->GetHeroesData().heroesData = c.heroes;
        profile->SetArenaRating(c.rating);
        profile->LocationLevels()[GalaxyLocation::Mars] = c.mars;
        profile->AddMoney(c.money);
        // The check comes after the last change, so it judges the complete row.
        profile->CheckAchievements();
        const auto states = ServiceStates(*client);
        EXPECT_EQ(Completed(states), c.completed) << c.what;
        EXPECT_EQ(Steps(states, "achievement_powerful_army"), c.armySteps) << c.what;
        // The steps are one more than the level: level 0 already gives 1 step and level 2 gives 3,
        // which is not yet enough to complete it.
        EXPECT_EQ(Steps(states, "achievement_defender_of_mars"), c.mars + 1) << c.what;
    }
}

TEST_F(AchievementsTest, ScoresAndTheLeaderboardFollowTheCheck) {
    std::shared_ptr<online::embedded::EmbeddedBackend> client;
    PlayerProfile* profile = FreshPlayer(client);
    SignUp(*profile, "leader");
    Load(*profile);
    profile->SetUserName("Vega");
    // Two seeded rivals: ranked by their stored rating under their chosen names.
    OperatorWrite("users/rival-a", R"({"username":"Nova Drift","arenaRating":1300})");
    OperatorWrite("users/rival-b", R"({"username":"Kestrel","arenaRating":900})");
    // The three heroes separate two sums. Army steps count every upgrade level, 0 + 1 + 3 = 4,
    // while team power leaves out the locked hero 5.
    profile->GetHeroesData().heroesData = {Hero(0, false), Hero(2, false, 1), Hero(5, true, 3)};
    // Set before the money, whose write runs the check. 1250 is enough for fighter but not for
    // gladiator.
    profile->SetArenaRating(1250);
    profile->SetMoney(100000);  // writing the credits runs the check
    // am_i_rich, actually_rich, fighter and grade_my_upgrade: 40 points once the answers are in.
    // The first answers start reloads while the check still sends its steps, so a
    // reload may show the unlocks before the steps: wait for both.
    const double armyProgress = 100.0 * 4 / 30;
    // 4 of 30 steps is about 13.33 percent, a fraction that a double cannot hold exactly, hence
    // the small tolerance.
    ASSERT_TRUE(WaitFor([&] {
        return profile->AchievementsScore() == 40 &&
               std::abs(profile->GetAchievementProgress("achievement_powerful_army") - armyProgress) < 1e-9;
    })) << profile->AchievementsScore();
    EXPECT_TRUE(profile->IsAchievementUnlocked("achievement_fighter"));
    EXPECT_FALSE(profile->IsAchievementUnlocked("achievement_gladiator"));
    EXPECT_DOUBLE_EQ(profile->GetAchievementProgress("achievement_powerful_army"), armyProgress);
    // Fatal, because the next line dereferences the description.
    ASSERT_TRUE(profile->GetAchievementDescription("achievement_fighter"));
    EXPECT_EQ(profile->GetAchievementDescription("achievement_fighter")->title, "Fighter");
    EXPECT_FALSE(profile->GetAchievementDescription("no_such_achievement"));

    // Team power counts the unlocked heroes only: (1 * 100) + (1 * 100 + 500).
    profile->LoadLeaderboard("leaderboard_team_power");
    ASSERT_TRUE(WaitFor([&] { return profile->IsLeaderboardLoaded(); }));
    // A copy, so opening the rating table further down cannot change the values compared here.
    const LeaderboardTable power = profile->LeaderboardData();
    ASSERT_EQ(power.aroundPlayer.size(), 1u);
    EXPECT_TRUE(power.aroundPlayer[0].isPlayer);
    EXPECT_EQ(power.aroundPlayer[0].score, 700);

    profile->OpenLeaderboard();
    EXPECT_EQ(flow.leaderboardScreens, 1);
    ASSERT_TRUE(WaitFor([&] { return profile->IsLeaderboardLoaded(); }));
    const LeaderboardTable rating = profile->LeaderboardData();
    // The id shows that the wait ended on the rating table and not on the power table loaded
    // before it.
    EXPECT_EQ(rating.leaderboardId, "leaderboard_arena_rating");
    EXPECT_LE(rating.top.size(), 10u);
    ASSERT_FALSE(rating.aroundPlayer.empty());
    // Starts at 1 because each row is compared with the one before it. Equal scores are allowed.
    for (std::size_t i = 1; i < rating.top.size(); ++i) {
        EXPECT_GE(rating.top[i - 1].score, rating.top[i].score);
    }
    // The player's own row must appear exactly once among the rows around the player.
    int players = 0;
    for (const LeaderboardRow& row : rating.aroundPlayer) {
        players += row.isPlayer ? 1 : 0;
        if (row.isPlayer) {
            EXPECT_EQ(row.score, 1250);
        }
    }
    EXPECT_EQ(players, 1);
    std::vector<std::string> names;
    // Joining name and score lets one comparison check the order, the names and the ratings
    // together.
    for (const LeaderboardRow& row : rating.top) {
        names.push_back(row.name + " " + std::to_string(row.score));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Nova Drift 1300", "Vega 1250", "Kestrel 900"}));
}

// Heroes, rating and money here would complete several achievements for a signed-in player, so an
// empty result shows that the check sent nothing.
TEST_F(AchievementsTest, WithoutTheGameServiceNothingIsSent) {
    std::shared_ptr<online::embedded::EmbeddedBackend> client;
    PlayerProfile* profile = FreshPlayer(client, false);
    profile->GetHeroesData().heroesData = {Hero(3, false, 2, {8})};
    profile->SetArenaRating(2100);
    profile->SetMoney(200000);
    profile->OpenLeaderboard();
    EXPECT_EQ(flow.leaderboardScreens, 0);
    // Gives any request sent by mistake time to arrive before the service is read.
    Settle();
    profile->InitGP();  // signs in only now, and reads what the service holds
    ASSERT_TRUE(WaitFor([&] { return profile->IsAchievementsLoaded(); }));
    EXPECT_EQ(Completed(ServiceStates(*client)), std::set<std::string>{});
    auto own = client->Games().LoadPlayerCenteredScoresAsync("leaderboard_arena_rating", 1);
    own.Wait();
    ASSERT_TRUE(own.IsCompletedSuccessfully()) << own.Error();
    // The rating of 2100 was not submitted either, so the player has no score of their own on the
    // board.
    EXPECT_FALSE(own.Result().player);
}

// Hands every event on to the real intake and keeps what was sent.
class RecordingAnalytics : public online::AnalyticsClient {
public:
    explicit RecordingAnalytics(online::AnalyticsClient& inner) : m_inner(inner) {}
    // The name is copied because a string_view does not own its text. The task is kept as well as
    // returned, so the test can wait for the intake's answer.
    online::Task<online::Unit> LogEvent(std::string_view event, const nlohmann::json& parameters) override {
        sent.emplace_back(std::string(event), parameters);
        tasks.push_back(m_inner.LogEvent(event, parameters));
        return tasks.back();
    }
    std::vector<std::pair<std::string, nlohmann::json>> sent;
    // Parallel to `sent`: both grow by one in each call, so tasks[i] is the answer to sent[i].
    std::vector<online::Task<online::Unit>> tasks;

private:
    // Only a reference: the wrapped client must outlive this object, which RecordingBackend
    // ensures by holding its owner.
    online::AnalyticsClient& m_inner;
};

// Passes everything through to the wrapped back end except Analytics(), which hands out the
// recorder.
class RecordingBackend : public online::Backend {
public:
    explicit RecordingBackend(std::shared_ptr<online::Backend> inner)
        : m_inner(std::move(inner)), analytics(m_inner->Analytics()) {}
    online::Task<online::DependencyStatus> CheckAndFixDependenciesAsync() override {
        return m_inner->CheckAndFixDependenciesAsync();
    }
    online::AuthService& Auth() override { return m_inner->Auth(); }
    online::DatabaseReference RootReference() override { return m_inner->RootReference(); }
    online::GameServiceClient& Games() override { return m_inner->Games(); }
    online::AnalyticsClient& Analytics() override { return analytics; }

private:
    // Must stay declared before `analytics`: members are initialised in declaration order, and
    // `analytics` is built from this pointer after the constructor's argument has been moved away.
    std::shared_ptr<online::Backend> m_inner;

public:
    RecordingAnalytics analytics;
};

TEST_F(AchievementsTest, AnalyticsEventsCarryTheirExactParameters) {
    auto recording = std::make_shared<RecordingBackend>(backend);
    PlayerProfile* profile = MakeProfile(recording);
    SignUp(*profile, "counted");  // sign_up {method: email}
    profile->SignIn("counted@example.com", "correct horse");
    // Waiting here fixes the place of the login event, second in the list, before the level events
    // follow.
    ASSERT_TRUE(WaitFor([&] { return !profile->IsSigningIn(); }));  // login
    profile->LevelStartEvent("level_Mars_2");
    profile->LevelEndEvent("level_Mars_2", true);
    profile->LevelEndEvent("level_Forge_0", false);
    profile->TutorialBeginEvent();
    profile->TutorialEndEvent();
    profile->MoneyEarnEvent(250);
    profile->MoneySpendEvent(1200, "hero_upgrade_3");

    using json = nlohmann::json;
    // The full list is compared in order, so a missing, extra or swapped event fails. The success
    // flag is expected as the text "True" or "False", not as a JSON boolean.
    const std::vector<std::pair<std::string, json>> expected = {
        {"sign_up", json{{"method", "email"}}},
        {"login", json::object()},
        {"level_start", json{{"level_name", "level_Mars_2"}}},
        {"level_end", json{{"level_name", "level_Mars_2"}, {"success", "True"}}},
        {"level_end", json{{"level_name", "level_Forge_0"}, {"success", "False"}}},
        {"tutorial_begin", json::object()},
        {"tutorial_complete", json::object()},
        {"earn_virtual_currency", json{{"value", 250}, {"virtual_currency_name", "soft"}}},
        {"spend_virtual_currency",
         json{{"item_name", "hero_upgrade_3"}, {"value", 1200}, {"virtual_currency_name", "soft"}}},
    };
    EXPECT_EQ(recording->analytics.sent, expected);
    FlushAll();
    // Recording an event only proves that it was sent. This loop also requires the real intake to
    // accept each one, and names the event that was refused.
    for (std::size_t i = 0; i < recording->analytics.tasks.size(); ++i) {
        recording->analytics.tasks[i].Wait();
        EXPECT_TRUE(recording->analytics.tasks[i].IsCompletedSuccessfully())
            << recording->analytics.sent[i].first << ": " << recording->analytics.tasks[i].Error();
    }
}

}  // namespace
}  // namespace profile_testing
