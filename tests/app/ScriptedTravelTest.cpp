// From the ship to a campaign battle, played by the scripted player on the
// real embedded services: the galaxy map's travel dialogs, the level list of
// Mars, the squad screen's changes (saved at once, so a later launch shows
// them) and the battle that applying the squad starts.

#include "tests/app/GameProcess.h"

namespace {

using app_testing::GameFolder;
using app_testing::ScriptLines;

constexpr const char* ChooseName = R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait 0.5
)";

TEST(ScriptedTravel, TheMapsDialogsLeadToMarsWhoseFirstLevelStartsThroughTheSquadScreen) {
    GameFolder folder("travel");
    app_testing::RecordFirstFightDone(folder);
    const std::string script = std::string(ChooseName) + R"(
call GameController.OpenMap
press GameController.TryTravelToForge
wait-text "Forge [LEVEL 1]"
press DialogPopup.Close
wait 0.1
expect-no-text "SELECT LEVEL"
press GameController.TryTravelToEarth
wait-text "Earth – the first home of Mankind"
press DialogPopup.Close
wait 0.1
press GameController.TryTravelToMars
wait-text "Mars [LEVEL 1]"
tap-text "TRAVEL"
wait-text "SELECT LEVEL"
expect-text "LEVEL 1"
expect-text "Best result: none"
expect-text "66-106"
expect-no-text "LEVEL 2"
tap-text "START"
wait-text "TEAM POWER"
expect-text "300"
press GameController.CloseSquadScreen 2
wait 0.1
expect-no-text "TEAM POWER"
expect-text "SELECT LEVEL"
tap-text "START"
wait-text "TEAM POWER"

# the third member out, then a tap on the emptied position changes nothing
press SquadScreen.RemoveSquadMember 3
wait 0.1
expect-text "200"
press SquadScreen.RemoveSquadMember 3
wait 0.1
expect-text "200"
press SquadScreen.ApplySquad
wait-state Transition 2
expect-no-text "SELECT LEVEL"
expect-no-text "GALAXY MAP"
wait-state Battle 10
)";
    const auto run = folder.Play("travel", script);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);

    // The squad was saved with the change: the next launch shows two members,
    // and with none left FIGHT is dimmed: the scripted player finds no usable
    // button to start the fight with.
    const auto later = folder.Play("later", R"(
wait-text "CHALLENGE"
wait 0.5
call GameController.OpenMap
press GameController.TryTravelToMars
wait-text "Mars [LEVEL 1]"
tap-text "TRAVEL"
wait-text "SELECT LEVEL"
tap-text "START"
wait-text "TEAM POWER"
expect-text "200"
expect-no-text "300"
press SquadScreen.RemoveSquadMember 1
press SquadScreen.RemoveSquadMember 2
wait 0.1
expect-text "TEAM POWER"
state
)");
    ASSERT_EQ(later.status, 0) << ScriptLines(later.output);
    EXPECT_NE(later.output.find("state=HomeScreen"), std::string::npos) << ScriptLines(later.output);
}

}  // namespace
