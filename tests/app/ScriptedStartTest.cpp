// The game from launch, played by the scripted player on the real embedded
// services in a fresh data folder: the first fight, the hub after it, the
// login screen's messages, re-login, and the connection screens.

#include "tests/app/GameProcess.h"

#include <nlohmann/json.hpp>

namespace {

using app_testing::GameFolder;
using app_testing::IntoMarsLevelOne;
using app_testing::RecordTutorialDone;
using app_testing::ScriptLines;

using app_testing::SkipTutorialDialog;
using app_testing::WinTutorialWithAutoBattle;

// Both launches share one folder, so the second finds what the first stored. The status is
// asserted first because a script that stopped early may not have printed the `state` line read
// afterwards.
TEST(ScriptedStart, AFreshFolderReachesTheFirstFightAndALaterLaunchTheHubAndTheUserNameScreen) {
    GameFolder folder("first_launch");
    const auto first = folder.Play("first", R"(
wait-text "Commander, your ship is under attack!"
expect-no-text "CHOOSE YOUR NAME"
state
)");
    ASSERT_EQ(first.status, 0) << ScriptLines(first.output);
    EXPECT_NE(first.output.find("state=Transition"), std::string::npos) << ScriptLines(first.output);

    // Must come after the first run, which has to meet the first fight, and before the second,
    // which expects the ship instead.
    RecordTutorialDone(folder);
    const auto second = folder.Play("second", R"(
wait-text "CHOOSE YOUR NAME"
expect-no-text "Commander, your ship is under attack!"
wait-state HomeScreen
state
)");
    ASSERT_EQ(second.status, 0) << ScriptLines(second.output);
    // The same account as before: the game service's sign-in finds it again.
    const auto user = [](const std::string& out) { return out.substr(out.find("user="), 34); };
    // The 34 characters begin with the 5 of `user=`, so the 29 after the label must match too.
    EXPECT_EQ(user(first.output), user(second.output));
}

TEST(ScriptedStart, TheLoginScreenTellsEachFailureAndReloginShowsTheOtherAccountsMoney) {
    GameFolder folder("login");
    // Typing adds to what a field holds until `clear` empties it. So `pilot` alone is refused and
    // the next `type` completes the address; `short` has 5 characters, under the 8 asked for, and
    // `-but-long-enough` extends it to short-but-long-enough. The last sign-in types both joined
    // values in full, so a change to one part has to be repeated there.
    const std::string script = std::string(SkipTutorialDialog) + R"(
# a one-time reward makes this first account's money its own
press GameController.OpenMenu
tap-text "JOIN THE CHAT"
wait-text "2500"
tap-text "SWITCH ACCOUNT"
wait-text "Switch account?"
press DialogPopup.Accept
wait-text "WELCOME, COMMANDER"

tap-text "E-mail"
type pilot
tap-text "Password"
type short
tap-text "CREATE ACCOUNT"
wait-text "The email address is badly formatted." 10
press GameController.HideInfoPopup

tap-text "E-mail"
type @example.com
tap-text "CREATE ACCOUNT"
wait-text "Password should be at least 8 characters." 10
press GameController.HideInfoPopup

tap-text "Password"
type -but-long-enough
tap-text "CREATE ACCOUNT"
wait-text "CHOOSE YOUR NAME" 20
expect-text "1500"
expect-no-text "2500"
tap-text "Player"
type Nova
press GameController.SetUserName
wait 0.5

press GameController.OpenMenu
tap-text "SWITCH ACCOUNT"
wait-text "Switch account?"
press DialogPopup.Accept
wait-text "WELCOME, COMMANDER"
tap-text "Password"
clear
type wrong-password
tap-text "SIGN IN"
wait-text "The password is wrong." 10
press GameController.HideInfoPopup

tap-text "E-mail"
clear
type nobody@example.com
tap-text "SIGN IN"
wait-text "There is no account with this email." 10
press GameController.HideInfoPopup

tap-text "E-mail"
clear
type pilot@example.com
tap-text "Password"
clear
type short-but-long-enough
tap-text "SIGN IN"
wait-no-text "WELCOME, COMMANDER" 20
wait-text "1500"
expect-no-text "CHOOSE YOUR NAME"
state
)";
    const auto run = folder.Play("login", script);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    // `state` ends the script, after the return to the second account, so 1500 is that account's
    // money. The first account had 2500 with the chat reward.
    EXPECT_NE(run.output.find("money=1500"), std::string::npos) << ScriptLines(run.output);
}

