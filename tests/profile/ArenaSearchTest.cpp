// The opponent search, the fight's result and the player cards, on the real
// embedded services.

#include <gtest/gtest.h>

#include <limits>
#include <mutex>

#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

// The embedded back end, with an arena that records each search's window
// and can fail, cancel or hold the first ones.
class RecordingArena final : public online::ArenaClient {
public:
    // Pass asks the real arena, Fail and Cancel end the read at once, and Hold leaves it pending
    // until the test completes it through `held`.
    enum class Outcome { Pass, Fail, Cancel, Hold };

    // Keeps only a reference, so the real arena must outlive this object.
    explicit RecordingArena(online::ArenaClient& real) : m_real(real) {}

    // The window is recorded before the outcome is chosen, so failed, cancelled and held searches
    // show up in Windows() too.
    online::Task<online::DataSnapshot> FindOpponentsAsync(std::int64_t low, std::int64_t high,
                                                          std::size_t limit) override {
        // Guards `windows`, which a test may poll while a search is still running.
        std::lock_guard lock(m_mutex);
        windows.emplace_back(low, high);
        const Outcome outcome = outcomes.empty() ? Outcome::Pass : outcomes.front();
        // Each scripted outcome serves one search. With {Fail, Cancel, Hold}, the fourth search
        // finds the list empty and passes.
        if (!outcomes.empty()) {
            outcomes.erase(outcomes.begin());
        }
        online::TaskSource<online::DataSnapshot> source;
        switch (outcome) {
            case Outcome::Pass:
                return m_real.FindOpponentsAsync(low, high, limit);
            case Outcome::Fail:
                source.SetError("the network dropped");
                break;
            case Outcome::Cancel:
                source.SetCanceled();
                break;
            case Outcome::Hold:
                // The stored copy controls the same task that is returned below, so a result set
                // on it later reaches the waiting search.
                held.push_back(source);
                break;
        }
        return source.GetTask();
    }
    online::Task<std::uint64_t> StartFightAsync(const std::string& id, const std::string& opponent) override {
        return m_real.StartFightAsync(id, opponent);
    }
    online::Task<online::ArenaFightResult> FinishFightAsync(const std::string& id, const std::string& log) override {
        return m_real.FinishFightAsync(id, log);
    }
    online::Task<std::vector<online::ArenaFightRecord>> HistoryAsync() override { return m_real.HistoryAsync(); }
    online::Task<std::string> FightLogAsync(const std::string& attacker, const std::string& key) override {
        return m_real.FightLogAsync(attacker, key);
    }
    // Returns a copy made under the lock, so the caller can compare it while further searches are
    // recorded.
    std::vector<std::pair<std::int64_t, std::int64_t>> Windows() {
        std::lock_guard lock(m_mutex);
        return windows;
    }

    // Taken from the front, one for each search. Searches beyond the end of the list go to the
    // real arena.
    std::vector<Outcome> outcomes;
    std::vector<online::TaskSource<online::DataSnapshot>> held;

private:
    online::ArenaClient& m_real;
    std::mutex m_mutex;
    std::vector<std::pair<std::int64_t, std::int64_t>> windows;
};

// Passes every service through unchanged except Arena(), which returns the recorder.
class ArenaBackend final : public online::Backend {
public:
    explicit ArenaBackend(std::shared_ptr<online::Backend> real) : m_real(std::move(real)), arena(m_real->Arena()) {}
    online::Task<online::DependencyStatus> CheckAndFixDependenciesAsync() override {
        return m_real->CheckAndFixDependenciesAsync();
    }
    online::AuthService& Auth() override { return m_real->Auth(); }
    online::DatabaseReference RootReference() override { return m_real->RootReference(); }
    online::GameServiceClient& Games() override { return m_real->Games(); }
    online::AnalyticsClient& Analytics() override { return m_real->Analytics(); }
    online::ArenaClient& Arena() override { return arena; }

private:
    // Declared before `arena`, which is constructed from it, and keeps the real services alive for
    // the recorder's reference.
    std::shared_ptr<online::Backend> m_real;

public:
    RecordingArena arena;
};

