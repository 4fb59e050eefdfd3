// A player's progress survives the game being killed: a sale and a campaign
// victory are stored as the screen showed them, the moment the victory
// screen is up, with no quit to save anything more.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/app/GameProcess.h"
#include "tests/app/StoredProfile.h"

namespace {

using app_testing::CountOf;
using app_testing::GameFolder;
using app_testing::HeroRecord;
using app_testing::ScriptLines;
using app_testing::StoredProfile;

constexpr int ReactivePlating = 20;  // sells for 260 credits

// The money of every `state` line the run printed so far.
std::vector<int> PrintedMoney(const std::string& output) {
    std::vector<int> money;
    for (std::size_t at = output.find("money="); at != std::string::npos; at = output.find("money=", at + 1)) {
        money.push_back(std::stoi(output.substr(at + 6)));
    }
    return money;
}

// Kills the run with SIGKILL once it has printed `lines` state lines; false
// when it ended before (a failing script) or took too long.
bool KillAfterStateLines(const GameFolder& folder, const std::string& name, pid_t pid, std::size_t lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (PrintedMoney(folder.Output(name)).size() >= lines) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return true;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

TEST(ScriptedProgress, ASaleAndACampaignVictoryAreStoredAsShownThoughTheGameIsKilled) {
    GameFolder folder("progress");
    const auto first = folder.Play("account", "wait-text \"Commander, your ship is under attack!\"\nstate\n");
    ASSERT_EQ(first.status, 0) << ScriptLines(first.output);
    const std::string user = app_testing::PrintedUserId(first.output);
    ASSERT_FALSE(user.empty()) << ScriptLines(first.output);
    {
        StoredProfile stored(folder, user);
        nlohmann::json heroes = {{"heroesData", nlohmann::json::array()}};
        for (int id = 0; id < 3; ++id) {
            heroes["heroesData"].push_back(HeroRecord(id, false, 0));
        }
        stored.Set("HeroesData", heroes);
        stored.Set("InventoryData", {{"items", {{{"itemID", ReactivePlating}, {"amount", 1}}}}});
        stored.Set("currency", 1000);
        stored.Set("firstFightDone", true);
    }
    app_testing::RecordTutorialDone(folder);

    const pid_t game = folder.Start("play", R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait-text "DAILY REWARDS"
press DailyRewardsScreen.Close
wait-no-text "DAILY REWARDS" 2

tap-component Storage
wait-text "STORAGE" 2
press ItemInfoCell.ShowDescription
wait-text "SELL" 2
tap-text "SELL"
expect-text "1260"
state
press GameController.CloseStorage
)" + std::string(app_testing::IntoMarsLevelOne) +
                                                R"(
press GameController.SwitchAutoBattle
press GameController.SwitchGameSpeed
wait-text "VICTORY" 300
state
wait 120
)");
    ASSERT_GT(game, 0);
    // Killed right after the victory screen appeared.
    ASSERT_TRUE(KillAfterStateLines(folder, "play", game, 2)) << ScriptLines(folder.Output("play"));
    const std::vector<int> money = PrintedMoney(folder.Output("play"));
    ASSERT_EQ(money.size(), 2u);
    EXPECT_EQ(money[0], 1260);  // the sale's credits
    EXPECT_GT(money[1], money[0]);

    StoredProfile stored(folder, user);
    EXPECT_EQ(stored.Get("currency"), money[1]);
    EXPECT_EQ(CountOf(stored.Get("InventoryData"), ReactivePlating), 0);
    // Every squad hero holds the victory's experience (a level-up starts the next level at 0).
    const nlohmann::json heroes = stored.Get("HeroesData");
    ASSERT_TRUE(heroes.is_object()) << heroes.dump();
    for (const auto& hero : heroes["heroesData"]) {
        if (!hero.value("Locked", true)) {
            EXPECT_TRUE(hero.value("Level", 1) > 1 || hero.value("Experience", 0) > 0) << hero.dump();
        }
    }
    // The challenge counted the kills, and the level counts as won.
    EXPECT_GT(stored.Get("ChallengeData").value("currentProgress", 0), 0) << stored.Get("ChallengeData").dump();
    const nlohmann::json levels = stored.Get("LevelsData");
    ASSERT_TRUE(levels.is_object()) << levels.dump();
    ASSERT_EQ(levels["levelsInfo"].size(), 1u) << levels.dump();
    EXPECT_GT(levels["levelsInfo"][0].value("bestResult", 0), 0);
    EXPECT_EQ(stored.Get("LocationsData")["locationLevels"][1], 1) << stored.Get("LocationsData").dump();
}

}  // namespace
