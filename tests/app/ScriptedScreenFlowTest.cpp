// Going between the ship's screens as a player does, played by the scripted
// player: a tap acts on what is drawn where it lands and on nothing behind
// it, and every screen leads somewhere.

#include "tests/app/GameProcess.h"

namespace {

using app_testing::GameFolder;
using app_testing::ScriptLines;

using app_testing::OnTheShip;

// The network lost while the fight is paused: the ship is reached without
// the pause screen, so no SURRENDER is left to record a defeat there.
TEST(ScriptedScreenFlow, TheNetworkLostWhilePausedLeavesNoPauseScreenOnTheShip) {
    GameFolder folder("pause_network");
    app_testing::RecordFirstFightDone(folder);
    const auto run = folder.Play("pause_network", std::string(OnTheShip) + app_testing::IntoMarsLevelOne + R"(
press GameController.PauseUnpauseGame
wait-text "RESUME"
network off
wait-text "CONNECTION LOST" 2
wait-state HomeScreen
expect-no-text "RESUME"
expect-no-text "SURRENDER"
network on
tap-text "RETRY"
wait 2
expect-no-text "CONNECTION LOST"
expect-no-text "RESUME"
state
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
}

// The menu's TAVERN lies over the storage: its release opens the tavern
// alone, and taps inside the tavern reach none of the furniture behind it.
TEST(ScriptedScreenFlow, ATapReachesNothingBehindAShownScreen) {
    GameFolder folder("tapthrough");
    app_testing::RecordFirstFightDone(folder);
    const auto run = folder.Play("tapthrough", std::string(OnTheShip) + R"(
press GameController.OpenMenu
wait 0.2
tap-text "TAVERN"
wait 0.3
expect-text "Brakka"
expect-no-text "Tap an item to see what it does"
tap-component Workbench
wait 0.3
expect-no-text "Red counts are resources"
tap-component OnboardPC
tap-component Storage
tap-component MapTable
wait 0.3
expect-no-text "Tap an item to see what it does"
expect-no-text "Choose a destination"
expect-text "Brakka"
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
}

// Switching account: the next account's name field starts empty under its
// own default name, and the login screen keeps no password of the last one.
TEST(ScriptedScreenFlow, SwitchingAccountKeepsNoTextOfThePreviousOne) {
    GameFolder folder("switch_account");
    app_testing::RecordFirstFightDone(folder);
    const auto run = folder.Play("switch_account", std::string(OnTheShip) + R"(
press GameController.OpenMenu
tap-text "SWITCH ACCOUNT"
wait-text "Switch account?"
press DialogPopup.Accept
wait-text "WELCOME, COMMANDER"
tap-text "E-mail"
type other@example.com
tap-text "Password"
type a-long-enough-password
expect-text "**********"
tap-text "CREATE ACCOUNT"
wait-text "CHOOSE YOUR NAME" 30
wait 0.3
expect-no-text "Nova"
tap-text "Player"
type Vega
expect-text "Vega"
expect-no-text "NovaVega"
press GameController.SetUserName
wait 0.2
press DailyRewardsScreen.Close
press GameController.OpenMenu
tap-text "SWITCH ACCOUNT"
wait-text "Switch account?"
press DialogPopup.Accept
wait-text "WELCOME, COMMANDER"
expect-no-text "**********"
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
}

}  // namespace