// The upper end of the widest window, 2147483647. It is held in 64 bits to match the type of the
// recorded windows.
constexpr std::int64_t Highest = std::numeric_limits<std::int32_t>::max();

class ArenaSearchTest : public ProfileTest {
protected:
    // A signed-in, loaded profile whose stored rating is `rating`.
    PlayerProfile* Player(int rating) {
        // A new wrapper for each player, so the recorded windows start empty.
        arenaBackend = std::make_shared<ArenaBackend>(backend);
        PlayerProfile* profile = MakeProfile(arenaBackend);
        SignUp(*profile, "me");
        Load(*profile);
        // As earlier fights left it.
        OperatorWrite("users/" + profile->UserId() + "/arenaRating", std::to_string(rating));
        // The profile was loaded before the operator's write, so its own copy is set to the same
        // value as the store.
        profile->SetArenaRating(rating);
        return profile;
    }
    // A rival account that never signs in.
    std::string Rival(const std::string& name, int rating, std::string uid = "") {
        // Without an id the account becomes "rival-" plus the name. Names that do not fit in a
        // database path need an explicit one.
        uid = uid.empty() ? "rival-" + name : uid;
        // The name is pasted into the JSON unescaped, so it must not contain quotes or
        // backslashes.
        OperatorWrite("users/" + uid, R"({"username":")" + name + R"(","arenaRating":)" + std::to_string(rating) +
                                          R"(,"achievementsScore":30,"SquadData":{"squadHeroes":[-1,2,-1]},
                                             "HeroesData":{"heroesData":[{"ID":2,"Level":4,"SkillLevels":[2,1,1,1]}]}})");
        return uid;
    }
    // Keeps the order of the search result, which the tests compare as well.
    std::vector<std::string> Names(const PlayerProfile& profile) {
        std::vector<std::string> names;
        for (const OpponentData& o : profile.CurrArenaOpponents()) {
            names.push_back(o.name);
        }
        return names;
    }
    // True means that the search has ended, not that it found anyone: a search that runs out of
    // windows also returns true.
    bool Search(PlayerProfile& profile, int gap) {
        profile.TryGetArenaOpponents(gap);
        return WaitFor([&] { return !profile.IsArenaOpponentsLoading(); });
    }

    // Null until Player() has been called.
    std::shared_ptr<ArenaBackend> arenaBackend;
};

// The gap doubles until a window holds another player. From 1000 with gap 100, a rival at 1400 is
// found in the third window, 600 to 1400, whose ends are inclusive.
TEST_F(ArenaSearchTest, TheNarrowestWindowWithAnotherPlayerGivesItsLowestFiveAscending) {
    struct Case {
        const char* name;
        int own;
        std::vector<std::pair<const char*, int>> rivals;
        std::vector<std::string> expected;
        std::vector<std::pair<std::int64_t, std::int64_t>> windows;
    };
    // At rating 50 the lower end would be -50 and is cut to 0, so 151 lies just outside 0 to 150.
    // In the last case the five lowest are A, B, C, the own account at 1000 and D. Dropping the
    // own account leaves four names, and E is not read to fill the gap.
    const std::vector<Case> cases = {
        {"two in the first window",
         1000,
         {{"Low", 950}, {"High", 1020}, {"Far", 1400}},
         {"Low", "High"},
         {{900, 1100}}},
        {"only the own account near", 1000, {{"Far", 1400}}, {"Far"}, {{900, 1100}, {800, 1200}, {600, 1400}}},
        {"the window starts at 0", 50, {{"Zero", 0}, {"Hi", 151}}, {"Zero"}, {{0, 150}}},
        {"five read, the own among them",
         1000,
         {{"A", 960}, {"B", 970}, {"C", 980}, {"D", 1010}, {"E", 1020}, {"F", 1030}},
         {"A", "B", "C", "D"},
         {{900, 1100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases.front()) {  // each case on fresh services
            TearDown();
            SetUp();
        }
        // Comes after the renewed set-up, because Player() wraps the `backend` that is current at
        // that moment.
        PlayerProfile* profile = Player(c.own);
        for (const auto& [name, rating] : c.rivals) {
            Rival(name, rating);
        }
        ASSERT_TRUE(Search(*profile, 100));
        EXPECT_TRUE(profile->ArenaOpponentsLoaded());
        EXPECT_EQ(Names(*profile), c.expected);
        // The exact list also shows that no wider window is tried once one has given an opponent.
        EXPECT_EQ(arenaBackend->arena.Windows(), c.windows);
    }
}

TEST_F(ArenaSearchTest, AnOpponentRecordCarriesTheAccountsSquadAndHeroes) {
    PlayerProfile* profile = Player(1000);
    // The name contains a slash, which would split the database path if the id were derived from
    // it, so this rival gets its own id.
    const std::string uid = Rival("Nova <b>Drift</b>", 990, "rival-tagged");
    ASSERT_TRUE(Search(*profile, 100));
    const std::vector<OpponentData> found = profile->CurrArenaOpponents();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].userID, uid);
    // The tags come back exactly as stored; the search does not strip them.
    EXPECT_EQ(found[0].name, "Nova <b>Drift</b>");
    EXPECT_EQ(found[0].rating, 990);
    EXPECT_EQ(found[0].achievementsScore, 30);
    EXPECT_EQ(found[0].squadInfo.squadHeroes, (std::vector<int>{-1, 2, -1}));
    // Fatal, because the next line reads through this pointer.
    ASSERT_TRUE(found[0].heroesData.heroesData);
    EXPECT_EQ((*found[0].heroesData.heroesData)[0]->Level, 4);
}

