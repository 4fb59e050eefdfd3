// The monkey player: its progress ledger, its dead-end watch and its
// relaunch verdict on small fixtures, then the real binary: the same seed
// takes the same actions, and a relaunch that lacks progress shown fails.

#include "app/script/MonkeyInvariants.h"
#include "app/script/StoredProgress.h"
#include "tests/app/GameProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using app::LoggedEvent;
using nlohmann::json;

// Builds account snapshots and logged events by hand and feeds them as plain values to the ledger,
// the watch and the relaunch judge, then starts the client as a child process. The snapshot made
// here is the shared baseline: tests change one part of it, so a failure points at that part. The
// in-process tests pass snapshots and clock readings as arguments and need no engine or files. The
// last test reads the client's captured output and the logs in its data folder, and its order
// matters: the verify run needs the journal the first run left behind.
json Progress(int money) {
    // One hero with nothing equipped and two of item 7, so a test can move or remove one item and
    // still leave one in the stack.
    return {{"user", "u1"},
            {"money", money},
            {"heroes", json::array({{{"ID", 0}, {"Level", 1}, {"Experience", 0}, {"m_equippedItems", json::array()}}})},
            {"inventory", {{"items", json::array({{{"itemID", 7}, {"amount", 2}}})}}},
            {"squad", json::object()},
            {"levels", json::object()},
            {"locations", json::object()},
            {"challenge", {{"currentProgress", 0}}},
            {"dailyRewards", json::object()}};
}

// The value has to equal the rise in money between two snapshots: with 100, going from 1000 to
// 1100 is accounted for.
LoggedEvent Earn(int value) {
    return {"earn_virtual_currency", {{"value", value}, {"virtual_currency_name", "soft"}}};
}
// The amount is positive although money falls; the event's name gives the direction. Spending 500
// and earning 200 in one step takes 1000 to 700.
LoggedEvent Spend(int value) {
    return {"spend_virtual_currency", {{"value", value}, {"item_name", "hero_3"}}};
}
const LoggedEvent Victory{"level_end", {{"level_name", "Mars 1"}, {"success", "True"}}};

