/*
 * Runs the operator commands in-process against a seeded service core and checks what they print
 * and what they leave stored. Run stands in for the terminal: it hands a command the fixture's
 * core and string streams, and returns the status with the text. In the cases here 0 means done,
 * and 1 means refused, not found or given no input. The tests first put accounts, fights or events
 * into the core, then run a command and check its effect through JsonAt, a watch, a sign-in or the
 * printed rows. Elapsed fight time and days come from advancing the fixture's clock.
 */
#include <chrono>
#include <sstream>
#include <thread>

#include "services/admin/AdminCommands.h"
#include "tests/services/ServiceFixture.h"

namespace services::testing {
namespace {

class AdminCommandsTest : public ServiceTest {
protected:
    // Tests read balance values they never write, such as initArenaRating 1000, so the core must
    // be reopened on the seed folder first.
    void SetUp() override { Reopen(SeedFolder()); }

    // Runs one command; its status, and what it printed.
    template <class Command>
    std::pair<int, std::string> Run(Command command, const std::string& input = "") {
        std::ostringstream out;
        std::ostringstream err;
        // With the default input, a command that asks for a line meets the end of input at once.
        std::istringstream in(input);
        const int status = command(*m_core, admin::AdminIo{out, err, in});
        // Normal output comes first and errors after it, whatever order they were written in, so
        // checks look for pieces of text and not for positions.
        return {status, out.str() + err.str()};
    }
};

TEST_F(AdminCommandsTest, BalanceAndRewardsAreShownAndReplacedUnderTheRules) {
    auto [shown, balance] =
        Run([](ServiceCore& core, admin::AdminIo io) { return admin::ShowNode(core, "balance", io); });
    EXPECT_EQ(shown, 0);
    EXPECT_NE(balance.find("challengesCurrencyBase"), std::string::npos);

    Recorder watcher;
    ASSERT_TRUE(Db().Watch(Caller::Anonymous(), "balance/challengesCurrencyBase", watcher.Callback()));
    auto set = Run([](ServiceCore& core, admin::AdminIo io) {
        return admin::SetNode(core, "balance/challengesCurrencyBase", "120", io);
    });
    EXPECT_EQ(set.first, 0) << set.second;
    // The recorder is filled by deliveries, so it is read after those already under way have
    // arrived.
    Db().WaitForDeliveries();
    EXPECT_EQ(watcher.Values().back(), "120");  // a running game's watch sees the retune

    // One refused write: where it goes, the JSON sent, and a piece of the text that must be
    // printed.
    struct Case {
        const char* path;
        const char* json;
        const char* says;
    };
    // The status is 1 for text that does not parse as well as for JSON that breaks a node's rules,
    // so the printed words tell the two apart. The last case is a reward entry with nothing but
    // its itemID.
    for (const Case& c :
         {Case{"balance", "{not json", "not valid JSON"}, Case{"balance/challengesCurrencyBase", "\"many\"", "refused"},
          Case{"dailyRewards", R"({"items":[{"itemID":1}]})", "refused"}}) {
        auto [status, text] =
            Run([&](ServiceCore& core, admin::AdminIo io) { return admin::SetNode(core, c.path, c.json, io); });
        EXPECT_EQ(status, 1) << c.json;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}

TEST_F(AdminCommandsTest, APartialBalanceFileSetsItsFieldsAndKeepsTheOthers) {
    auto set = Run([](ServiceCore& core, admin::AdminIo io) {
        return admin::SetBalance(core, R"({"ratingPerVictoryMin":20,"expModArena":1.5})", io);
    });
    EXPECT_EQ(set.first, 0) << set.second;
    EXPECT_EQ(JsonAt("balance/ratingPerVictoryMin"), "20");
    EXPECT_EQ(JsonAt("balance/expModArena"), "1.5");
    // These two fields are not in the file that was set: a write that replaced the whole node
    // would lose them.
    EXPECT_EQ(JsonAt("balance/initArenaRating"), "1000");
    EXPECT_EQ(JsonAt("balance/initialCurrencyCount"), "1500");
    // Not an object, an object with no fields, a field of the wrong type, and a field the balance
    // does not have.
    for (const char* bad : {"[1,2]", "{}", R"({"ratingPerVictoryMin":"many"})", R"({"unknownValue":1})"}) {
        auto refused = Run([bad](ServiceCore& core, admin::AdminIo io) { return admin::SetBalance(core, bad, io); });
        EXPECT_EQ(refused.first, 1) << bad;
        EXPECT_NE(refused.second.find("refused"), std::string::npos) << refused.second;
    }
    // Still the 20 from the accepted file: the refused "many" for the same field left no trace.
    EXPECT_EQ(JsonAt("balance/ratingPerVictoryMin"), "20");
}

TEST_F(AdminCommandsTest, ABalanceSetByAnotherProcessReachesTheRunningServicesWatchers) {
    Recorder watcher;
    ASSERT_TRUE(Db().Watch(Caller::Anonymous(), "balance/ratingPerVictoryMin", watcher.Callback()));
    // starsquad-admin: services of its own on the same storage.
    ServiceOptions options = TestOptions(m_folder, m_clock, m_database.Url());
    auto admin = ServiceCore::Open(options);
    ASSERT_TRUE(admin) << admin.Message();
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    ASSERT_EQ(admin::SetBalance(*admin.Value(), R"({"ratingPerVictoryMin":25})", admin::AdminIo{out, err, in}), 0)
        << err.str();
    // The change has to cross from one core to the other, so the test looks every 20 ms and gives
    // up after 5 s. The steady clock keeps that limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (watcher.Values().back() != "25" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(watcher.Values().back(), "25") << "within about a second";
}

TEST_F(AdminCommandsTest, ArenaResultsAreListedAndReverted) {
    const Caller cheat = SignUp("cheat");
    const Caller victim = SignUp("victim");
    // Both accounts start at a known 1000, so the victim's rating can be checked exactly once the
    // fight is reverted.
    for (const Caller& c : {cheat, victim}) {
        ASSERT_TRUE(Db().SetJson(Caller::Operator(), "users/" + c.Uid(), R"({"username":"x","arenaRating":1000})"));
    }
    // A fight can be started against an opponent the arena has offered, so the search comes first;
    // its range of 0 to 5000 takes in the victim's 1000.
    ASSERT_TRUE(m_core->Arenas().FindOpponents(cheat, 0, 5000, 20));
    ASSERT_TRUE(m_core->Arenas().StartFight(cheat, "claimed", victim.Uid()));
    // Moves the clock by exactly the default minimum fight length, without which the win would
    // come too soon to be accepted.
    m_clock->Advance(ArenaLimits{}.minFightMs);
    ASSERT_TRUE(m_core->Arenas().FinishFight(cheat, "claimed", Verdict(true)));

    auto listed = Run(
        [](ServiceCore& core, admin::AdminIo io) { return admin::ListArenaResults(core, "cheat@example.com", io); });
    EXPECT_EQ(listed.first, 0) << listed.second;
    // The search starts in the middle of the result's key, which ends in the fight's name. The row
    // shows equal and opposite numbers, 15 and -15, for the two players.
    EXPECT_NE(listed.second.find("_claimed\t" + victim.Uid() + "\twon\t15\t-15\t10\tno"), std::string::npos)
        << listed.second;
    // An empty list of names takes in the account's results as a whole, here the one fight.
    auto reverted = Run([](ServiceCore& core, admin::AdminIo io) {
        return admin::RevertArenaResults(core, "cheat@example.com", {}, io);
    });
    EXPECT_EQ(reverted.first, 0) << reverted.second;
    EXPECT_NE(reverted.second.find("reverted 1 arena result(s)"), std::string::npos);
    EXPECT_EQ(JsonAt("users/" + victim.Uid() + "/arenaRating"), "1000");
    // A name that matches no result is a failure, not a success that reverted nothing.
    EXPECT_EQ(Run([](ServiceCore& core, admin::AdminIo io) {
                  return admin::RevertArenaResults(core, "cheat@example.com", {"unknown"}, io);
              }).first,
              1);

    // A log that does not replay is listed beside the results.
    ASSERT_TRUE(m_core->Arenas().StartFight(cheat, "forged", victim.Uid()));
    // The second fight began at the clock's new time, so it needs a full minimum length of its
    // own.
    m_clock->Advance(ArenaLimits{}.minFightMs);
    EXPECT_FALSE(m_core->Arenas().FinishFight(cheat, "forged", nlohmann::json::object()));
    auto refused = Run(
        [](ServiceCore& core, admin::AdminIo io) { return admin::ListArenaRefusals(core, "cheat@example.com", io); });
    EXPECT_EQ(refused.first, 0) << refused.second;
    EXPECT_NE(refused.second.find("_forged\t" + victim.Uid() + "\tInvalidArgument\tThe arena fight does not replay"),
              std::string::npos)
        << refused.second;
}

TEST_F(AdminCommandsTest, AccountsAreFoundTheirClaimsReleasedAndPasswordsReset) {
    const Caller owen = SignUp("owen");
    // The online flag together with the device id is the claim that ReleaseClaim has to clear
    // further down.
    ASSERT_TRUE(Db().SetJson(owen, "users/" + owen.Uid(), R"({"online":true,"deviceId":"d1"})"));

    auto listed = Run([](ServiceCore& core, admin::AdminIo io) { return admin::ListAccounts(core, 0, 100, io); });
    EXPECT_NE(listed.second.find("owen@example.com"), std::string::npos);
    // The address was signed up in lower case; the lookup must not depend on case.
    auto found =
        Run([](ServiceCore& core, admin::AdminIo io) { return admin::FindAccount(core, "OWEN@example.com", io); });
    EXPECT_NE(found.second.find("online: true"), std::string::npos) << found.second;
    EXPECT_EQ(
        Run([](ServiceCore& core, admin::AdminIo io) { return admin::FindAccount(core, "nobody@x.org", io); }).first,
        1);

    EXPECT_EQ(Run([](ServiceCore& core, admin::AdminIo io) {
                  return admin::ReleaseClaim(core, "owen@example.com", io);
              }).first,
              0);
    EXPECT_EQ(JsonAt("users/" + owen.Uid() + "/online"), "false");

    // No input means no new password, and the command must fail instead of setting an empty one.
    auto noPassword =
        Run([](ServiceCore& core, admin::AdminIo io) { return admin::ResetPassword(core, "owen@example.com", io); });
    EXPECT_EQ(noPassword.first, 1);
    auto reset =
        Run([](ServiceCore& core, admin::AdminIo io) { return admin::ResetPassword(core, "owen@example.com", io); },
            "battery staple\n");
    EXPECT_EQ(reset.first, 0) << reset.second;
    EXPECT_FALSE(m_core->Accounts().SignIn("owen@example.com", "correct horse"));
    // The line end that closed the typed password is not part of it.
    EXPECT_TRUE(m_core->Accounts().SignIn("owen@example.com", "battery staple"));
}

TEST_F(AdminCommandsTest, AnalyticsCountsPerDayAndLeaderboards) {
    const Caller pia = SignUp("pia");
    ASSERT_TRUE(m_core->Events().LogEvent(pia, "login", {{"method", "email"}}));
    // 86,400,000 ms is one full day, so one login falls on the first day and two on the next.
    m_clock->Advance(86'400'000);
    ASSERT_TRUE(m_core->Events().LogEvent(pia, "login", {{"method", "email"}}));
    ASSERT_TRUE(m_core->Events().LogEvent(pia, "login", {{"method", "email"}}));
    auto [status, table] =
        Run([](ServiceCore& core, admin::AdminIo io) { return admin::CountEvents(core, "login", 2, io); });
    EXPECT_EQ(status, 0);
    // The tab and the line end enclose the whole last column, so a count of 11 or a digit in a
    // date cannot match.
    EXPECT_NE(table.find("\t1\n"), std::string::npos) << table;
    EXPECT_NE(table.find("\t2\n"), std::string::npos) << table;

    // Checks that the command succeeds for this board name; the rows it prints are not examined.
    auto board = Run([](ServiceCore& core, admin::AdminIo io) {
        return admin::ShowLeaderboard(core, "leaderboard_arena_rating", 5, io);
    });
    EXPECT_EQ(board.first, 0) << board.second;
}

}  // namespace
}  // namespace services::testing