// The gaps run 100, 200, 400 and 800. The first read fails, the second is cancelled, the third is
// held and then answered empty, and the fourth reaches the real arena.
TEST_F(ArenaSearchTest, FailedAndCancelledReadsDoubleTheGapAndASearchUnderWayIsJoined) {
    PlayerProfile* profile = Player(1000);
    Rival("Far", 1400);
    using Outcome = RecordingArena::Outcome;
    arenaBackend->arena.outcomes = {Outcome::Fail, Outcome::Cancel, Outcome::Hold};
    profile->TryGetArenaOpponents(100);
    // Three recorded windows mean that the held read has begun, so the search is certainly still
    // under way for the second request.
    ASSERT_TRUE(WaitFor([&] { return arenaBackend->arena.Windows().size() == 3; }));
    EXPECT_TRUE(profile->IsArenaOpponentsLoading());
    profile->TryGetArenaOpponents(100);
    // One frame gives a wrongly started second search the chance to show itself as a fourth
    // window.
    engine->RunFrame(0.016f);
    EXPECT_EQ(arenaBackend->arena.Windows().size(), 3u) << "a second request joins the search under way";
    // The held read finds nobody: the search goes on with the next gap.
    arenaBackend->arena.held.front().SetResult(online::DataSnapshot());
    ASSERT_TRUE(WaitFor([&] { return profile->ArenaOpponentsLoaded(); }));
    // The third window would cover the rival at 1400, but its held answer was empty, so only 200
    // to 1800 finds him.
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {900, 1100}, {800, 1200}, {600, 1400}, {200, 1800}};
    EXPECT_EQ(arenaBackend->arena.Windows(), expected);
    EXPECT_EQ(Names(*profile), std::vector<std::string>{"Far"});
}

TEST_F(ArenaSearchTest, AloneTheSearchStopsOnceTheWindowHoldsEveryRating) {
    PlayerProfile* profile = Player(1000);
    ASSERT_TRUE(Search(*profile, 100));
    EXPECT_TRUE(profile->ArenaSearchExhausted());
    EXPECT_FALSE(profile->ArenaOpponentsLoaded());
    const auto windows = arenaBackend->arena.Windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.back(), std::make_pair(std::int64_t{0}, Highest));
    // With gap 100 the upper end first passes the limit after 25 doublings (1000 + 100 * 2^25),
    // which makes 26 windows with the first one.
    EXPECT_LE(windows.size(), 26u);
    // Failing reads stop at the same window.
    arenaBackend->arena.outcomes.assign(40, RecordingArena::Outcome::Fail);
    // Forty scripted failures are more than the 26 windows a search can need, so no read of this
    // search reaches the real arena.
    ASSERT_TRUE(Search(*profile, 100));
    EXPECT_TRUE(profile->ArenaSearchExhausted());
    EXPECT_EQ(arenaBackend->arena.Windows().back(), std::make_pair(std::int64_t{0}, Highest));
}

