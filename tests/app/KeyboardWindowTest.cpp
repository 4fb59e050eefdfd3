// The keyboard of the real window: key presses and typing go through SDL's
// event queue into the game, the way a player's keys do, and each press acts
// once (an Esc that stayed pressed would close every screen as it opens).

#include <gmock/gmock.h>

#include "tests/app/GameProcess.h"

namespace {

using app_testing::GameFolder;
using app_testing::ScriptLines;
using ::testing::HasSubstr;
using ::testing::Not;

// The lines the script's `state` commands printed, in order.
std::vector<std::string> StateLines(const std::string& output) {
    std::vector<std::string> lines;
    std::stringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("state=")) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Script steps: a new name chosen on the ship, then into Mars level 1.
std::string OnTheShipIntoMars() {
    return std::string(app_testing::OnTheShip) + app_testing::IntoMarsLevelOne;
}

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
    const auto run = folder.Play("keys_fight", std::string(app_testing::OnTheShip) + R"(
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

// The battle's keys act only when the battle takes input: under a skill's
// description none does, paused only the pause keys do. Tab and Shift+Tab
// step through the enemies, a number presses its skill button, S cycles the
// speed to 3x, and auto battle and the speed are still set on the next launch.
TEST(KeyboardWindowTest, InAFightTheKeysPlayTheBattleWhenItTakesInput) {
    GameFolder folder("keys_battle");
    app_testing::RecordFirstFightDone(folder);
    const auto run = folder.Play("keys_battle", OnTheShipIntoMars() + R"(
expect-text "1X"
wait 1
hover-component HeroController 2
wait 0.1
expect-text "Health "
hover-text AUTO
wait 0.1
expect-no-text "Health "
state
press GameController.ShowSkillInfo
key 1
key Tab
key S
wait 1
state
key Escape
key Tab
state
key Tab
state
key Shift+Tab
state
key 1
wait 3
state
key P
wait-text "RESUME" 2
key S
key A
key Tab
state
key Space
wait-no-text "RESUME" 2
key S
key S
expect-text "3X"
key A
state
)",
                                 true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    const std::vector<std::string> states = StateLines(run.output);
    ASSERT_EQ(states.size(), 8u) << ScriptLines(run.output);
    // The opening turn is the player's, with nothing aimed at yet.
    EXPECT_THAT(states[0], HasSubstr("acting=\"Lyra Voss\" target=\"\" speed=1 auto=off"));
    EXPECT_EQ(states[1], states[0]) << "no key acts under the description";
    // Enemies from left to right on the screen, round again from the last.
    EXPECT_THAT(states[2], HasSubstr("target=\"Dust Crawler\""));
    EXPECT_THAT(states[3], HasSubstr("target=\"Centarius Raider\""));
    EXPECT_THAT(states[4], HasSubstr("target=\"Dust Crawler\""));
    EXPECT_THAT(states[5], Not(HasSubstr("acting=\"Lyra Voss\""))) << "key 1 used the skill and the turn went on";
    EXPECT_THAT(states[6], HasSubstr("speed=1 auto=off")) << "S and A wait while paused";
    EXPECT_THAT(states[7], HasSubstr("speed=3 auto=on"));

    // Kept on the device: the next launch's battle opens with them.
    const auto again = folder.Play("keys_battle_again", R"(
wait-text "DAILY REWARDS" 30
wait 0.3
press DailyRewardsScreen.Close
)" + std::string(app_testing::IntoMarsLevelOne) + R"(
wait 0.2
expect-text "3X"
state
)",
                                   true);
    ASSERT_EQ(again.status, 0) << ScriptLines(again.output);
    const std::vector<std::string> relaunched = StateLines(again.output);
    ASSERT_EQ(relaunched.size(), 1u);
    EXPECT_THAT(relaunched[0], HasSubstr("speed=3 auto=on"));
}

// A list follows Page Down and Page Up, the wheel over it, and a drag.
TEST(KeyboardWindowTest, TheTavernListScrollsByPageKeysWheelAndDrag) {
    GameFolder folder("keys_lists");
    app_testing::RecordFirstFightDone(folder);
    const auto run = folder.Play("keys_lists", std::string(app_testing::OnTheShip) + R"(
tap-component OnboardPC
wait-text "Dax Orrin" 2
tap-text "TAVERN"
wait 0.5
expect-text "Brakka"
expect-no-text "Ixa of the Hollow Brood"
key PageDown
wait 0.1
expect-text "Ixa of the Hollow Brood"
expect-no-text "Brakka"
key PageUp
wait 0.1
expect-text "Brakka"
hover-text "Brakka"
wheel -12
wait 0.1
expect-no-text "Brakka"
wheel 12
wait 0.1
expect-text "Brakka"
drag 0 -500
wait 0.1
expect-no-text "Brakka"
expect-text "Ixa of the Hollow Brood"
)",
                                 true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
}

}  // namespace