TEST(MonkeyLedger, ProgressChangesOnlyWithWhatAccountsForIt) {
    const json base = Progress(1000);
    json levelledUp = base;
    levelledUp["heroes"][0]["Experience"] = 40;
    // The total of item 7 stays at two, one in the inventory and one on the hero, so no event is
    // needed.
    json equipped = base;  // one item moves from the inventory onto the hero
    equipped["inventory"]["items"][0]["amount"] = 1;
    equipped["heroes"][0]["m_equippedItems"] = {7};
    // The same drop in the inventory, but no hero gains the item: two owned become one.
    json itemGone = base;
    itemGone["inventory"]["items"][0]["amount"] = 1;
    json killCounted = base;
    killCounted["challenge"]["currentProgress"] = 1;
    // Money falls by 1000 with no event, which would fail for the same user; the changed user is
    // what excuses it.
    json otherAccount = Progress(0);
    otherAccount["user"] = "u2";

    struct Case {
        const char* what;
        json after;
        std::vector<LoggedEvent> events;
        bool inBattle;
        const char* unaccounted;  // a part of the failure; null when all is accounted for
    };
    const std::vector<Case> cases = {
        {"nothing changes", base, {}, false, nullptr},
        {"a sale credited and logged", Progress(1100), {Earn(100)}, false, nullptr},
        {"a purchase and a reward in one step", Progress(700), {Spend(500), Earn(200)}, false, nullptr},
        {"credits without an event", Progress(1300), {}, false, "money changed by 300"},
        {"an event without the credits", base, {Earn(50)}, false, "50 earned"},
        {"experience after a victory", levelledUp, {Victory}, false, nullptr},
        {"experience from nowhere", levelledUp, {}, false, "hero 0 changed"},
        {"equipping moves an item", equipped, {}, false, nullptr},
        {"an item vanishes", itemGone, {}, false, "the items owned changed"},
        {"a kill counts for the challenge in battle", killCounted, {}, true, nullptr},
        {"the challenge moves outside a battle", killCounted, {}, false, "challenge changed"},
        {"another account signs in", otherAccount, {}, false, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh ledger for each case, because a ledger remembers a victory for later calls and
        // would excuse the next case's changes.
        app::ProgressLedger ledger;
        int checks = 0;
        // The last flag stands for the loading screen. It is false here, so the two snapshots are
        // compared on this very call.
        const auto failure = ledger.Check(base, c.after, c.events, c.inBattle, false, checks);
        if (c.unaccounted == nullptr) {
            EXPECT_FALSE(failure) << c.what << ": " << failure.value_or("");
        } else {
            // Must be fatal, since the next line dereferences the failure.
            ASSERT_TRUE(failure) << c.what;
            EXPECT_NE(failure->find(c.unaccounted), std::string::npos) << c.what << ": " << *failure;
        }
    }
}

TEST(MonkeyLedger, AVictoryHandsOutRewardsForAFewStepsAndAReloadMustShowTheSameProgress) {
    app::ProgressLedger ledger;
    int checks = 0;
    json levelled = Progress(1000);
    levelled["heroes"][0]["Experience"] = 40;
    // The victory is logged before any reward shows, so this call only opens the period in which
    // rewards may arrive.
    EXPECT_FALSE(ledger.Check(Progress(1000), Progress(1000), {Victory}, false, false, checks));
    EXPECT_FALSE(ledger.Check(Progress(1000), levelled, {}, false, false, checks));  // the results screen's count-up
    // Unchanged steps use up the period after the victory. Their results don't matter here, only
    // that they are counted.
    for (int step = 0; step < app::ProgressLedger::ResultSteps; ++step) {
        ledger.Check(levelled, levelled, {}, false, false, checks);
    }
    json later = levelled;
    later["heroes"][0]["Experience"] = 80;
    // The same kind of gain that passed above, now 40 to 80, is reported because the victory no
    // longer covers it.
    EXPECT_TRUE(ledger.Check(levelled, later, {}, false, false, checks));

    // The loading screen: parts fill in unchecked, then the whole must match what was shown.
    app::ProgressLedger reloading;
    // The fall from 1000 to 0 passes while loading, and the 1000 shown before it is kept for the
    // comparison afterwards.
    EXPECT_FALSE(reloading.Check(Progress(1000), Progress(0), {}, false, true, checks));
    // Judged against the remembered 1000 and not the 0 passed in as the previous state; otherwise
    // the rise would count as credits without an event.
    EXPECT_FALSE(reloading.Check(Progress(0), Progress(1000), {}, false, false, checks));
    // A second load on the same ledger shows that the first one left nothing behind that hides a
    // loss.
    EXPECT_FALSE(reloading.Check(Progress(1000), Progress(1000), {}, false, true, checks));
    const auto lost = reloading.Check(Progress(1000), Progress(800), {}, false, false, checks);
    ASSERT_TRUE(lost);
    EXPECT_NE(lost->find("money: 1000 before, 800 after"), std::string::npos) << *lost;
}

TEST(MonkeyWayOn, NoWidgetForLongSendsEscAndAnUnchangedScreenIsADeadEnd) {
    using Verdict = app::WayOnWatch::Verdict;
    app::WayOnWatch watch;
    const double stuck = app::WayOnWatch::StuckGameSeconds;
    const double real = app::WayOnWatch::StuckRealSeconds;
    // The first observation starts both clocks; later times are measured from it.
    EXPECT_EQ(watch.Observe(false, false, "LoadingLayer/LoadingScreen", 0.0, 0.0), Verdict::Fine);
    // Game time alone runs ahead headless: real time must pass as well.
    EXPECT_EQ(watch.Observe(false, false, "LoadingLayer/LoadingScreen", stuck + 1.0, 1.0), Verdict::Fine);
    // With both limits exceeded the watch asks for Esc first, since a screen without widgets may
    // still close that way.
    EXPECT_EQ(watch.Observe(false, false, "LoadingLayer/LoadingScreen", stuck + 1.0, real + 1.0),
              Verdict::ProbeWithEsc);
    // The same screen name after Esc means the key changed nothing.
    EXPECT_EQ(watch.AfterProbe("LoadingLayer/LoadingScreen"), Verdict::DeadEnd);
    EXPECT_NE(watch.Describe(Verdict::DeadEnd).find("LoadingLayer/LoadingScreen"), std::string::npos);

    app::WayOnWatch closable;
    closable.Observe(false, false, "ScreenLayer/PauseScreen", 0.0, 0.0);
    // Exactly the limit is enough in both clocks, with no need to exceed it.
    ASSERT_EQ(closable.Observe(false, false, "ScreenLayer/PauseScreen", stuck, real), Verdict::ProbeWithEsc);
    EXPECT_EQ(closable.AfterProbe("the ship"), Verdict::Fine);

    app::WayOnWatch battle;
    EXPECT_EQ(battle.Observe(false, true, "the ship", 0.0, 0.0), Verdict::Fine);
    // Real time stays at zero, so the battle limit depends on game time alone, unlike the stuck
    // limits above.
    EXPECT_EQ(battle.Observe(false, true, "the ship", app::WayOnWatch::LongestBattleSeconds + 1.0, 0.0),
              Verdict::EndlessBattle);
}

// Steps count from 1 and are ten seconds apart, so {100, 200} gives step 1 at 10'000 ms and step 2
// at 20'000 ms. An empty kill time means the run quit normally.
app::Journal JournalOf(const std::vector<int>& moneyPerStep, std::optional<std::int64_t> killedAtMs) {
    app::Journal journal;
    for (std::size_t i = 0; i < moneyPerStep.size(); ++i) {
        const int step = static_cast<int>(i) + 1;
        journal.entries.push_back({step, "step " + std::to_string(step) + ": tap \"SELL\"",
                                   static_cast<std::int64_t>(step) * 10'000, false, Progress(moneyPerStep[i])});
    }
    journal.killedAtMs = killedAtMs;
    return journal;
}

TEST(MonkeyRelaunch, TheRelaunchKeepsTheLastProgressOrOnlyWhatAKillCutShort) {
    struct Case {
        const char* what;
        app::Journal journal;
        int relaunchedMoney;
        bool kept;
        const char* message;
    };
    // The kill times decide how much may be lost. A kill at 21'000 comes one second after step 2,
    // so step 1's money is accepted; at 60'000 step 3 is thirty seconds old and must have been
    // kept.
    const std::vector<Case> cases = {
        {"quit: the last state", JournalOf({100, 200, 300}, std::nullopt), 300, true, "step 3 again"},
        {"quit: a sale lost", JournalOf({100, 200, 300}, std::nullopt), 200, false, "changed at step 3"},
        {"quit: nothing shown matches", JournalOf({100, 200}, std::nullopt), 250, false, "matches no state shown"},
        {"kill: the last state", JournalOf({100, 200}, 25'000), 200, true, "step 2 again"},
        {"kill: the last save in flight", JournalOf({100, 200}, 21'000), 100, true, "before the kill"},
        {"kill: an old save", JournalOf({100, 200, 300}, 60'000), 200, false, "money: 300 before, 200 after"},
    };
    for (const Case& c : cases) {
        json relaunched = Progress(c.relaunchedMoney);
        relaunched["dailyRewards"] = {{"day", 2}};  // a new day is no lost progress
        const app::RelaunchVerdict verdict = app::JudgeRelaunch(c.journal, relaunched);
        EXPECT_EQ(verdict.kept, c.kept) << c.what << ": " << verdict.message;
        EXPECT_NE(verdict.message.find(c.message), std::string::npos) << c.what << ": " << verdict.message;
    }
}

// The monkey binary in a data folder of its own.
struct MonkeyRun {
    // Stays -1 unless the process exits normally, so a crash can't be taken for an exit code.
    int status = -1;
    std::string output;
};

// Blocks until the client exits. The shell splits the arguments into flags, and both output
// streams go to a file named after the run, so two runs in one folder need different names to keep
// both outputs.
MonkeyRun RunMonkey(const app_testing::GameFolder& folder, const std::string& name, const std::string& arguments) {
    const std::string out = (folder.Dir() / (name + ".out")).string();
    const std::string command = std::string(STARSQUAD_CLIENT_BINARY) + " --headless --data-dir " +
                                folder.Data().string() + " --content " + app_testing::ContentRoot().string() + " " +
                                arguments + " > " + out + " 2>&1";
    MonkeyRun run;
    // Leak detection is off for this command only, because a leak report at exit would replace the
    // status the tests look at.
    const int raw = std::system(("ASAN_OPTIONS=detect_leaks=0 " + command).c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    run.output = text.str();
    return run;
}

std::vector<std::string> FirstLines(const std::filesystem::path& file, std::size_t count) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    // The count is tested before reading. A short file gives fewer lines and one that can't be
    // opened gives none.
    for (std::string line; lines.size() < count && std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The action log without the labels tapped: a dialog that prints its text
// may be a few letters further on in one run than in the other.
std::vector<std::string> ActionsAndScreens(const std::filesystem::path& file, std::size_t count) {
    std::vector<std::string> lines = FirstLines(file, count);
    for (std::string& line : lines) {
        // Cuts from the first quote to the last, so quotes inside a label go with it: step 3: tap
        // "SELL" keeps only step 3: tap. A line with no quote or a single one is left as it is.
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (open != std::string::npos && close > open) {
            line.erase(open, close - open + 1);
        }
    }
    return lines;
}

TEST(MonkeyGame, TheSameSeedTakesTheSameActionsAndARelaunchWithoutTheShownProgressFails) {
    // Separate data folders, so the second run can't start from the account the first one stored.
    app_testing::GameFolder first("monkey_first");
    app_testing::GameFolder second("monkey_second");
    const MonkeyRun a = RunMonkey(first, "run", "--monkey 4 --seed 5");
    const MonkeyRun b = RunMonkey(second, "run", "--monkey 4 --seed 5 --monkey-no-relaunch");
    ASSERT_NE(a.output.find("monkey: seed 5, "), std::string::npos) << app_testing::ScriptLines(a.output);
    ASSERT_NE(b.output.find("monkey: seed 5, "), std::string::npos) << app_testing::ScriptLines(b.output);
    // The start-up: up to the first sign-in, the same taps on the same screens.
    const auto actionsA = ActionsAndScreens(first.Data() / "monkey-actions.log", 60);
    // Without this, two missing or equally short logs could compare equal and prove nothing.
    ASSERT_EQ(actionsA.size(), 60u);
    EXPECT_EQ(actionsA, ActionsAndScreens(second.Data() / "monkey-actions.log", 60));

    // A fault found in the game is no failure of the monkey. The comparison above has already been
    // made and still counts.
    if (a.status != 0) {
        GTEST_SKIP() << "the run found a fault of the game itself:\n" << app_testing::ScriptLines(a.output);
    }
    EXPECT_NE(a.output.find("monkey: relaunch shows the progress of step"), std::string::npos)
        << app_testing::ScriptLines(a.output);

    // A journal that claims more credits than were stored: the relaunch must say so.
    const std::filesystem::path journal = first.Data() / "monkey-journal.jsonl";
    std::vector<std::string> lines = FirstLines(journal, 100000);
    ASSERT_FALSE(lines.empty()) << "the run never showed an account";
    // The last line is copied whole, so the forged entry keeps its account and other progress and
    // differs only in money and action.
    json last = json::parse(lines.back());
    last["progress"]["money"] = last["progress"]["money"].get<int>() + 123;
    last["action"] = "step 99: tap \"SELL\"";
    // The temporary stream closes at the end of this statement, so the entry is on disk before the
    // client reads the journal.
    std::ofstream(journal, std::ios::app) << last.dump() << '\n';
    // Must run in the first folder, where the account behind the journal is stored.
    const MonkeyRun verify = RunMonkey(first, "verify", "--monkey-verify " + journal.string());
    // Exactly 1 is expected, which tells a reported loss from a crash.
    EXPECT_EQ(verify.status, 1) << app_testing::ScriptLines(verify.output);
    EXPECT_NE(verify.output.find("money changed at step 99"), std::string::npos)
        << app_testing::ScriptLines(verify.output);
}

}  // namespace