TEST_F(ArenaSearchTest, AFightsResultChangesBothStoredRatingsAndTheOwnFollowsTheStore) {
    PlayerProfile* profile = Player(1000);
    const std::string rival = Rival("Rival", 1400);
    // A gap of 500 covers 500 to 1500, so the first window already holds the rival at 1400.
    ASSERT_TRUE(Search(*profile, 500));
    const OpponentData opponent = profile->CurrArenaOpponents().at(0);
    profile->BeginArenaFight(opponent);
    // Another player's fight lowers the rival meanwhile.
    FlushAll();
    // The opponent copied from the search still says 1400. Ending at 1340 and not 1360 proves that
    // the change is applied to the stored rating.
    OperatorWrite("users/" + rival + "/arenaRating", "1380");
    // The battle flow's victory: +40 for the player, -40 for the opponent,
    // sent with the fight's log (here one the test's referee settles as won).
    profile->SetArenaRating(profile->ArenaRating() + 40);
    // Set before the rating change is reported, since that report sends the log along.
    profile->SetArenaFightLog(R"({"won":true})");
    profile->ChangeOpponentRating(opponent, -40);
    ASSERT_TRUE(WaitFor([&] { return Stored(*profile, "arenaRating") == 1040; }));
    EXPECT_EQ(backend->Core().Db().Read(services::Caller::Operator(), "users/" + rival + "/arenaRating")->JsonText(),
              "1340");
    // Once per fight: a second report changes nothing.
    profile->ChangeOpponentRating(opponent, -40);
    // Lets a wrongly repeated report reach the store before the ratings are read again.
    Settle();
    EXPECT_EQ(Stored(*profile, "arenaRating"), 1040);
    EXPECT_EQ(profile->ArenaRating(), 1040);
}

// A fight the services cannot replay for want of the same content leaves
// the ratings and tells the player, once, to update the game.
TEST_F(ArenaSearchTest, AFightOnOtherContentAsksThePlayerToUpdateTheGame) {
    PlayerProfile* profile = Player(1000);
    Rival("Rival", 1000);
    ASSERT_TRUE(Search(*profile, 500));
    const OpponentData opponent = profile->CurrArenaOpponents().at(0);
    profile->BeginArenaFight(opponent);
    profile->SetArenaFightLog(R"({"content":"other"})");
    profile->ChangeOpponentRating(opponent, -20);
    std::string notice;
    // Taking the notice also clears it, so the condition keeps the text in `notice`; a second take
    // after the wait would find nothing.
    ASSERT_TRUE(WaitFor([&] {
        notice = profile->TakeArenaNotice();
        return !notice.empty();
    }));
    EXPECT_NE(notice.find("update the game"), std::string::npos) << notice;
    EXPECT_EQ(profile->TakeArenaNotice(), "") << "told once";
    // The reported -20 must not reach the store when the fight could not be settled.
    EXPECT_EQ(Stored(*profile, "arenaRating"), 1000);
}

TEST_F(ArenaSearchTest, APlayerCardIsReadOnDemand) {
    PlayerProfile* profile = Player(1000);
    const std::string uid = Rival("Card", 1234);
    profile->GetPlayerInfo(uid);
    ASSERT_TRUE(WaitFor([&] { return profile->IsPlayerInfoLoaded(); }));
    EXPECT_EQ(profile->CurrPlayerInfo().name, "Card");
    EXPECT_EQ(profile->CurrPlayerInfo().rating, 1234);
    profile->GetPlayerInfo("nobody-here");
    // There is no flag to wait for when no card is found, so the test lets all requests finish.
    // The flag was up from the first card and has to be down again.
    Settle();
    EXPECT_FALSE(profile->IsPlayerInfoLoaded()) << "an account without a card leaves the flag down";
}

}  // namespace
}  // namespace profile_testing