// The screen shown depends on what came before: the first loss offers a reconnect, a retry that
// fails leads to NO CONNECTION, and a later loss in the same run goes straight there. A retry with
// the network back returns to the name screen. Leaving through QUIT still gives status 0.
TEST(ScriptedStart, LosingTheNetworkShowsTheReconnectScreenThenAfterARetryTheNoConnectionScreen) {
    GameFolder folder("network");
    RecordTutorialDone(folder);
    const auto run = folder.Play("network", R"(
wait-text "CHOOSE YOUR NAME"
network off
wait-text "CONNECTION LOST" 2
tap-text "RETRY"
wait-text "NO CONNECTION" 2
expect-no-text "CONNECTION LOST"
network on
tap-text "RETRY"
wait 2
expect-no-text "NO CONNECTION"
expect-no-text "RECONNECTING"
expect-text "CHOOSE YOUR NAME"
network off
wait-text "NO CONNECTION" 2
expect-no-text "CONNECTION LOST"
tap-text "QUIT"
wait-quit 2
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
}

TEST(ScriptedStart, ALaterNetworkLossInABattleAbandonsItToo) {
    GameFolder folder("second-loss");
    RecordTutorialDone(folder);
    // The first loss is used up on the ship, so the one in battle goes straight to NO CONNECTION.
    // Auto battle could finish a fight that was still running, which is why the script waits 120
    // before its check that no VICTORY came.
    const auto run = folder.Play("second-loss", std::string(app_testing::OnTheShip) + std::string(R"(
wait 0.2
network off
wait-text "CONNECTION LOST" 2
tap-text "RETRY"
wait-text "NO CONNECTION" 2
network on
tap-text "RETRY"
wait 2
expect-no-text "NO CONNECTION"
press DailyRewardsScreen.Close
wait 0.2
state
)") + IntoMarsLevelOne + R"(
press GameController.SwitchAutoBattle
press GameController.SwitchGameSpeed
network off
wait-text "NO CONNECTION" 2
wait-state HomeScreen 2
wait 120
expect-no-text "VICTORY"
state
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    // The battle granted nothing: the credits are those from before it.
    const std::size_t first = run.output.find("money=");
    // Searching from first + 1 finds the second state line. With no `money=` at all, first is npos
    // and first + 1 wraps to 0, so this search fails as well and the check on `second` covers both
    // cases.
    const std::size_t second = run.output.find("money=", first + 1);
    ASSERT_NE(second, std::string::npos) << ScriptLines(run.output);
    // 6 is the length of `money=`; std::stoi reads the digits after it and stops at the next other
    // character.
    EXPECT_EQ(std::stoi(run.output.substr(second + 6)), std::stoi(run.output.substr(first + 6)));
}

// RecordTutorialDone is not called here: the game itself has to store the win and the name Nova,
// which the second launch relies on.
TEST(ScriptedStart, ANewPlayerWinsTheFirstFightWithAutoBattleAndArrivesOnTheShip) {
    GameFolder folder("new_player");
    const auto run =
        folder.Play("new_player", std::string(SkipTutorialDialog) + "expect-text \"Tap an enemy to aim\"\n" +
                                      WinTutorialWithAutoBattle + R"(
wait 3
expect-text "lvl "
tap-text "TO THE SHIP"
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait-state HomeScreen
state
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    // The victory's credits are on top of the starting 1500.
    const std::size_t at = run.output.find("money=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::stoi(run.output.substr(at + 6)), 1500) << ScriptLines(run.output);

    // The device remembers the won tutorial: the next launch starts on the ship.
    const auto again = folder.Play("again", R"(
wait-text "CHAT"
expect-no-text "Commander, your ship is under attack!"
expect-no-text "CHOOSE YOUR NAME"
)");
    ASSERT_EQ(again.status, 0) << ScriptLines(again.output);
}

TEST(ScriptedStart, ADamagedDatabaseIsToldToThePlayerBeforeTheFirstFightGoesOn) {
    GameFolder folder("damaged");
    std::filesystem::create_directories(folder.Data());
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the game opens it.
    std::ofstream(folder.Data() / "starsquad.db") << std::string(8192, '#');
    const auto run = folder.Play("damaged", R"(
wait-text "Your saved game data was damaged." 10
expect-text "None of it could be read"
expect-text "starsquad.db.damaged-"
# the first fight's dialog comes over it; the notice stays to be read
wait-text "Commander, your ship is under attack!"
press DialogPopup.SkipAnim
wait 0.1
press DialogPopup.Accept
expect-text "Your saved game data was damaged."
press GameController.HideInfoPopup
expect-no-text "Your saved game data was damaged."
state
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    EXPECT_NE(run.output.find("user="), std::string::npos);
}

// Progress is earned in play instead of being recorded beforehand, so the switches set in the
// first fight carry over and the script does not press them again for Mars. LEVEL 2 at the end
// shows the win unlocked it.
TEST(ScriptedStart, ANewPlayerGoesFromTheFirstFightToMarsAndWinsItsFirstLevel) {
    GameFolder folder("campaign");
    const auto run = folder.Play("campaign", std::string(SkipTutorialDialog) + WinTutorialWithAutoBattle + R"(
tap-text "TO THE SHIP"
)" + app_testing::OnTheShip + R"(
wait 0.2
state
)" + IntoMarsLevelOne + R"(
# auto battle and double speed, set in the first fight, are still on
expect-text "2X"
wait-text "VICTORY" 300
wait 3
expect-text "lvl "
state
tap-text "TO THE SHIP"
wait-state HomeScreen
tap-component MapTable
wait-text "Choose a destination"
press GameController.TryTravelToMars
wait-text "SELECT LEVEL"
expect-text "LEVEL 2"
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    // Two state lines: on the ship before Mars, and after its victory.
    const std::size_t first = run.output.find("money=");
    const std::size_t second = run.output.find("money=", first + 1);
    ASSERT_NE(second, std::string::npos) << ScriptLines(run.output);
    EXPECT_GT(std::stoi(run.output.substr(second + 6)), std::stoi(run.output.substr(first + 6)));
}

TEST(ScriptedStart, AScriptStepThatFailsNamesItsLine) {
    GameFolder folder("failing");
    const auto run = folder.Play("failing", "# a comment\n\nwait-text \"No such text\" 0.5\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("script line 3: no shown text contains \"No such text\""), std::string::npos)
        << ScriptLines(run.output);
}

}  // namespace
