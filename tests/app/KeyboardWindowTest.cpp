// The keyboard of the real window: key presses and typing go through SDL's
// event queue into the game, the way a player's keys do, and each press acts
// once (an Esc that stayed pressed would close every screen as it opens).

#include "tests/app/GameProcess.h"

namespace {

using app_testing::GameFolder;
using app_testing::ScriptLines;

// On the ship: typing a name, Esc closing one screen at a time while the
// screens opened after it stay open, and Enter sending a chat message.
TEST(KeyboardWindowTest, OnTheShipEachKeyActsOnce) {
    GameFolder folder("keys_ship");
    app_testing::RecordFirstFightDone(folder);
    const auto run = folder.Play("keys_ship", R"(
wait-text "CHOOSE YOUR NAME" 30
tap-text "Player"
key-type Nova
expect-text Nova
press GameController.SetUserName
wait-text "DAILY REWARDS"
key Escape
wait 0.2
expect-no-text "DAILY REWARDS"
press GameController.OpenMenu
wait 0.3
expect-text "SWITCH ACCOUNT"
key Escape
wait 0.2
expect-no-text "SWITCH ACCOUNT"
call GameController.OpenMap
wait 0.3
expect-text "Choose a destination"
key Escape
wait 0.2
expect-no-text "Choose a destination"
press GameController.OpenCloseChat
wait 0.3
tap-text "Type a message"
key-type "hi from the keys"
key Return
wait-text "hi from the keys" 10
expect-text "Type a message"
)",
                                 true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
}

// In a fight: Esc pauses and Esc resumes, the pause screen stays as each
// press left it, and auto battle then finishes the fight.
TEST(KeyboardWindowTest, InAFightEscPausesAndResumesOnce) {
    GameFolder folder("keys_fight");
    app_testing::RecordFirstFightDone(folder);
    const auto run = folder.Play("keys_fight", R"(
wait-text "CHOOSE YOUR NAME" 30
tap-text "Player"
type Nova
press GameController.SetUserName
wait 0.2
press DailyRewardsScreen.Close
call GameController.OpenMap
press GameController.TryTravelToMars
wait-text "Mars [LEVEL 1]"
tap-text "TRAVEL"
wait-text "SELECT LEVEL"
tap-text "START"
wait-text "TEAM POWER"
press SquadScreen.ApplySquad
wait-state Battle 20
key Escape
wait 0.3
expect-text "RESUME"
wait 0.1
expect-text "RESUME"
key Escape
wait 0.3
expect-no-text "RESUME"
wait 0.1
expect-no-text "RESUME"
press GameController.SwitchAutoBattle
press GameController.SwitchGameSpeed
wait-text "VICTORY" 300
)",
                                 true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
}

}  // namespace
